#pragma once

class AppDatabase;

// Data access over the database's tables for its area; holds nothing but its database and runs every
// statement on the database's connection.
class CatalogDao {
public:
    explicit CatalogDao(AppDatabase& database) : database_(database) {}
    CatalogDao(const CatalogDao&) = delete;
    CatalogDao& operator=(const CatalogDao&) = delete;

    AppDatabase& database() const { return database_; }

private:
    AppDatabase& database_;
};
