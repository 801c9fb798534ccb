#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "core/helpers/work_pool.h"

// The catalog's search indexes built on the work pool (one job at a time, in a lane of its own that
// keeps the build's connection) while a first download stores its items, in a file beside the
// database, then written into the database's own search tables in one commit (see
// CatalogDao::SearchIndex::rebuild). The database thread only hands the texts over. A build that
// goes before its adoption stops: texts still waiting are dropped and its file removed.
class CatalogSearchBuild {
public:
    // The build's file is the database file's path with "-search" after it; an empty path (a database
    // in memory) builds nothing and every adopt() fails.
    explicit CatalogSearchBuild(QString databasePath);
    ~CatalogSearchBuild();
    CatalogSearchBuild(const CatalogSearchBuild&) = delete;
    CatalogSearchBuild& operator=(const CatalogSearchBuild&) = delete;

    // Removes the file a build stopped by a crash left behind.
    static void discard(const QString& databasePath);

    // Each item's searched text (UTF-8), added in the order given; a later text for an id replaces
    // the one before.
    void add(std::vector<std::pair<qint64, QByteArray>> texts);
    // Waits for the texts added so far and writes the index into the database's own search tables
    // through a connection of its own, in one commit; the build's file is then removed. To be called
    // on the database thread with no transaction open there. False when the build failed (nothing was
    // written into the database).
    bool adopt();

private:
    struct State;
    std::shared_ptr<State> state_;
    work_pool::Lane lane_;
};
