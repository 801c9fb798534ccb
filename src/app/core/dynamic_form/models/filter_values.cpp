/*
 * Keeps form values in a list of pairs searched from the front, where set is the one way in and so
 * keeps keys unique.
 */
#include "core/dynamic_form/models/filter_values.h"

#include "core/helpers/json_read.h"

FilterValues::FilterValues(std::initializer_list<Entry> entries) {
    // Going through set means a repeated key keeps its first place and takes its last value: a=1,
    // b=2, a=3 gives a=3, b=2.
    for (const Entry& entry : entries) set(entry.first, entry.second);
}

void FilterValues::set(const QString& key, const QJsonValue& value) {
    for (Entry& entry : entries_) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    entries_.append({key, value});
}

void FilterValues::remove(const QString& key) {
    entries_.removeIf([&key](const Entry& entry) { return entry.first == key; });
}

bool FilterValues::contains(const QString& key) const {
    for (const Entry& entry : entries_)
        if (entry.first == key) return true;
    return false;
}

QJsonValue FilterValues::value(const QString& key) const {
    for (const Entry& entry : entries_)
        if (entry.first == key) return entry.second;
    // Undefined, not null, because a null could itself be stored under a key.
    return QJsonValue(QJsonValue::Undefined);
}

QString FilterValues::describe() const {
    QStringList parts;
    for (const Entry& entry : entries_) parts.append(entry.first + QStringLiteral(": ") + json_read::text(entry.second));
    return QStringLiteral("FilterValues(") + parts.join(QStringLiteral(", ")) + u')';
}
