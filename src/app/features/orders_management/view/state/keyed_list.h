#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// A small map from text keys to values that keeps the order in which keys were first set.
// Copies share their entries until one is changed.
template <class V>
class KeyedList {
public:
    using Entry = std::pair<QString, V>;

    KeyedList() = default;
    KeyedList(std::initializer_list<Entry> entries) {
        for (const Entry& entry : entries) set(entry.first, entry.second);
    }

    const V* find(const QString& key) const {
        for (const Entry& entry : entries_)
            if (entry.first == key) return &entry.second;
        return nullptr;
    }
    V value(const QString& key, V fallback = V{}) const {
        const V* found = find(key);
        return found ? *found : fallback;
    }
    bool contains(const QString& key) const { return find(key) != nullptr; }
    // Sets the value, keeping the key's first place.
    void set(const QString& key, V value) {
        for (Entry& entry : entries_) {
            if (entry.first == key) {
                entry.second = std::move(value);
                return;
            }
        }
        entries_.append({key, std::move(value)});
    }
    void remove(const QString& key) {
        entries_.removeIf([&key](const Entry& entry) { return entry.first == key; });
    }
    QStringList keys() const {
        QStringList out;
        for (const Entry& entry : entries_) out.append(entry.first);
        return out;
    }

    bool isEmpty() const { return entries_.isEmpty(); }
    qsizetype size() const { return entries_.size(); }
    typename QList<Entry>::const_iterator begin() const { return entries_.cbegin(); }
    typename QList<Entry>::const_iterator end() const { return entries_.cend(); }
    const QList<Entry>& entries() const { return entries_; }

    bool operator==(const KeyedList&) const = default;

private:
    QList<Entry> entries_;
};
