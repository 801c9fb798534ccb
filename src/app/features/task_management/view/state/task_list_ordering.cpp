/*
 * Places tasks in a list with plain front-to-back scans. findTaskInsertIndex picks the position by
 * completion first and due date second, and both insertTask and replaceTask rely on it. appendNew
 * does no ordering: it keeps the order of the incoming page and only drops ids already seen. Kept
 * or changed tasks are stored through shareTask as new entries, so an entry already in a list is
 * replaced and not edited in place.
 */
#include "features/task_management/view/state/task_list_ordering.h"

#include <QSet>

namespace task_list_ordering {

qsizetype findTaskInsertIndex(const TaskRefs& list, const TaskEntity& task) {
    const bool done = task.isCompletedStatus();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const TaskEntity& entry = *list.at(i);
        const bool entryDone = entry.isCompletedStatus();
        if (done && !entryDone) continue;
        if (!done && entryDone) return i;
        if (!entry.dueDate || !task.dueDate) continue;
        // Strictly later, so equal dates keep their arrival order: with open entries due on the
        // 1st, 3rd and 5th, a task due on the 3rd gets index 2.
        if (*entry.dueDate > *task.dueDate) return i;
    }
    return list.size();
}

void replaceTask(TaskRefs& list, qsizetype index, TaskEntity changed, const TaskFilter* filter, bool hasNext) {
    list.removeAt(index);
    if (filter && !filter->matchesFilter(changed)) return;
    // Searched after the removal, so the index fits the shortened list and the old entry cannot
    // influence its own new place.
    const qsizetype at = findTaskInsertIndex(list, changed);
    if (at == list.size() && hasNext && !list.isEmpty()) return;
    list.insert(at, shareTask(std::move(changed)));
}

bool insertTask(TaskRefs& list, const TaskEntity& task, const TaskFilter& filter) {
    if (indexOfTask(list, task.id) >= 0) return false;
    if (!filter.matchesFilter(task)) return false;
    list.insert(findTaskInsertIndex(list, task), shareTask(task));
    return true;
}

qsizetype indexOfTask(const TaskRefs& list, qint64 id) {
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i)->id == id) return i;
    return -1;
}

qsizetype appendNew(TaskRefs& list, const QList<TaskEntity>& tasks) {
    QSet<qint64> ids;
    ids.reserve(list.size() + tasks.size());
    for (const TaskRef& task : list) ids.insert(task->id);
    qsizetype added = 0;
    for (const TaskEntity& task : tasks) {
        if (ids.contains(task.id)) continue;
        // Also catches repeats within the incoming tasks: a list of 1, 2 given 2, 3, 3 gains one 3
        // and returns 1.
        ids.insert(task.id);
        list.append(shareTask(task));
        ++added;
    }
    return added;
}

TaskEntity mergedTask(const TaskEntity& entry, const TaskEntity& incoming, bool withComments) {
    TaskEntity::Changes changes;
    changes.status = incoming.status;
    changes.name = incoming.name;
    changes.type = incoming.type;
    changes.updatedAt = incoming.updatedAt;
    changes.description = incoming.description;
    changes.responsible = incoming.responsible;
    changes.reporter = incoming.reporter;
    changes.dueDate = incoming.dueDate;
    changes.priority = incoming.priority;
    changes.isApproval = incoming.isApproval;
    changes.isApproved = incoming.isApproved;
    if (withComments) changes.comments = incoming.comments;
    return entry.copyWith(changes);
}

}  // namespace task_list_ordering
