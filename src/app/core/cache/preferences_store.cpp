/*
 * Keeps preferences in a hash in memory and mirrors them to a JSON file through a single writer
 * lane. open() loads the file on that lane, logs what was wrong with it, then gives the lane to
 * the store for its writes. Every change goes to values_ first; persist() then turns the whole
 * hash into text on the calling thread and queues it, so the lane works on its own copy and needs
 * no lock. Each value is saved with a type tag, since JSON alone cannot tell 3 as an integer from
 * 3 as a double.
 */
#include "core/cache/preferences_store.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <cmath>

#include "core/helpers/clock.h"
#include "core/services/logging/logger_logging.h"

namespace {

const QString formatName = QStringLiteral("vanto.preferences");
constexpr int formatVersion = 1;

// The tags written here must match those decodeValue() tests, or saved entries are dropped at the
// next load. The last branch takes QStringList, the one alternative left; a new alternative in
// PreferenceValue would land there too.
QJsonObject encodeValue(const PreferenceValue& value) {
    return std::visit(
        [](const auto& v) -> QJsonObject {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, QString>)
                return {{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("value"), v}};
            else if constexpr (std::is_same_v<V, bool>)
                return {{QStringLiteral("type"), QStringLiteral("bool")}, {QStringLiteral("value"), v}};
            else if constexpr (std::is_same_v<V, qint64>)
                return {{QStringLiteral("type"), QStringLiteral("int")}, {QStringLiteral("value"), v}};
            else if constexpr (std::is_same_v<V, double>)
                return {{QStringLiteral("type"), QStringLiteral("double")}, {QStringLiteral("value"), v}};
            else
                return {{QStringLiteral("type"), QStringLiteral("textList")},
                        {QStringLiteral("value"), QJsonArray::fromStringList(v)}};
        },
        value);
}

std::optional<PreferenceValue> decodeValue(const QJsonValue& entry) {
    if (!entry.isObject()) return std::nullopt;
    const QJsonObject object = entry.toObject();
    const QString type = object.value(QStringLiteral("type")).toString();
    const QJsonValue value = object.value(QStringLiteral("value"));
    if (type == QLatin1String("text") && value.isString()) return value.toString();
    if (type == QLatin1String("bool") && value.isBool()) return value.toBool();
    // toInteger() gives its argument back when the number is not a whole qint64, so two different
    // defaults expose it: 2.5 yields 0 and 1 and is rejected, 7 yields 7 twice and passes.
    if (type == QLatin1String("int") && value.isDouble() && value.toInteger(0) == value.toInteger(1))
        return value.toInteger();
    if (type == QLatin1String("double") && value.isDouble()) return value.toDouble();
    if (type == QLatin1String("textList") && value.isArray()) {
        QStringList list;
        for (const QJsonValue& item : value.toArray()) {
            // One item that is not a string rejects the whole list, so no shortened list is
            // loaded.
            if (!item.isString()) return std::nullopt;
            list.append(item.toString());
        }
        return list;
    }
    return std::nullopt;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and commit() renames it over the target, so a failed
    // write leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// A free name beside the file for a copy that is kept aside.
QString asideName(const QString& path, const QDateTime& now) {
    const QString stamp = now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = path + QStringLiteral(".damaged-") + stamp;
    // Two copies within one second share a stamp; the second gets -2 at the end, the third -3.
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    return candidate;
}

struct Loaded {
    QHash<QString, PreferenceValue> values;
    QStringList warnings;
};

// Runs on the writer thread: reads the file, keeping a damaged one aside.
Loaded load(const QString& path, const QDateTime& now) {
    Loaded loaded;
    QFile file(path);
    if (!file.exists()) return loaded;
    const bool readable = file.open(QIODevice::ReadOnly);
    const QByteArray text = readable ? file.readAll() : QByteArray();
    // An error part way through readAll() counts too, so a partly read text is not parsed.
    const bool readFailed = !readable || file.error() != QFileDevice::NoError;
    file.close();
    // An empty file that was read without error is a fresh start, with no warning and no copy.
    if (!readFailed && text.isEmpty()) return loaded;

    const PreferencesStore::Parsed parsed = readFailed ? PreferencesStore::Parsed{{}, {}, true}
                                                       : PreferencesStore::parse(text);
    if (parsed.damaged) {
        const QString aside = asideName(path, now);
        // Moved before the replacement is written, since writing first would overwrite the damaged
        // text.
        const bool moved = QFile::rename(path, aside);
        const bool replaced = writeFile(path, PreferencesStore::serialize({}));
        loaded.warnings.append(
            QStringLiteral("The preferences file %1 is %2; %3, and it was %4 by an empty one.")
                .arg(path, readFailed ? QStringLiteral("unreadable") : QStringLiteral("damaged"),
                     moved ? QStringLiteral("it was kept aside as ") + aside
                           : QStringLiteral("it could not be kept aside"),
                     replaced ? QStringLiteral("replaced") : QStringLiteral("not yet replaced")));
        return loaded;
    }
    loaded.values = parsed.values;
    if (!parsed.problems.isEmpty()) {
        // Copied, not moved: the good entries are in use, and the file stays in place until the
        // next change rewrites it without the dropped ones.
        const QString aside = asideName(path, now);
        const bool copied = QFile::copy(path, aside);
        loaded.warnings.append(QStringLiteral("The preferences file %1 has unreadable entries (%2); they were "
                                              "dropped%3.")
                                   .arg(path, parsed.problems.join(QStringLiteral(", ")),
                                        copied ? QStringLiteral(" and the file was copied to ") + aside
                                               : QString()));
    }
    return loaded;
}

}  // namespace

QString PreferencesStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/preferences.json");
}

QCoro::Task<std::shared_ptr<PreferencesStore>> PreferencesStore::open(Clock& clock, QString path) {
    if (path.isEmpty()) path = defaultPath();
    auto writer = std::make_unique<work_pool::Lane>();
    // The time is taken here, so the Clock is not used on the writer thread or after the wait.
    QFuture<Loaded> loading = writer->start([path, now = clock.now()] { return load(path, now); });
    Loaded loaded = co_await loading;
    for (const QString& warning : loaded.warnings) LoggerLogging::root().warning(warning);
    std::shared_ptr<PreferencesStore> store(new PreferencesStore(path, std::move(loaded.values)));
    store->writer_ = std::move(writer);
    co_return store;
}

PreferencesStore::PreferencesStore(QString path, QHash<QString, PreferenceValue> values)
    : path_(std::move(path)), values_(std::move(values)) {}

PreferencesStore::~PreferencesStore() {
    // Lets queued writes reach the disk before the members go.
    if (writer_) writer_->waitForDone();
}

std::optional<PreferenceValue> PreferencesStore::value(const QString& key) const {
    auto it = values_.constFind(key);
    if (it == values_.constEnd()) return std::nullopt;
    return *it;
}

QStringList PreferencesStore::keys() const {
    QStringList list = values_.keys();
    list.sort();
    return list;
}

QCoro::Task<bool> PreferencesStore::setString(QString key, QString value) { return put(std::move(key), value); }
QCoro::Task<bool> PreferencesStore::setBool(QString key, bool value) { return put(std::move(key), value); }
QCoro::Task<bool> PreferencesStore::setInt(QString key, qint64 value) { return put(std::move(key), value); }
QCoro::Task<bool> PreferencesStore::setStringList(QString key, QStringList value) {
    return put(std::move(key), value);
}

QCoro::Task<bool> PreferencesStore::setDouble(QString key, double value) {
    if (!std::isfinite(value)) co_return false;  // JSON has no text for it
    co_return co_await put(std::move(key), value);
}

QCoro::Task<bool> PreferencesStore::put(QString key, PreferenceValue value) {
    // A failed write does not undo this: the caller gets false, the value stays in memory, and the
    // next successful write includes it.
    values_.insert(key, std::move(value));  // visible to readers at once
    co_return co_await persist();
}

QCoro::Task<bool> PreferencesStore::remove(QString key) {
    // Removing an absent key changes nothing, so it succeeds without a write.
    if (!values_.remove(key)) co_return true;
    co_return co_await persist();
}

QCoro::Task<bool> PreferencesStore::clear() {
    values_.clear();
    co_return co_await persist();
}

QCoro::Task<bool> PreferencesStore::persist() {
    const QString path = path_;
    // The text is a snapshot. Setting a and then b without waiting queues two files, one with a
    // and one with both, and the lane's order leaves the fuller one on disk.
    const QByteArray bytes = serialize(values_);
    QFuture<bool> writing = writer_->start([path, bytes] { return writeFile(path, bytes); });
    // Path and counter are held locally, so nothing after the wait touches the store, which may be
    // gone by then.
    const std::shared_ptr<int> inFlight = writing_;
    ++*inFlight;
    const bool written = co_await writing;
    --*inFlight;
    if (!written)
        LoggerLogging::root().warning(QStringLiteral("The preferences file %1 could not be written.").arg(path));
    co_return written;
}

QByteArray PreferencesStore::serialize(const QHash<QString, PreferenceValue>& values) {
    QJsonObject entries;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) entries.insert(it.key(), encodeValue(*it));
    const QJsonObject root{{QStringLiteral("format"), formatName},
                           {QStringLiteral("version"), formatVersion},
                           {QStringLiteral("values"), entries}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

PreferencesStore::Parsed PreferencesStore::parse(const QByteArray& text) {
    Parsed parsed;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    const QJsonObject root = document.object();
    // A wrong or absent version fails as well, newer ones included: toInt() gives 0 for an absent
    // one, which differs from 1.
    if (error.error != QJsonParseError::NoError || !document.isObject() ||
        root.value(QStringLiteral("format")).toString() != formatName ||
        root.value(QStringLiteral("version")).toInt() != formatVersion ||
        !root.value(QStringLiteral("values")).isObject()) {
        parsed.damaged = true;
        return parsed;
    }
    const QJsonObject entries = root.value(QStringLiteral("values")).toObject();
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        // A bad entry costs only itself; its key goes to problems for the warning in load().
        if (auto value = decodeValue(it.value())) parsed.values.insert(it.key(), std::move(*value));
        else parsed.problems.append(it.key());
    }
    return parsed;
}
