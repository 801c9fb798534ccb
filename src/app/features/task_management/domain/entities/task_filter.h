#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "features/chats/api/user.h"

struct TaskEntity;

// The filter of one task list: sets of types, priorities, statuses (each kept in insertion
// order, which is the order of the query parts) and team members (keyed by id), the server
// query they make and the number of chosen values.
class TaskFilter {
public:
    struct Sets {
        QStringList typesFilter;
        QStringList priorityFilter;
        QStringList statusFilter;
        QList<UserRef> team;
    };

    TaskFilter() = default;
    explicit TaskFilter(Sets sets, std::optional<QString> query = std::nullopt, int counter = 0);

    const QStringList& typesFilter() const { return sets_.typesFilter; }
    const QStringList& priorityFilter() const { return sets_.priorityFilter; }
    const QStringList& statusFilter() const { return sets_.statusFilter; }
    const QList<UserRef>& team() const { return sets_.team; }
    const std::optional<QString>& query() const { return query_; }
    int counter() const { return counter_; }

    // Replaces the given sets; the query and counter are kept as they were.
    struct SetChanges {
        std::optional<QStringList> typesFilter;
        std::optional<QStringList> priorityFilter;
        std::optional<QStringList> statusFilter;
        std::optional<QList<UserRef>> team;
    };
    TaskFilter copyWith(const SetChanges& changes) const;
    // The same sets with a fresh query and counter. Each value is percent-encoded, so a space,
    // "&" or "+" stays inside its one value; the "filters[...][]" keys go as written.
    TaskFilter applyFilters() const;
    static TaskFilter resetFilters() { return TaskFilter(); }
    // Priority, status and type exactly; a team keeps only tasks whose responsible has a member's id.
    bool matchesFilter(const TaskEntity& task) const;

    QString describe() const;
    bool operator==(const TaskFilter& other) const;

private:
    Sets sets_;
    std::optional<QString> query_;
    int counter_ = 0;
};
