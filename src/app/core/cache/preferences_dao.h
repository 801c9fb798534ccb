#pragma once

#include <memory>

#include "core/cache/preferences_store.h"
#include "core/cache/typed_entry.h"

// Base of every preferences-backed store: hands out typed entries over the one store.
class PreferencesDao {
public:
    explicit PreferencesDao(std::shared_ptr<PreferencesStore> store);
    virtual ~PreferencesDao();

    TypedEntry<QString> stringEntry(QString key) const;
    TypedEntry<bool> boolEntry(QString key) const;
    TypedEntry<qint64> intEntry(QString key) const;

    const std::shared_ptr<PreferencesStore>& store() const { return store_; }

private:
    std::shared_ptr<PreferencesStore> store_;
};

// The general instance the service registry registers.
class PreferencesDaoImpl final : public PreferencesDao {
public:
    using PreferencesDao::PreferencesDao;
};
