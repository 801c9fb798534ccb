/*
 * Runs the steps between two schema versions in one transaction and reports the start and a
 * failure. onUpgrade gives the steps a context tied to the home object made here, through which
 * they reach the constructing thread. That thread must keep its event loop running meanwhile, or a
 * step that waits for it does not proceed.
 */
#include "core/components/database/migrations/migration_manager.h"

#include "core/components/database/migrations/migration_steps.h"

MigrationManager::MigrationManager(MigrationEnvironment environment)
    : environment_(std::move(environment)), home_(std::make_unique<QObject>()) {}

MigrationManager::~MigrationManager() { abandon(); }

// The function keeps a bare this, so the manager must outlive it.
std::function<void(db::DbConnection&, int, int)> MigrationManager::getMigrationStrategy() {
    return [this](db::DbConnection& c, int from, int to) { onUpgrade(c, from, to); };
}

const std::map<int, MigrationStep>& MigrationManager::migrations() {
    static const std::map<int, MigrationStep> steps = migration_steps::all();
    return steps;
}

// Error tracking that fails never decides the upgrade.
void MigrationManager::report(std::function<QCoro::Task<>()> work, MigrationContext& context) {
    if (!environment_.reporter) return;
    try {
        context.await(std::move(work));
    } catch (const std::exception&) {
    }
}

void MigrationManager::onUpgrade(db::DbConnection& c, int from, int to) {
    MigrationContext context(c, environment_, home_.get(), abandoned_);
    const auto reporter = environment_.reporter;
    const QString message = QStringLiteral("DB migration starting: v%1 \u2192 v%2").arg(from).arg(to);
    report([reporter, message] { return reporter->breadcrumb(QStringLiteral("db.migration"), message); }, context);

    int current = from;
    try {
        c.transaction([&](db::DbConnection& t) {
            // The rebuilt tables are checked against their references only at the commit.
            t.execute(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
            // current is declared outside the lambda so that the handler can name the failing
            // version: an upgrade from 3 to 6 runs 4, 5 and 6, and an error in 5 is reported with
            // failed_at_version 5.
            for (current = from + 1; current <= to; ++current) {
                const auto step = migrations().find(current);
                if (step != migrations().end()) step->second(context);
            }
            // The loop ends one past the target; after this, an error in storing the version or in
            // the commit is reported under the target itself.
            current = to;
            // SQLite keeps user_version in the file under the same transaction, so it rolls back
            // together with the rows.
            t.execute(QStringLiteral("PRAGMA user_version = %1").arg(to));
        });
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const QMap<QString, QJsonObject> contexts{
            {QStringLiteral("migration"), QJsonObject{{QStringLiteral("from_version"), from},
                                                      {QStringLiteral("to_version"), to},
                                                      {QStringLiteral("failed_at_version"), current}}}};
        report([reporter, error, contexts] { return reporter->capture(error, contexts); }, context);
        std::rethrow_exception(error);
    }
}
