#pragma once

class AppDatabase;

// Data access over the database's tables for its area; holds nothing but its database and runs every
// statement on the database's connection.
class OrdersDao {
public:
    explicit OrdersDao(AppDatabase& database) : database_(database) {}
    OrdersDao(const OrdersDao&) = delete;
    OrdersDao& operator=(const OrdersDao&) = delete;

    AppDatabase& database() const { return database_; }

private:
    AppDatabase& database_;
};
