#pragma once

#include <QString>

namespace test_support {

// Writes an old database file at the given version: the SQL script of that version's legacy tables
// (tests/support/db_fixtures/v<version>.sql), then, from version 7 on, every other table in its
// current shape where the script made none.
void writeFixtureFrom(const QString& fixtureDirectory, const QString& filePath, int version);

#ifdef VANTO_SOURCE_DIR
inline void writeFixture(const QString& filePath, int version) {
    writeFixtureFrom(QStringLiteral(VANTO_SOURCE_DIR "/tests/support/db_fixtures"), filePath, version);
}
#endif

}  // namespace test_support
