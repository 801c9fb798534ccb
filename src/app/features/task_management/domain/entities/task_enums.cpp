/*
 * Translates the task enums to and from their texts. Statuses take theirs from the labels of
 * TaskStatus, and tabs take theirs from one table read in both directions. Unknown text gives
 * nullopt instead of a default, so the caller decides what to do with it.
 */
#include "features/task_management/domain/entities/task_enums.h"

#include <array>
#include <utility>

namespace {

// A new tab needs a row here and a larger array size; without the row its wire text is empty and
// taskTabFromWire cannot return it.
constexpr std::array<std::pair<TaskTab, const char*>, 3> kTabWire{{
    {TaskTab::reporter, "reporter"},
    {TaskTab::assigned, "assigned"},
    {TaskTab::leader, "leader"},
}};

}  // namespace

// The English label doubles as the value, so rewording that label also changes what
// taskStatusFromValue accepts.
QString taskStatusValue(TaskStatus status) { return status.labelEn(); }

std::optional<TaskStatus> taskStatusFromValue(const QString& value) {
    // Only the statuses listed here can be found, and case counts: "completed" does not match
    // "Completed".
    for (TaskStatus status : {TaskStatus::toDo, TaskStatus::inProgress, TaskStatus::completed})
        if (status.labelEn() == value) return status;
    return std::nullopt;
}

std::optional<QString> taskStatusEnumValue(TaskStatusEnum value) {
    switch (value) {
    case TaskStatusEnum::toDo: return taskStatusValue(TaskStatus::toDo);
    case TaskStatusEnum::inProgress: return taskStatusValue(TaskStatus::inProgress);
    case TaskStatusEnum::completed: return taskStatusValue(TaskStatus::completed);
    case TaskStatusEnum::filter:
    // These two stand for no single status, so they have no value.
    case TaskStatusEnum::all: return std::nullopt;
    }
    return std::nullopt;
}

QString taskStatusEnumLabel(TaskStatusEnum value, bool arabic) {
    switch (value) {
    case TaskStatusEnum::filter: return arabic ? QStringLiteral("تصفية") : QStringLiteral("Filter");
    case TaskStatusEnum::all: return arabic ? QStringLiteral("كل المهام") : QStringLiteral("All Tasks");
    // Taken from TaskStatus, so the English label equals the text taskStatusEnumValue gives.
    case TaskStatusEnum::toDo: return arabic ? TaskStatus(TaskStatus::toDo).labelAr() : TaskStatus(TaskStatus::toDo).labelEn();
    case TaskStatusEnum::inProgress:
        return arabic ? TaskStatus(TaskStatus::inProgress).labelAr() : TaskStatus(TaskStatus::inProgress).labelEn();
    case TaskStatusEnum::completed:
        return arabic ? TaskStatus(TaskStatus::completed).labelAr() : TaskStatus(TaskStatus::completed).labelEn();
    }
    return {};
}

QString taskTabWireText(TaskTab tab) {
    for (const auto& [each, text] : kTabWire)
        if (each == tab) return QString::fromLatin1(text);
    return {};
}

std::optional<TaskTab> taskTabFromWire(const QString& text) {
    for (const auto& [tab, wire] : kTabWire)
        if (text == QLatin1String(wire)) return tab;
    return std::nullopt;
}

// Built on the wire text, as in "TaskTab.leader", so a changed wire text shows up here too.
QString describeTaskTab(TaskTab tab) { return QStringLiteral("TaskTab.") + taskTabWireText(tab); }
