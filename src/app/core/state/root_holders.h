#pragma once

#include <any>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/state/scope.h"
#include "core/helpers/service_locator.h"

// The app-wide state holders the root provides to every screen: each is asked of the registry
// at its first read (a factory makes it then, a lazy singleton is shared) and kept until the
// root closes, which releases them in the reverse order of their creation.
class RootHolders {
public:
    explicit RootHolders(ServiceLocator& locator) : locator_(locator) {}
    ~RootHolders() {
        while (!order_.empty()) {
            held_.erase(order_.back());
            order_.pop_back();
        }
    }
    RootHolders(const RootHolders&) = delete;
    RootHolders& operator=(const RootHolders&) = delete;

    template <class T>
    std::shared_ptr<T> get() {
        const std::type_index key(typeid(T));
        if (auto it = held_.find(key); it != held_.end()) return std::any_cast<std::shared_ptr<T>>(it->second);
        std::shared_ptr<T> made = locator_.get<T>();
        held_.emplace(key, made);
        order_.push_back(key);
        return made;
    }
    template <class T>
    bool isCreated() const {
        return held_.contains(std::type_index(typeid(T)));
    }

    // A reader of the root's T for what a registration hands its screens: T is made at the first
    // call and kept; a registry without a row for T fails here, naming it.
    template <class T>
    std::function<std::shared_ptr<T>()> reader() {
        locator_.require<T>();
        return [this] { return get<T>(); };
    }

    // The holders of the root above a widget; nothing outside one.
    template <class T>
    static std::shared_ptr<T> read(const QObject* widget) {
        RootHolders* holders = Scope::maybeOf<RootHolders>(widget);
        return holders ? holders->get<T>() : nullptr;
    }
    // The same, and nothing when the root's registry has no row for T (a build without the
    // feature); a row that is there but cannot be built fails, naming what it misses.
    template <class T>
    static std::shared_ptr<T> readIfRegistered(const QObject* widget) {
        RootHolders* holders = Scope::maybeOf<RootHolders>(widget);
        return holders && holders->locator_.isRegistered<T>() ? holders->get<T>() : nullptr;
    }

private:
    ServiceLocator& locator_;
    std::unordered_map<std::type_index, std::any> held_;
    std::vector<std::type_index> order_;
};

class AppRouter;
class Clock;

// What a feature's routes are installed with when a root builds its router: the router its
// pages navigate, the root's state holders (kept until the root closes), the run's clock and the
// root's start of the realtime link.
struct RouteContext {
    AppRouter& router;
    RootHolders& holders;
    Clock& clock;
    std::function<void()> startRealtime;
};
