#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

class PreferencesDao;

// The plain preference entries the bearer-token helpers read: the stored device mode, and token
// copies an earlier release left in the plain store (taken out once, to move them to secure storage).
class TokenPreferences {
public:
    virtual ~TokenPreferences() = default;
    virtual std::optional<QString> deviceModeName() const = 0;
    // Returns the plain value under the key and removes it from the plain store.
    virtual QCoro::Task<std::optional<QString>> takePlainValue(QString key) = 0;
};

// Over the application's preferences store ("session.device_mode" and the old plain token keys).
class PreferencesTokenPreferences final : public TokenPreferences {
public:
    explicit PreferencesTokenPreferences(std::shared_ptr<PreferencesDao> preferences);
    std::optional<QString> deviceModeName() const override;
    QCoro::Task<std::optional<QString>> takePlainValue(QString key) override;

private:
    std::shared_ptr<PreferencesDao> preferences_;
};
