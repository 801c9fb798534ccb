#pragma once

class AppDatabase;

// Data access over the database's tables for its area; holds nothing but its database and runs every
// statement on the database's connection.
class TenantDao {
public:
    explicit TenantDao(AppDatabase& database) : database_(database) {}
    TenantDao(const TenantDao&) = delete;
    TenantDao& operator=(const TenantDao&) = delete;

    AppDatabase& database() const { return database_; }

private:
    AppDatabase& database_;
};
