/*
 * Shows the comments of a task as one list and handles taps on its failed messages. setTask()
 * merges the user's unsent messages from the bloc's selected task with the server comments of the
 * task it is given, and passes the rows to the model that the card delegate paints. Scrolling asks
 * the bloc for further pages through the paging controller. A tap is matched against the card's
 * own geometry and becomes a resend or a removal event.
 */
#include "features/task_management/view/widget/details_widgets/comment/comment_section.h"

#include <QListView>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "features/task_management/view/state/tasks_bloc.h"
#include "features/task_management/view/widget/details_widgets/comment/comment_card.h"
#include "ui_kit/widgets/app_pagination_scroll_controller.h"

namespace {

// A list view that reports where the left button was released and measures its rows again when
// resized. The callback is called without a check, so it must not be empty.
class CommentList final : public QListView {
public:
    CommentList(std::function<void(const QPoint&)> onClick, QWidget* parent) : QListView(parent), onClick_(std::move(onClick)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QListView::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton) onClick_(event->position().toPoint());
    }
    void resizeEvent(QResizeEvent* event) override {
        QListView::resizeEvent(event);
        // Row heights depend on the width because the text wraps, so a new width needs a new
        // layout. The delayed form joins several resizes into one pass.
        scheduleDelayedItemsLayout();
    }

private:
    std::function<void(const QPoint&)> onClick_;
};

}  // namespace

CommentSection::CommentSection(TasksBloc& bloc, Clock& clock, std::function<QString()> senderName, QWidget* parent)
    : QWidget(parent), bloc_(bloc), clock_(clock), senderName_(std::move(senderName)) {
    setObjectName(QStringLiteral("commentSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    list_ = new CommentList([this](const QPoint& p) { tapAt(p); }, this);
    list_->setObjectName(QStringLiteral("commentList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setResizeMode(QListView::Adjust);
    list_->viewport()->setAutoFillBackground(false);
    list_->setAutoFillBackground(false);
    model_ = new CommentListModel(this);
    // The card keeps pointers to the list and the model, so both are created before it.
    card_ = new CommentCard(list_, model_);
    list_->setModel(model_);
    list_->setItemDelegate(card_);
    column->addWidget(list_);
    AppPaginationScrollController::Options paging;
    // Reads task_ at the moment of the call, so it follows the latest setTask().
    paging.hasMore = [this] { return task_.comments.pagination && task_.comments.pagination->hasMorePages; };
    paging_ = new AppPaginationScrollController(clock, [this] { bloc_.add(GetComments{}); }, paging, this);
    paging_->attach(list_);
    setFixedHeight(200);
}

// Disposed here, while the members its callbacks read still exist; as a child object the
// controller itself is deleted later, by the base class.
CommentSection::~CommentSection() { paging_->dispose(); }

// Rows come in a fixed order: the empty view if there is nothing to show, the outgoing messages,
// the server comments, then the spinner while more pages remain.
void CommentSection::setTask(const TaskEntity& task) {
    task_ = task;
    QList<CommentRow> rows;
    const std::optional<TaskEntity>& selected = bloc_.state().selectedTask;
    QList<LocalMessage> outgoing;
    if (selected)
        for (const LocalMessage& message : selected->comments.localMessages)
            if (message.status != MessageStatus::recieved) outgoing.prepend(message);
    // Needs a selected task, so without one the list stays blank rather than claiming there are no
    // comments.
    if (task_.comments.comments.isEmpty() && selected && outgoing.isEmpty()) rows << CommentRow{CommentRow::Kind::empty, {}, {}, {}, false, false, {}};
    const QString sender = senderName_ ? senderName_() : QString();
    for (const LocalMessage& message : outgoing) {
        QDateTime time = QDateTime::fromString(message.createdAt, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        // The first 19 characters hold the date and time down to the second, which covers texts
        // without milliseconds or with a longer fraction. If this fails as well, the row shows the
        // clock's current time.
        if (!time.isValid()) time = QDateTime::fromString(message.createdAt.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        rows << CommentRow{CommentRow::Kind::outgoing,
                           sender.isEmpty() ? QStringLiteral("System") : sender,
                           message.text,
                           time.isValid() ? std::optional<QDateTime>(time) : std::optional<QDateTime>(clock_.now()),
                           message.status == MessageStatus::sending,
                           message.status == MessageStatus::failed,
                           message};
    }
    for (const CommentEntity& comment : task_.comments.comments) {
        const QString name = comment.commentatorName.value_or(QString());
        rows << CommentRow{CommentRow::Kind::server, name.isEmpty() ? QStringLiteral("System") : name, comment.originalText,
                           comment.createdAt, false, false, std::nullopt};
    }
    if (task_.comments.pagination && task_.comments.pagination->hasMorePages)
        rows << CommentRow{CommentRow::Kind::spinner, {}, {}, {}, false, false, {}};
    const int count = int(task_.comments.comments.size() + outgoing.size());
    // Counts real comments only, not the empty view or the spinner: three fit in 200 pixels, a
    // fourth raises the height to 300.
    setFixedHeight(count <= 3 ? 200 : 300);
    model_->setRows(std::move(rows));
}

void CommentSection::tapAt(const QPoint& point) {
    const QModelIndex index = list_->indexAt(point);
    if (!index.isValid() || index.row() >= model_->rows().size()) return;
    const CommentRow& row = model_->rows().at(index.row());
    // Only a failed outgoing row that is not being sent again has links to hit.
    if (!row.message || !row.failed || row.sending) return;
    if (isLoading(bloc_.state().comment)) return;  // nothing while a comment goes out
    // visualRect() and the point are both in viewport coordinates, so these are the rectangles the
    // links were painted in.
    const CommentCard::Geometry g = card_->geometry(row, list_->visualRect(index));
    // Each link accepts taps 4 pixels beyond its edge. They stand 12 apart, so the enlarged areas
    // still leave 4 pixels between them.
    if (g.resend.adjusted(-4, -4, 4, 4).contains(point)) bloc_.add(AddComment{*row.message});
    else if (g.remove.adjusted(-4, -4, 4, 4).contains(point)) bloc_.add(UpdateLocaleMsg{*row.message, true});
}
