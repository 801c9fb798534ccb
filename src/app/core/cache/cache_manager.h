#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

class SecureStorage;

// Reads and deletes items of the platform's secure storage (the SecureStorage registered in
// `sl`). Static operations only, no state of its own.
class CacheManager {
public:
    CacheManager() = delete;

    static QCoro::Task<std::optional<QString>> getString(QString key);
    // true for the text "true", false for "false"; nothing for an absent key or any other text.
    static QCoro::Task<std::optional<bool>> getBool(QString key);
    static QCoro::Task<bool> containsKey(QString key);
    static QCoro::Task<> remove(QString key);
};
