/*
 * Holds the logic of the task values: copying with changes, comparing, choosing colours and
 * labels, and describing for logs. Everything works on const values, so a change is a new
 * TaskEntity made by copyWith. Colours and labels compare text in lower case, while
 * isCompletedStatus compares it exactly.
 */
#include "features/task_management/domain/entities/task_entity.h"

#include "core/constant/display_date.h"
#include "core/helpers/json_read.h"
#include "ui_kit/theme/color_scheme.h"

namespace {

// The fallback for an unknown priority and for a missing colour scheme.
const QColor kBlueGrey(0x60, 0x7D, 0x8B);

// Tells a missing text ("null") from an empty one ("0").
QString lengthOf(const std::optional<QString>& text) {
    return text ? QString::number(text->size()) : QStringLiteral("null");
}

}  // namespace

QString CommentEntity::describe() const {
    return QStringLiteral("CommentEntity(id: %1, commentatorId: %2, text length: %3)")
        .arg(id)
        .arg(commentatorId.value_or(QStringLiteral("null")))
        .arg(originalText.size());
}

// Looks through the server comments only; the local messages are not searched.
bool Comments::hasComment(qint64 id) const {
    for (const CommentEntity& comment : comments)
        if (comment.id == id) return true;
    return false;
}

TaskEntity TaskEntity::copyWith(const Changes& c) const {
    TaskEntity copy = *this;
    // Each test asks whether a value was given, not what it is: false replaces true, and an empty
    // description replaces a text.
    if (c.canEdit) copy.canEdit = c.canEdit;
    // Replaces the whole section, page information and local messages included, so the given
    // Comments must already hold whatever is to be kept.
    if (c.comments) copy.comments = *c.comments;
    if (c.description) copy.description = c.description;
    if (c.dueDate) copy.dueDate = c.dueDate;
    if (c.isApproval) copy.isApproval = *c.isApproval;
    if (c.isApproved) copy.isApproved = c.isApproved;
    if (c.name) copy.name = *c.name;
    if (c.priority) copy.priority = *c.priority;
    // A null pointer means "not given", so a person can be replaced but not removed.
    if (c.reporter) copy.reporter = c.reporter;
    if (c.responsible) copy.responsible = c.responsible;
    if (c.status) copy.status = *c.status;
    if (c.type) copy.type = *c.type;
    if (c.updatedAt) copy.updatedAt = c.updatedAt;
    return copy;
}

bool TaskEntity::isCompletedStatus() const { return status == u"Completed"; }

QColor TaskEntity::priorityColorFor(bool dark, const std::optional<QString>& priority) const {
    // The parameter hides the field of the same name, hence this->. A given but empty priority
    // still counts as given and ends in blue grey.
    const QString p = priority.value_or(this->priority).toLower();
    if (p == u"high") return dark ? QColor(0xF4, 0x43, 0x36) : QColor(0xFF, 0x52, 0x52);
    if (p == u"normal") return dark ? QColor(0xFF, 0xC2, 0x33) : QColor(0xFF, 0xC1, 0x07);
    if (p == u"low") return dark ? QColor(0x02, 0x67, 0x51) : QColor(0x00, 0x96, 0x88);
    return kBlueGrey;
}

QColor TaskEntity::statusColor(const ColorScheme* scheme) const {
    if (!scheme) return kBlueGrey;
    const QString s = status.toLower();
    if (s == u"in progress") return scheme->tertiary;
    if (s == u"completed") return scheme->primary;
    // Any other status, "To Do" included, takes this neutral role.
    return scheme->onSurfaceVariant;
}

QColor TaskEntity::statusBackgroundColor(const ColorScheme* scheme) const {
    QColor color = statusColor(scheme);
    color.setAlphaF(0.12f);
    return color;
}

QString TaskEntity::getLocalizedValue(const QString& value, const QList<QJsonObject>& options, const QString& fallback,
                                      bool arabic) {
    const QString wanted = value.toLower();
    for (const QJsonObject& option : options) {
        const QJsonValue en = option.value(QStringLiteral("en"));
        // An entry without an "en" text cannot match and is passed over.
        if (en.isNull() || en.isUndefined() || json_read::text(en).toLower() != wanted) continue;
        const QJsonValue label = option.value(arabic ? QStringLiteral("ar") : QStringLiteral("en"));
        // The first match decides: if it lacks the asked language, later entries with the same
        // "en" are not tried.
        if (label.isNull() || label.isUndefined()) return fallback;
        return json_read::text(label);
    }
    return fallback;
}

QString TaskEntity::dueDateLocalized(const QLocale& locale) const {
    if (!dueDate) return {};
    // Converted to local time before the date is taken, as the day may differ: 22:30 UTC on May 1
    // is May 2 at UTC+3.
    return display_date::date(dueDate->toLocalTime().date(), locale.language() == QLocale::Arabic);
}

QString TaskEntity::describe() const {
    return QStringLiteral("TaskEntity(id: %1, status: %2, priority: %3, name length: %4, description length: %5, "
                          "comments: %6, local messages: %7)")
        .arg(id)
        .arg(status, priority)
        .arg(name.size())
        .arg(lengthOf(description))
        .arg(comments.comments.size())
        .arg(comments.localMessages.size());
}

// Written out by hand to leave out canEdit, so two tasks that differ only there are equal. A new
// field has to be added here as well, or changes to it go unnoticed by comparisons.
bool TaskEntity::operator==(const TaskEntity& o) const {
    return id == o.id && createdAt == o.createdAt && updatedAt == o.updatedAt && deletedAt == o.deletedAt &&
           name == o.name && description == o.description && dueDate == o.dueDate && status == o.status &&
           reporter == o.reporter && creator == o.creator && responsible == o.responsible &&
           referenceableType == o.referenceableType && referenceableId == o.referenceableId &&
           priority == o.priority && isCompleted == o.isCompleted && completedAt == o.completedAt && type == o.type &&
           category == o.category && completionActionDone == o.completionActionDone &&
           hasMoreComments == o.hasMoreComments && attachedFile == o.attachedFile && comments == o.comments &&
           isApproval == o.isApproval && isApproved == o.isApproved;
}

bool DropdownsLists::hasMember(std::optional<qint64> id, std::optional<qint64> except) const {
    // A missing id is ruled out before it is read. The exception wins over the list: hasMember(7,
    // 7) is false even when 7 is listed, while hasMember(7, nullopt) is then true.
    if (!id || (except && *id == *except)) return false;
    for (const UserRef& member : departmentMembers)
        if (isUser(member, id)) return true;
    return false;
}
