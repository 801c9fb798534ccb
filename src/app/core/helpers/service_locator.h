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
// lookup and kept for the whole run; factories build a new instance at every lookup.
class ServiceLocator {
public:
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

    // The instance for T; a singleton stays owned by the locator as well.
    template <class T>
    std::shared_ptr<T> get() {
        auto it = entries_.find(std::type_index(typeid(T)));
        if (it == entries_.end())
            throw ServiceLocatorError("No service is registered for type " + typeNameOf<T>().toStdString());
        Entry& entry = it->second;
        if (entry.kind == Kind::factory) return std::any_cast<std::shared_ptr<T>>(entry.build());
        if (!entry.instance.has_value()) entry.instance = entry.build();
        return std::any_cast<std::shared_ptr<T>>(entry.instance);
    }

    // Whether a lazy singleton of T has been built yet.
    template <class T>
    bool isBuilt() const {
        auto it = entries_.find(std::type_index(typeid(T)));
        return it != entries_.end() && it->second.instance.has_value();
    }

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
        entries_.emplace(key, std::move(entry));
    }

    std::unordered_map<std::type_index, Entry> entries_;
    std::vector<Registration> log_;
};

// The one process-wide service registry.
extern ServiceLocator sl;
