/*
 * Gives a task status its English or Arabic label, chosen by the table passed to localized.
 */
#include "core/constant/task_status.h"

#include "core/constant/app_localizations.h"

QString TaskStatus::labelEn() const {
    switch (value_) {
    case toDo: return QStringLiteral("To Do");
    case inProgress: return QStringLiteral("In Progress");
    case completed: return QStringLiteral("Completed");
    }
    // Only a value outside the enum gets here and yields an empty label; a new status needs a case
    // in both switches.
    return {};
}

QString TaskStatus::labelAr() const {
    switch (value_) {
    case toDo: return QStringLiteral("للتنفيذ");
    case inProgress: return QStringLiteral("قيد التنفيذ");
    case completed: return QStringLiteral("مكتمل");
    }
    return {};
}

QString TaskStatus::localized(const AppLocalizations& localizations) const {
    return localizations.isEnglish() ? labelEn() : labelAr();
}
