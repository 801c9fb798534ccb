#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

#include "features/task_management/domain/entities/task_entity.h"

Q_DECLARE_METATYPE(TaskRef)

// The rows of one task list: its tasks and, while a further page exists, a progress row.
class TaskListModel : public QAbstractListModel {
public:
    static constexpr int kTaskRole = Qt::UserRole + 1;
    static constexpr int kProgressRole = Qt::UserRole + 2;
    static constexpr int kRefRole = Qt::UserRole + 3;

    using QAbstractListModel::QAbstractListModel;
    // Replaces the rows, keeping the view where it is when only the tail grew.
    void setTasks(const TaskRefs& tasks, bool hasNext);
    const TaskRefs& tasks() const { return tasks_; }
    bool hasNext() const { return hasNext_; }
    TaskRef taskAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    TaskRefs tasks_;
    bool hasNext_ = false;
};

// What a card needs besides its task, read when it paints (so lists that arrive later and a
// change of the signed-in user show at once).
struct TaskCardContext {
    std::function<std::optional<DropdownsLists>()> dropdowns;
    std::function<std::optional<qint64>()> actor;
    std::function<std::optional<qint64>()> selectedId;
    std::function<QDateTime()> now;  // the run's clock
    bool offersApproval = false;     // the My Tasks list
};

// The task card, painted per row: chips (priority, type, status), the title, the description,
// the date, and a footer with the person and, for an undecided approval of the actor, the
// "Pending Action" chip and its arrow.
class TaskCard : public QStyledItemDelegate {
public:
    struct Geometry {
        QRectF card;
        QList<QRectF> chips;
        QRectF title;
        QRectF description;
        QRectF date;
        QRectF footer;
        QRectF avatar;
        QRectF person;
        QRectF pendingChip;
        QRectF arrow;  // empty when the card offers no approval
        double height = 0;
    };

    TaskCard(QWidget* view, TaskCardContext context);

    // Whether this task's card offers the approval shortcut now.
    bool offersApproval(const TaskEntity& task) const;
    // The card's parts for a row rectangle (mirrored in right-to-left).
    Geometry geometry(const TaskEntity& task, const QRect& row) const;
    // The person shown in the footer: the responsible, else the creator; empty without a name.
    static QString personName(const TaskEntity& task);
    // The date line: "Due Date <date>" with a due date, else the creation date (or now).
    QString dateLine(const TaskEntity& task) const;
    QStringList chipLabels(const TaskEntity& task) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Forgets the measured heights (a new theme, language or window class).
    void invalidate() { heights_.clear(); }

private:
    // A card's measured height for the width and texts it was measured with; a task is never
    // changed in place, so its address with its texts names one layout.
    struct Measured {
        std::weak_ptr<const TaskEntity> task;
        int width = 0;
        bool wide = false;
        QStringList chips;
        int height = 0;
    };
    mutable QHash<const TaskEntity*, Measured> heights_;
    bool wide() const;
    bool arabic() const;
    QWidget* view_;
    TaskCardContext context_;
};
