#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

class SecureStorage;

// Reads and deletes items of the platform's secure storage. No state of its own beyond the
// storage it is given.
class CacheManager {
public:
    explicit CacheManager(std::shared_ptr<SecureStorage> storage);

    QCoro::Task<std::optional<QString>> getString(QString key);
    // true for the text "true", false for "false"; nothing for an absent key or any other text.
    QCoro::Task<std::optional<bool>> getBool(QString key);
    QCoro::Task<bool> containsKey(QString key);
    QCoro::Task<> remove(QString key);

private:
    std::shared_ptr<SecureStorage> storage_;
};
