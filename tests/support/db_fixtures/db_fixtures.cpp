/*
 * Builds an old database file by running a version's SQL script on it, after the script of the
 * version it is based on, if it names one.
 */
#include "support/db_fixtures/db_fixtures.h"

#include <QDir>
#include <QFile>
#include <SQLiteCpp/Database.h>
#include <stdexcept>

#include "core/components/database/app_database.h"

namespace test_support {

void writeFixtureFrom(const QString& fixtureDirectory, const QString& filePath, int version) {
    const QString script = QDir(fixtureDirectory).filePath(QStringLiteral("v%1.sql").arg(version));
    QFile file(script);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(("no fixture " + script).toStdString());
    const QByteArray text = file.readAll();
    // A script that starts with "-- base: v<N>" changes the file of version N.
    static const QByteArray basePrefix = "-- base: v";
    // For "-- base: v3" the text between the prefix and the line end gives 3, and that version is
    // written first.
    if (text.startsWith(basePrefix)) {
        const int base = text.mid(basePrefix.size(), text.indexOf('\n') - basePrefix.size()).trimmed().toInt();
        writeFixtureFrom(fixtureDirectory, filePath, base);
    }
    SQLite::Database raw(filePath.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    raw.exec(text.toStdString());
    // The base call has already added the current tables where its version calls for them.
    if (text.startsWith(basePrefix)) return;
    if (version < 7) return;
    for (const auto* table : AppDatabase::allSchemaEntities()) {
        // These three come from the legacy script.
        if (table->name() == "tenant" || table->name() == "location" || table->name() == "user") continue;
        raw.exec(table->createStatement().toStdString());
    }
}

}  // namespace test_support
