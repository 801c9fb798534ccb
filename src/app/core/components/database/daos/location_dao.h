#pragma once

class AppDatabase;

// Data access over the database's tables for its area; holds nothing but its database and runs every
// statement on the database's connection.
class LocationDao {
public:
    explicit LocationDao(AppDatabase& database) : database_(database) {}
    LocationDao(const LocationDao&) = delete;
    LocationDao& operator=(const LocationDao&) = delete;

    AppDatabase& database() const { return database_; }

private:
    AppDatabase& database_;
};
