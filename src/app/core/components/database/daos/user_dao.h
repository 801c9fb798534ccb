#pragma once

class AppDatabase;

// Data access over the database's tables for its area; holds nothing but its database and runs every
// statement on the database's connection.
class UserDao {
public:
    explicit UserDao(AppDatabase& database) : database_(database) {}
    UserDao(const UserDao&) = delete;
    UserDao& operator=(const UserDao&) = delete;

    AppDatabase& database() const { return database_; }

private:
    AppDatabase& database_;
};
