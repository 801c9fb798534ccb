#pragma once

class AppDatabase;

// Data access over the database's tables for its area; holds nothing but its database and runs every
// statement on the database's connection.
class SessionDao {
public:
    explicit SessionDao(AppDatabase& database) : database_(database) {}
    SessionDao(const SessionDao&) = delete;
    SessionDao& operator=(const SessionDao&) = delete;

    AppDatabase& database() const { return database_; }

private:
    AppDatabase& database_;
};
