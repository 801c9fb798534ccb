#pragma once

#include <QMap>
#include <QString>
#include <functional>

// One quick action: its label by language code and what a tap does. Two actions are equal when
// their labels are; the tap takes no part.
struct ActionEntity {
    QMap<QString, QString> name;
    std::function<void()> onTap;

    bool operator==(const ActionEntity& other) const { return name == other.name; }
};
