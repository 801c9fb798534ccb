#pragma once

#include <QCoroTask>
#include <QString>
#include <limits>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "core/cache/preferences_store.h"
#include "core/helpers/type_name.h"

// Raised by an entry for a stored value of another type, or a value type the store cannot keep.
class PreferencesEntryError : public std::runtime_error {
public:
    explicit PreferencesEntryError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The name of an entry's value type, as its errors give it.
template <class T>
QString preferenceTypeName() {
    if constexpr (std::is_same_v<T, QString>) return QStringLiteral("String");
    else if constexpr (std::is_same_v<T, bool>) return QStringLiteral("bool");
    else if constexpr (std::is_same_v<T, qint64> || std::is_same_v<T, int>) return QStringLiteral("int");
    else return typeNameOf<T>();
}

// An entry's operations, for one value type.
template <class T>
class PreferencesEntry {
public:
    virtual ~PreferencesEntry() = default;
    virtual std::optional<T> read() const = 0;
    virtual QCoro::Task<bool> set(T value) const = 0;
    virtual QCoro::Task<> remove() const = 0;
};

// One key of the preferences store read and written as T (QString, bool, qint64 or int).
// It holds no value of its own: two entries with the same key address the same value.
template <class T>
class TypedEntry final : public PreferencesEntry<T> {
public:
    TypedEntry(std::shared_ptr<PreferencesStore> store, QString key)
        : store_(std::move(store)), key_(std::move(key)) {}

    const QString& key() const { return key_; }

    // The stored value, nothing when the key is absent; throws PreferencesEntryError when
    // the stored value has another type.
    std::optional<T> read() const override {
        const std::optional<PreferenceValue> raw = store_->value(key_);
        if (!raw) return std::nullopt;
        if constexpr (std::is_same_v<T, int>) {
            if (const auto* number = std::get_if<qint64>(&*raw);
                number && *number >= std::numeric_limits<int>::min() && *number <= std::numeric_limits<int>::max())
                return static_cast<int>(*number);
        } else if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, bool> || std::is_same_v<T, qint64>) {
            if (const auto* typed = std::get_if<T>(&*raw)) return *typed;
        }
        throw PreferencesEntryError(QStringLiteral("The value of ") + key_ + QStringLiteral(" is not of type ") +
                                    preferenceTypeName<T>());
    }

    // Stores the value; completes with the store's success flag.
    QCoro::Task<bool> set(T value) const override {
        if constexpr (std::is_same_v<T, qint64> || std::is_same_v<T, int>) {
            co_return co_await store_->setInt(key_, static_cast<qint64>(value));
        } else if constexpr (std::is_same_v<T, QString>) {
            co_return co_await store_->setString(key_, std::move(value));
        } else if constexpr (std::is_same_v<T, bool>) {
            co_return co_await store_->setBool(key_, value);
        } else {
            throw PreferencesEntryError(preferenceTypeName<T>() +
                                        QStringLiteral(" is not a valid type for a preferences entry value."));
            co_return false;
        }
    }

    QCoro::Task<> remove() const override { co_await store_->remove(key_); }

private:
    std::shared_ptr<PreferencesStore> store_;
    QString key_;
};
