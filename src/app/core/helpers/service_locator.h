#pragma once

#include <QString>
#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/helpers/type_name.h"

// Raised for a lookup of an unregistered type or a second registration of one.
class ServiceLocatorError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A table of long-lived services keyed by type. Lazy singletons are built at their first
// lookup and kept until reset(); factories build a new instance at every lookup.
class ServiceLocator {
public:
    ServiceLocator() = default;
    ~ServiceLocator() { reset(); }
    ServiceLocator(const ServiceLocator&) = delete;
    ServiceLocator& operator=(const ServiceLocator&) = delete;

    enum class Kind { lazySingleton, factory };
    // One registration, in the order made: the type's readable name and its kind.
    struct Registration {
        QString type;
        Kind kind;
        bool operator==(const Registration&) const = default;
    };
    const std::vector<Registration>& registrations() const { return log_; }

    template <class T>
    void registerLazySingleton(std::function<std::shared_ptr<T>()> factory) {
        add<T>(Entry{Kind::lazySingleton, [factory] { return std::any(factory()); }, {}});
    }

    template <class T>
    void registerSingleton(std::shared_ptr<T> instance) {
        add<T>(Entry{Kind::lazySingleton, {}, std::any(std::move(instance))});
    }

    template <class T>
    void registerFactory(std::function<std::shared_ptr<T>()> factory) {
        add<T>(Entry{Kind::factory, [factory] { return std::any(factory()); }, {}});
    }

    template <class T>
    bool isRegistered() const {
        return entries_.contains(std::type_index(typeid(T)));
    }

    // Fails, naming T, when nothing is registered for it.
    template <class T>
    void require() const {
        if (!isRegistered<T>())
            throw ServiceLocatorError("No service is registered for type " + typeNameOf<T>().toStdString());
    }

    // The singleton of T, registered first from `make` when there is none yet.
    template <class T>
    std::shared_ptr<T> getOrRegister(const std::function<std::shared_ptr<T>()>& make) {
        if (!isRegistered<T>()) registerSingleton<T>(make());
        return get<T>();
    }

    // The instance for T; a singleton stays owned by the locator as well.
    template <class T>
    std::shared_ptr<T> get() {
        auto it = entries_.find(std::type_index(typeid(T)));
        if (it == entries_.end())
            throw ServiceLocatorError("No service is registered for type " + typeNameOf<T>().toStdString());
        if (it->second.kind == Kind::factory) return std::any_cast<std::shared_ptr<T>>(it->second.build());
        if (!it->second.instance.has_value()) {
            std::any built = it->second.build();  // may register or build others: `it` is looked up again
            Entry& entry = entries_.at(std::type_index(typeid(T)));
            if (!entry.instance.has_value()) {
                entry.instance = std::move(built);
                builtOrder_.push_back(std::type_index(typeid(T)));
            }
            return std::any_cast<std::shared_ptr<T>>(entry.instance);
        }
        return std::any_cast<std::shared_ptr<T>>(it->second.instance);
    }

    // Whether a lazy singleton of T has been built yet.
    template <class T>
    bool isBuilt() const {
        auto it = entries_.find(std::type_index(typeid(T)));
        return it != entries_.end() && it->second.instance.has_value();
    }

    // Releases the registry's hold on every instance, the last built first (a service goes before
    // those it was built from), then forgets every registration. An instance someone else still
    // holds lives on with them.
    void reset();

private:
    struct Entry {
        Kind kind;
        std::function<std::any()> build;
        std::any instance;
    };

    template <class T>
    void add(Entry entry) {
        const auto key = std::type_index(typeid(T));
        if (entries_.contains(key))
            throw ServiceLocatorError("A service is already registered for type " + typeNameOf<T>().toStdString());
        log_.push_back(Registration{typeNameOf<T>(), entry.kind});
        const bool built = entry.instance.has_value();
        entries_.emplace(key, std::move(entry));
        if (built) builtOrder_.push_back(key);
    }

    std::unordered_map<std::type_index, Entry> entries_;
    std::vector<Registration> log_;
    std::vector<std::type_index> builtOrder_;  // the singletons in the order they were made
};

// The one process-wide service registry.
extern ServiceLocator sl;
