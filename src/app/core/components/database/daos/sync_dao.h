#pragma once

class AppDatabase;

// Data access over the database's tables for its area; holds nothing but its database and runs every
// statement on the database's connection.
class SyncDao {
public:
    explicit SyncDao(AppDatabase& database) : database_(database) {}
    SyncDao(const SyncDao&) = delete;
    SyncDao& operator=(const SyncDao&) = delete;

    AppDatabase& database() const { return database_; }

private:
    AppDatabase& database_;
};
