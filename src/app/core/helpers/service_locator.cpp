#include "core/helpers/service_locator.h"

void ServiceLocator::reset() {
    // Each instance is released outside the table: its destructor may still look into it.
    while (!builtOrder_.empty()) {
        const std::type_index last = builtOrder_.back();
        builtOrder_.pop_back();
        auto it = entries_.find(last);
        if (it == entries_.end()) continue;
        std::any instance = std::move(it->second.instance);
        it->second.instance.reset();
        instance.reset();
    }
    entries_.clear();
    log_.clear();
}
