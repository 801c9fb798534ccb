/*
 * Builds typed entries that share ownership of the one store, so an entry stays usable after the
 * DAO that made it is gone.
 */
#include "core/cache/preferences_dao.h"

PreferencesDao::PreferencesDao(std::shared_ptr<PreferencesStore> store) : store_(std::move(store)) {}

PreferencesDao::~PreferencesDao() = default;

TypedEntry<QString> PreferencesDao::stringEntry(QString key) const { return {store_, std::move(key)}; }
TypedEntry<bool> PreferencesDao::boolEntry(QString key) const { return {store_, std::move(key)}; }
TypedEntry<qint64> PreferencesDao::intEntry(QString key) const { return {store_, std::move(key)}; }
