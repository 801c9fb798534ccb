/*
 * Turns the chosen types, priorities, statuses and team members of a task list into the server's
 * query text, and tests single tasks against the same choices. Construction drops duplicates, so
 * the other methods work on distinct values. A changed selection goes through copyWith and then
 * applyFilters; until that second call, query and counter still describe the earlier selection. No
 * method here alters an existing filter, each change gives a new one.
 */
#include "features/task_management/domain/entities/task_filter.h"

#include <QUrl>

#include "features/task_management/domain/entities/task_entity.h"

namespace {

QStringList distinct(const QStringList& values) {
    QStringList out;
    for (const QString& value : values)
        if (!out.contains(value)) out.append(value);
    return out;
}

// One member per id (a member chosen again after a reload of the lists is the same person).
QList<UserRef> distinctById(const QList<UserRef>& users) {
    QList<UserRef> out;
    for (const UserRef& user : users) {
        if (!user) continue;
        bool seen = false;
        // Two members without an id compare equal here, so only the first of them is kept.
        for (const UserRef& kept : out) seen = seen || kept->id == user->id;
        if (!seen) out.append(user);
    }
    return out;
}

QList<std::optional<qint64>> idsOf(const QList<UserRef>& users) {
    QList<std::optional<qint64>> ids;
    for (const UserRef& user : users) ids.append(user->id);
    return ids;
}

QString encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

}  // namespace

TaskFilter::TaskFilter(Sets sets, std::optional<QString> query, int counter)
    : sets_{distinct(sets.typesFilter), distinct(sets.priorityFilter), distinct(sets.statusFilter),
            distinctById(sets.team)},
      query_(std::move(query)), counter_(counter) {}

TaskFilter TaskFilter::copyWith(const SetChanges& c) const {
    return TaskFilter(Sets{c.typesFilter.value_or(sets_.typesFilter), c.priorityFilter.value_or(sets_.priorityFilter),
                           c.statusFilter.value_or(sets_.statusFilter), c.team.value_or(sets_.team)},
                      query_, counter_);
}

TaskFilter TaskFilter::applyFilters() const {
    QStringList parts;
    for (const QString& p : sets_.priorityFilter) parts.append(QStringLiteral("filters[priority][]=") + encoded(p));
    for (const QString& s : sets_.statusFilter) parts.append(QStringLiteral("filters[status][]=") + encoded(s));
    for (const QString& t : sets_.typesFilter) parts.append(QStringLiteral("filters[type][]=") + encoded(t));
    // A member without an id stays in the team but adds no query part and is not counted.
    for (const UserRef& user : sets_.team)
        if (user->id) parts.append(QStringLiteral("filters[assigned][]=") + QString::number(*user->id));
    // With no parts the query stays unset rather than becoming an empty text. Priorities "high"
    // and "low" with status "To Do" give
    // filters[priority][]=high&filters[priority][]=low&filters[status][]=To%20Do and a counter of
    // 3.
    std::optional<QString> query;
    if (!parts.isEmpty()) query = parts.join(u'&');
    return TaskFilter(sets_, std::move(query), static_cast<int>(parts.size()));
}

// Values within one set are alternatives, while the sets must all agree: priorities "high" and
// "low" with status "To Do" pass a low task to do, but not a low completed one. An empty set
// places no limit.
bool TaskFilter::matchesFilter(const TaskEntity& task) const {
    if (sets_.priorityFilter.isEmpty() && sets_.statusFilter.isEmpty() && sets_.typesFilter.isEmpty() &&
        sets_.team.isEmpty())
        return true;
    if (!sets_.priorityFilter.isEmpty() && !sets_.priorityFilter.contains(task.priority)) return false;
    if (!sets_.statusFilter.isEmpty() && !sets_.statusFilter.contains(task.status)) return false;
    if (!sets_.typesFilter.isEmpty() && !sets_.typesFilter.contains(task.type)) return false;
    if (sets_.team.isEmpty()) return true;
    // Needed before the loop: two unset ids compare equal, so a task without a responsible id
    // would otherwise match a member without one.
    if (!task.responsible || !task.responsible->id) return false;
    for (const UserRef& user : sets_.team)
        if (user->id == task.responsible->id) return true;
    return false;
}

QString TaskFilter::describe() const {
    return QStringLiteral("TaskFilter(counter: %1, query: %2, types: %3, priorities: %4, statuses: %5, team: %6)")
        .arg(counter_)
        .arg(query_.value_or(QStringLiteral("null")))
        .arg(sets_.typesFilter.size())
        .arg(sets_.priorityFilter.size())
        .arg(sets_.statusFilter.size())
        .arg(sets_.team.size());
}

// The order of the values counts, so "a", "b" differs from "b", "a". Members are compared by id
// alone; a changed name leaves two filters equal.
bool TaskFilter::operator==(const TaskFilter& o) const {
    return counter_ == o.counter_ && query_ == o.query_ && sets_.typesFilter == o.sets_.typesFilter &&
           sets_.priorityFilter == o.sets_.priorityFilter && sets_.statusFilter == o.sets_.statusFilter &&
           idsOf(sets_.team) == idsOf(o.sets_.team);
}
