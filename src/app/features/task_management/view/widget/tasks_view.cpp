/*
 * Shows one task list as a stack of two pages: painted cards, or an animated message when there
 * are no tasks. New tasks go into the model first, then the page is chosen and the message
 * refreshed. Clicks travel from the inner list to tapAt, which maps a viewport point to a task and
 * calls one of the owner's callbacks. A theme or language change drops the card's cached state
 * before the rows are laid out again.
 */
#include "features/task_management/view/widget/tasks_view.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/lottie_view.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// A list view whose clicks go to the owner with the point.
class CardList final : public QListView {
public:
    CardList(std::function<void(const QPoint&)> onClick, QWidget* parent)
        : QListView(parent), onClick_(std::move(onClick)) {
        // The margin lies outside the viewport, so click points and row rectangles don't include
        // these 8 pixels.
        setViewportMargins(0, 8, 0, 0);
    }
    void setCard(const TaskCard* card) { card_ = card; }

    // One read of the cards' surroundings for all rows of a layout or a paint.
    void doItemsLayout() override {
        // The pass lives until the base call returns and so spans every row; it stays empty as
        // long as no card has been set.
        std::optional<TaskCard::Pass> pass;
        if (card_) pass.emplace(*card_);
        QListView::doItemsLayout();
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The view finishes its own release handling before the owner's callback runs, since that
        // callback may change the list.
        QListView::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton) onClick_(event->position().toPoint());
    }
    void paintEvent(QPaintEvent* event) override {
        std::optional<TaskCard::Pass> pass;
        if (card_) pass.emplace(*card_);
        QListView::paintEvent(event);
    }
    void resizeEvent(QResizeEvent* event) override {
        QListView::resizeEvent(event);
        // The delayed form merges several quick resizes into one layout.
        scheduleDelayedItemsLayout();  // card heights follow the width
    }

private:
    std::function<void(const QPoint&)> onClick_;
    const TaskCard* card_ = nullptr;
};

}  // namespace

TasksView::TasksView(Options options, QWidget* parent) : QStackedWidget(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("tasksView"));
    auto* cards = new CardList([this](const QPoint& p) { tapAt(p); }, this);
    list_ = cards;
    list_->setObjectName(QStringLiteral("tasksList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSpacing(0);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setUniformItemSizes(false);
    list_->setResizeMode(QListView::Adjust);
    list_->setMouseTracking(true);
    list_->viewport()->setAutoFillBackground(false);
    list_->setAutoFillBackground(false);
    model_ = new TaskListModel(this);
    card_ = new TaskCard(list_, options_.card);
    // Set ahead of the model and delegate, so the layouts they cause already run within a pass.
    cards->setCard(card_);
    list_->setModel(model_);
    list_->setItemDelegate(card_);

    // Holds the kit's empty state, made again when its animation changes.
    empty_ = new QWidget(this);
    empty_->setObjectName(QStringLiteral("tasksEmpty"));
    auto* column = new QVBoxLayout(empty_);
    column->setContentsMargins(0, 0, 0, 0);
    // A stacked widget shows its first page by default, so the list is current until setTasks
    // chooses.
    addWidget(list_);
    addWidget(empty_);
    ThemeFollower::install(this, [this] {
        card_->invalidate();  // fonts and texts of another theme or language
        retranslate();
        list_->doItemsLayout();
    });
}

void TasksView::setTasks(const TaskRefs& tasks, bool hasNext, int membersLength) {
    // Stored before retranslate, which reads it to pick the message.
    members_ = membersLength;
    model_->setTasks(tasks, hasNext);
    setCurrentWidget(tasks.isEmpty() ? empty_ : static_cast<QWidget*>(list_));
    retranslate();
    list_->viewport()->update();
}

// The label goes away with its empty state when the animation changes, so callers should fetch it
// anew and not keep it.
KitText* TasksView::emptyText() const { return emptyState_ ? emptyState_->messageText() : nullptr; }

void TasksView::retranslate() {
    // A team list with 0 members gets the team message; a list that isn't a team's gets the plain
    // one whatever the count.
    const bool noTeam = options_.isTeam && members_ == 0;
    const QString animation = noTeam ? QStringLiteral(":/widgets/animations/team.json")
                                     : QStringLiteral(":/widgets/animations/task_animated.json");
    if (animation != animation_ || !emptyState_) {
        animation_ = animation;
        delete emptyState_;
        AppFeedbackState::Options look;
        look.animationHeight = 120;
        emptyState_ = new AppFeedbackState(QString(), animation_, look, empty_);
        emptyState_->messageText()->setObjectName(QStringLiteral("tasksEmptyText"));
        empty_->layout()->addWidget(emptyState_);
    }
    emptyState_->messageText()->setText(noTeam ? ctx::tr2(this, QStringLiteral("You don't have a team"), QStringLiteral("ليس لديك فريق"))
                                               : ctx::tr2(this, QStringLiteral("No Tasks Available"), QStringLiteral("لا يوجد مهام")));
    list_->viewport()->update();

}

QRect TasksView::cardRect(int row) const { return list_->visualRect(model_->index(row)); }

void TasksView::tapAt(const QPoint& point) {
    const QModelIndex index = list_->indexAt(point);
    // A point below the last card gives an invalid index with row -1; without a task the tap ends
    // here.
    const TaskRef task = model_->taskAt(index.row());
    if (!task) return;
    const TaskCard::Geometry g = card_->geometry(*task, list_->visualRect(index).adjusted(0, 2, 0, -2));
    // The arrow's target grows by 6 pixels on each side, so a 20 by 20 arrow reacts over 32 by 32.
    // A hit returns even without an approval callback and never counts as a card tap.
    if (!g.arrow.isNull() && g.arrow.adjusted(-6, -6, 6, 6).contains(point)) {
        if (options_.onApproval) options_.onApproval(task);
        return;
    }
    if (options_.onTap) options_.onTap(task);
}
