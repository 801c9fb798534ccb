#pragma once

#include <QString>

class AppLocalizations;

// The status of a task, with its bilingual label.
class TaskStatus {
public:
    enum Value { toDo, inProgress, completed };

    constexpr TaskStatus(Value value = toDo) : value_(value) {}  // NOLINT: implicit on purpose
    constexpr operator Value() const { return value_; }

    QString labelEn() const;  // "To Do", "In Progress", "Completed"
    QString labelAr() const;
    // The English label when the table is the English one, else the Arabic one.
    QString localized(const AppLocalizations& localizations) const;

private:
    Value value_;
};
