#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QPixmap>
#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

#include "features/task_management/domain/entities/task_entity.h"

struct AppThemeData;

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
        QStringList chipLabels;
        QStringList titleLines;
        QStringList descriptionLines;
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
    // Forgets the shaped texts and fonts (a new theme, language or window class).
    void invalidate();

    // While one lives, the card reads what it stands in (theme, language, lists, window class)
    // once instead of once per row: for one layout or paint of the whole list.
    class Pass {
    public:
        explicit Pass(const TaskCard& card);
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        const TaskCard& card_;
    };

private:
    struct Surroundings {
        bool arabic = false;
        bool wide = false;
        quint64 lists = 0;
    };
    // The pass's, else read now.
    Surroundings surroundings() const;
    // The fonts of the theme the card last painted with, and their line heights.
    struct Fonts {
        const AppThemeData* theme = nullptr;
        QFont chip, title, body, small, initials;
        double chipHeight = 0, titleLine = 0, bodyLine = 0, dateHeight = 0;
    };
    // One task's texts as its card shows them: the chip labels for the language and lists they
    // were read with, the lines broken for one row width, and the card's height there. The
    // task's own texts they came from are kept, so an entry answers only for the same texts.
    struct Shaped {
        QString name, rawDescription, priority, type, status;
        QString description;  // trimmed
        bool arabic = false;
        quint64 lists = 0;
        QStringList chips;
        QList<double> chipWidths;
        double titleWidth = -1, descriptionWidth = -1;
        QStringList title, descriptionLines;
        int heightWidth = -1;
        bool heightWide = false;
        int height = 0;
        quint64 serial = 0;  // new for each new set of texts
    };
    // A painted card and the looks it was painted with.
    struct Picture {
        quint64 shaped = 0;
        const AppThemeData* theme = nullptr;
        QSize size;
        qreal ratio = 1;
        bool rtl = false, selected = false, approval = false;
        QString date, person;
        QPixmap pixmap;
        bool sameLooks(const Picture& o) const {
            return shaped == o.shaped && theme == o.theme && size == o.size && ratio == o.ratio && rtl == o.rtl &&
                   selected == o.selected && approval == o.approval && date == o.date && person == o.person;
        }
    };
    const Fonts& fonts() const;
    Shaped& shapedFor(const TaskEntity& task) const;
    quint64 listsGeneration() const;
    Geometry geometryOf(const TaskEntity& task, Shaped& shaped, const QRect& row) const;
    void paintCard(QPainter* painter, const TaskEntity& task, const QRect& row, const Picture& look) const;

    mutable Fonts fonts_;
    mutable QHash<const TaskEntity*, Shaped> shaped_;
    mutable quint64 serials_ = 0;
    mutable QCache<const TaskEntity*, Picture> pictures_;  // cost in KiB
    mutable std::optional<DropdownsLists> seenLists_;
    mutable quint64 listsGeneration_ = 0;
    mutable int passes_ = 0;
    mutable std::optional<Surroundings> pass_;
    bool wide() const;
    bool arabic() const;
    QWidget* view_;
    TaskCardContext context_;
};
