/*
 * Declares the upgrade steps and the map that assigns them to their target versions. A step works
 * through the context on a transaction that is already open and fails by throwing, which undoes
 * the steps before it too. Steps build on earlier ones: version 9 folds in and drops the
 * item_quantities table that version 7 creates, and version 16 renames the column that version 11
 * may add.
 */
#pragma once

#include <functional>
#include <map>

#include "core/components/database/migrations/migration_context.h"

// The upgrade steps, each bringing a file to its version.
namespace migration_steps {

void migrateToV2(MigrationContext& m);
void migrateToV3(MigrationContext& m);
void migrateToV4(MigrationContext& m);
void migrateToV5(MigrationContext& m);
// Needs the session store and throws when the environment has none.
void clearSessionState(MigrationContext& m);  // version 6
void migrateToV7(MigrationContext& m);
void migrateToV8(MigrationContext& m);
void migrateToV9(MigrationContext& m);
void migrateToV10(MigrationContext& m);
void migrateToV11(MigrationContext& m);
void migrateToV12(MigrationContext& m);
void addPersonalAccessToken(MigrationContext& m);  // 14
void addPosSessionDocuments(MigrationContext& m);  // 15
void migrateToV16(MigrationContext& m);
void addTenderMeta(MigrationContext& m);           // 17
void addPosConfiguration(MigrationContext& m);     // 18
void migrateToV19(MigrationContext& m);
void migrateToV20(MigrationContext& m);
void migrateToV21(MigrationContext& m);
void migrateToV22(MigrationContext& m);
void migrateToV23(MigrationContext& m);
void migrateToV25(MigrationContext& m);
void v26TenantDepartments(MigrationContext& m);
void v27DropCanChangeLocation(MigrationContext& m);
void v28DropCanSetLocation(MigrationContext& m);
void v29TenantAccessProfile(MigrationContext& m);

// Every version from 2 to 29 with its step (13 and 24 do nothing).
std::map<int, std::function<void(MigrationContext&)>> all();

}  // namespace migration_steps
