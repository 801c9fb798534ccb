#pragma once

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <variant>

#include "core/helpers/clock.h"
#include "core/helpers/work_pool.h"

// One stored preference value; the store keeps each value's type.
using PreferenceValue = std::variant<QString, bool, qint64, double, QStringList>;

// The application's key-value preferences: one JSON file, loaded once into memory and
// rewritten atomically (QSaveFile) after every change. Reads are synchronous from memory;
// writes complete when the file has been written and report whether that succeeded.
class PreferencesStore final {
public:
    // Loads the file at `path` (defaultPath() when empty). A damaged or unreadable file is
    // kept aside under a name stamped with the clock's time and replaced by an empty one, with a
    // warning.
    static QCoro::Task<std::shared_ptr<PreferencesStore>> open(Clock& clock, QString path = {});
    // "preferences.json" in the application's config location.
    static QString defaultPath();

    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    QString path() const { return path_; }

    std::optional<PreferenceValue> value(const QString& key) const;
    bool contains(const QString& key) const { return values_.contains(key); }
    QStringList keys() const;

    QCoro::Task<bool> setString(QString key, QString value);
    QCoro::Task<bool> setBool(QString key, bool value);
    QCoro::Task<bool> setInt(QString key, qint64 value);
    QCoro::Task<bool> setDouble(QString key, double value);
    QCoro::Task<bool> setStringList(QString key, QStringList value);
    QCoro::Task<bool> remove(QString key);
    QCoro::Task<bool> clear();
    // The writes made and not yet come back (written or failed).
    int writesInFlight() const { return *writing_; }

    // The file's text for a set of values, and the values of a file's text (for the loader).
    static QByteArray serialize(const QHash<QString, PreferenceValue>& values);
    struct Parsed {
        QHash<QString, PreferenceValue> values;
        QStringList problems;  // entries that could not be read
        bool damaged = false;  // the text as a whole is not a preferences file
    };
    static Parsed parse(const QByteArray& text);

private:
    explicit PreferencesStore(QString path, QHash<QString, PreferenceValue> values);
    QCoro::Task<bool> put(QString key, PreferenceValue value);
    QCoro::Task<bool> persist();

    QString path_;
    QHash<QString, PreferenceValue> values_;
    std::unique_ptr<work_pool::Lane> writer_;  // writes land in the order they were made
    std::shared_ptr<int> writing_ = std::make_shared<int>(0);  // held by each write until it is back
};
