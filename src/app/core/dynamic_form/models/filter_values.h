#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <utility>

// The values of a filter form: field key to value (a text, a number, or a list of them), in the
// order the keys were first set. A key is present only while its field holds a value.
class FilterValues {
public:
    using Entry = std::pair<QString, QJsonValue>;

    FilterValues() = default;
    FilterValues(std::initializer_list<Entry> entries);

    // Sets the value, keeping the key's first place.
    void set(const QString& key, const QJsonValue& value);
    void remove(const QString& key);
    bool contains(const QString& key) const;
    // The value under the key; undefined when there is none.
    QJsonValue value(const QString& key) const;

    bool isEmpty() const { return entries_.isEmpty(); }
    qsizetype size() const { return entries_.size(); }
    QList<Entry>::const_iterator begin() const { return entries_.cbegin(); }
    QList<Entry>::const_iterator end() const { return entries_.cend(); }

    QString describe() const;
    bool operator==(const FilterValues&) const = default;

private:
    QList<Entry> entries_;
};
