/*
 * Shows one tab as a stack of four pages and picks the page from each stream state passed to
 * render(). The last loaded list is kept in cache_, which lets a later loading or error state go
 * on showing notifications. Row changes go through the model, while open_ holds the ids of opened
 * cards and is shared with the delegate through a predicate. Scrolling near the end makes the
 * pager ask the stream for more, and the answer comes back through render(). A reload starts with
 * forgetCache(), which holds back loaded states until the stream has moved on.
 */
#include "features/notifications/view/widgets/notification_tab_view.h"

#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "features/notifications/view/state/notifications_stram_bloc.h"
#include "features/notifications/view/widgets/notification_list_model.h"
#include "features/notifications/view/widgets/notification_tile_delegate.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"
#include "ui_kit/widgets/lottie_view.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"
#include "ui_kit/widgets/table/linear_progress_line.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// A tile-shaped placeholder over a hairline: a title bar short of the end by 14 % of the window's
// width, a bar 7 % of it wide and a block 5 % of the window's height high and up to half its width.
class ShimmerTile final : public WindowSizedPattern {
public:
    // Builds the three rows only; the sizes that depend on the window are set in fitToWindow().
    explicit ShimmerTile(QWidget* parent) : WindowSizedPattern(parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 12, 16, 12);
        column->setSpacing(8);
        auto* title = new QHBoxLayout;
        title->addWidget(new SkeletonBox(SkeletonBox::Shape::rectangle, 6, std::nullopt, 15.0, {}, this), 1);
        titleGap_ = new QWidget(this);
        title->addWidget(titleGap_);
        column->addLayout(title);
        auto* bar = new QHBoxLayout;
        shortBar_ = new SkeletonBox(SkeletonBox::Shape::rectangle, 6, 48.0, 12.0, {}, this);
        bar->addWidget(shortBar_);
        bar->addStretch(1);
        column->addLayout(bar);
        auto* blockRow = new QHBoxLayout;
        block_ = new SkeletonBox(SkeletonBox::Shape::rectangle, 8, std::nullopt, 36.0, {}, this);
        blockRow->addWidget(block_, 1);
        blockRow->addStretch(0);  // takes what the block's maximum leaves
        column->addLayout(blockRow);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(ctx::colorScheme(this).outlineVariant, 0.5));
        // Half a pixel up from the bottom edge, so the line stays inside the widget.
        p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
    }
    // From the window's size only, so a tile's own width never feeds back into it.
    void fitToWindow() override {
        const int w = ctx::deviceSizeWidth(this);
        const int h = ctx::deviceSizeHeight(this);
        // In a window of 1000 by 800 the gap is 140 wide, the short bar 70, and the block at most
        // 500 wide and 40 high. The floor of 24 keeps the bar and the block visible in a small
        // window.
        titleGap_->setFixedWidth(int(0.14 * w));
        shortBar_->setFixedWidth(std::max(24, int(0.07 * w)));
        block_->setMaximumWidth(std::max(24, w / 2));
        block_->setFixedHeight(std::max(24, int(0.05 * h)));
    }

private:
    QWidget* titleGap_ = nullptr;
    SkeletonBox* shortBar_ = nullptr;
    SkeletonBox* block_ = nullptr;
};

// The list carried by a loading state, or null for a loading state without one and for the other
// states. The pointer refers into the state, so it must not outlive it.
const NotificationList* listIn(const NotificationsStreamState& state) {
    if (const auto* loading = std::get_if<NotificationsStreamLoading>(&state))
        return loading->notifications ? &*loading->notifications : nullptr;
    return nullptr;
}

}  // namespace

NotificationTabView::NotificationTabView(bool inbox, NotificationScreenDeps deps, QWidget* parent)
    : QWidget(parent), inbox_(inbox), deps_(std::move(deps)) {
    setObjectName(inbox ? QStringLiteral("inboxTab") : QStringLiteral("historyTab"));
    stack_ = new QStackedLayout(this);

    auto* shimmers = new QWidget;
    auto* shimmerColumn = new QVBoxLayout(shimmers);
    shimmerColumn->setContentsMargins(0, 0, 0, 0);
    shimmerColumn->setSpacing(4);
    for (int i = 0; i < 3; ++i) shimmerColumn->addWidget(new ShimmerTile(shimmers));
    shimmerColumn->addStretch(1);
    auto* placeholder = new SkeletonWrap(shimmers, QString(), this);
    placeholder->setObjectName(QStringLiteral("notificationPlaceholders"));
    placeholder->setLook({[](const QWidget* w) { return withAlpha(ctx::colorScheme(w).onSurface, 0.08); },
                          [](const QWidget* w) { return withAlpha(ctx::colorScheme(w).onSurface, 0.16); }});
    placeholder_ = placeholder;
    stack_->addWidget(placeholder_);

    listPage_ = new QWidget(this);
    auto* listColumn = new QVBoxLayout(listPage_);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    indicator_ = new LinearProgressLine(listPage_);
    indicator_->setObjectName(QStringLiteral("linearIndicator"));
    indicator_->setAccessibleName(QStringLiteral("Linear progress indicator"));
    indicator_->setColor([](const QWidget* w) { return ctx::colorScheme(w).primaryFixedDim; });
    indicator_->setFixedHeight(3);
    listColumn->addWidget(indicator_);
    list_ = new QListView(listPage_);
    list_->setObjectName(inbox ? QStringLiteral("inboxList") : QStringLiteral("historyList"));
    model_ = new NotificationListModel(list_);
    list_->setModel(model_);
    // The delegate asks open_ through this predicate, so the view stays the one place that records
    // which cards are open.
    delegate_ = new NotificationTileDelegate(deps_, [this](const QString& id) { return open_.contains(id); }, list_);
    list_->setItemDelegate(delegate_);
    list_->setFrameShape(QFrame::NoFrame);
    // The gaps between tiles show the sheet's surface, as the tiles do.
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Tiles take the viewport's width: an opened one is laid out again when the width changes
    // (the vertical bar showing) rather than scrolling sideways.
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setResizeMode(QListView::Adjust);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    // Clicks and keys start no editor by themselves; an opened card is a persistent editor made in
    // openCard().
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSpacing(2);
    list_->setMouseTracking(true);
    listColumn->addWidget(list_, 1);
    stack_->addWidget(listPage_);

    AppFeedbackState::Options emptyLook;
    emptyLook.animationHeight = 72;
    auto* empty = new AppFeedbackState(QString(), QStringLiteral(":/widgets/animations/empty_envelope_lottie.json"), emptyLook, this);
    empty->setObjectName(inbox ? QStringLiteral("inboxEmpty") : QStringLiteral("historyEmpty"));
    emptyPage_ = empty;
    emptyText_ = empty->messageText();
    emptyText_->setObjectName(QStringLiteral("emptyText"));
    stack_->addWidget(emptyPage_);
    AppFeedbackState::Options failed;
    failed.isError = true;
    // Looks up onRetry_ at the time of the click, because setOnRetry() can be called only after
    // construction.
    failed.onRetry = [this] {
        if (onRetry_) onRetry_();
    };
    error_ = new AppFeedbackState(QString(), QStringLiteral(":/widgets/animations/error.json"), failed, this);
    error_->setObjectName(inbox ? QStringLiteral("inboxError") : QStringLiteral("historyError"));
    stack_->addWidget(error_);

    // A click opens a card but does not close it; closing comes from the delegate's
    // collapseRequested. The loader row has no notification, so a click on it does nothing.
    connect(list_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (const NotificationRef n = model_->at(index.row()); n && !open_.contains(n->notificationId)) openCard(n->notificationId);
    });
    connect(delegate_, &NotificationTileDelegate::collapseRequested, this, &NotificationTabView::closeCard);
    // Connected after setModel(), so the list has already handled the reset and dropped its
    // editors when this runs. Plain row inserts do not come here, as the editors survive them.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        // Open cards stay open across a reload of the same notifications.
        const QSet<QString> wasOpen = open_;
        // Cleared first because openCard() fills the set again; ids no longer in the model drop
        // out. The loop walks a copy, as open_ changes during it.
        open_.clear();
        for (const QString& id : wasOpen)
            if (model_->rowOf(id) >= 0) openCard(id);
    });
    // The request is only an event to the stream; new rows arrive later through render(). Without
    // a stream, reaching the end does nothing.
    pager_ = new AppPaginationScrollController(
        [this] {
            if (!deps_.stream) return;
            if (inbox_) deps_.stream->add(GetInboxNotifications{});
            else deps_.stream->add(GetHistNotifications{});
        },
        pagingOptions(inbox, Clock::required(deps_.clock, "NotificationTabView")), this);
    pager_->attach(list_);
    // Installed once the texts, the error page and the list exist, since retranslate() uses them
    // all.
    ThemeFollower::install(this, [this] { retranslate(); });
    show(Shown::placeholder);
}

// Disposed here while deps_ and inbox_, which the request reads, still exist; child objects are
// deleted later, in the base class destructor.
NotificationTabView::~NotificationTabView() { pager_->dispose(); }

AppPaginationScrollController::Options NotificationTabView::pagingOptions(bool inbox, Clock& clock) {
    AppPaginationScrollController::Options options;
    // Only the history sets a distance; the inbox keeps the controller's default trigger.
    if (!inbox) options.triggerDistance = 100;
    options.clock = &clock;
    return options;
}

void NotificationTabView::retranslate() {
    const QString lang = ctx::locale(this);
    // The failure itself is stored, not its text, so the message can be made again in the new
    // language. A message that is blank after trimming gives way to the general one.
    if (failure_) {
        const QString message = failure_->message(lang == u"ar").trimmed();
        error_->messageText()->setText(message.isEmpty() ? ctx::tr2(this, QStringLiteral("Something went wrong!"),
                                                                    QStringLiteral("حدث خطأ ما !"))
                                                         : message);
    }
    if (inbox_) emptyText_->setText(ctx::tr2(this, QStringLiteral("Notification inBox is Empty"), QStringLiteral("لا توجد إشعارات واردة")));
    else emptyText_->setText(ctx::tr2(this, QStringLiteral("Notification history is Empty"), QStringLiteral("لا يوجد سجل الاشعارا")));
    // Tiles are painted by the delegate rather than being widgets, so they need a repaint to pick
    // up the change.
    list_->viewport()->update();
}

void NotificationTabView::show(Shown shown) {
    shown_ = shown;
    QWidget* page = shown == Shown::placeholder ? placeholder_
                    : shown == Shown::list      ? listPage_
                    : shown == Shown::error     ? static_cast<QWidget*>(error_)
                                                : emptyPage_;
    stack_->setCurrentWidget(page);
}

// isHidden() tells whether the line itself was hidden, so the answer does not depend on the tab
// being on screen.
bool NotificationTabView::showsIndicator() const { return shown_ == Shown::list && !indicator_->isHidden(); }

void NotificationTabView::showEmpty() {
    // Without a stored failure, a later retranslate() leaves the error text alone.
    failure_.reset();
    show(Shown::empty);
}

void NotificationTabView::showError(const Failure& failure) {
    // Stored before retranslate(), which builds the error text from it.
    failure_ = failure;
    retranslate();
    show(Shown::error);
}

// Also allows the next failure to show its toast again. The placeholder appears at the next
// render(), not here.
void NotificationTabView::forgetCache() {
    cache_.reset();
    toastedError_ = false;
    // The list shown before the reload is not taken back from a state published meanwhile.
    reloading_ = true;
}

void NotificationTabView::render(const NotificationsStreamState& state) {
    const bool loadedState = std::holds_alternative<NotificationsStreamLoaded>(state);
    // After forgetCache() a loaded state is taken for the old list: it neither fills cache_ nor
    // reaches the model, and the flag stays set.
    if (reloading_ && loadedState) {
        show(Shown::placeholder);
        return;
    }
    // A loading or error state ends the wait; an initial one does not. So the order loaded,
    // loading, loaded after forgetCache() shows placeholders for the first and the list for the
    // last.
    if (!loadedState && !std::holds_alternative<NotificationsStreamInitial>(state)) reloading_ = false;
    if (const auto* loaded = std::get_if<NotificationsStreamLoaded>(&state)) {
        cache_ = loaded->notifications;
        toastedError_ = false;
        indicator_->hide();
        if (loaded->notifications.isEmpty()) {
            // Emptying the model as well resets it, which clears the open cards of the former
            // list.
            model_->setList({}, false);
            showEmpty();
            return;
        }
        // The loader row stays at the end until the stream reports that it has reached the last
        // page.
        model_->setList(loaded->notifications, !loaded->hasReachedMax);
        show(Shown::list);
        return;
    }
    if (const auto* error = std::get_if<NotificationsStreamError>(&state)) {
        // An empty cache counts as nothing to show, so it leads to the error page below.
        if (cache_ && !cache_->isEmpty()) {
            // Passing false takes the loader row away, as no page is on its way after a failure.
            model_->setList(*cache_, false);
            indicator_->hide();
            show(Shown::list);
            // Repeated error states give one toast; the flag is cleared by the next accepted
            // loaded state or by forgetCache().
            if (!toastedError_) showCustomSnackBarOverlay(this, error->failure.message(ctx::isAr(this)), true);
            toastedError_ = true;
            return;
        }
        showError(error->failure);
        return;
    }
    // The carried list only signals that a change is under way; the rows come from cache_. The
    // line over the list replaces the loader row, and with an empty cache the empty page stays
    // without a line.
    if (listIn(state) && cache_) {
        model_->setList(*cache_, false);
        indicator_->show();
        show(cache_->isEmpty() ? Shown::empty : Shown::list);
        return;
    }
    // Left for the initial state, and for loading with no carried list or no cache.
    show(Shown::placeholder);
}

// Ids without a row are ignored, so open_ gains only notifications the model holds.
void NotificationTabView::openCard(const QString& id) {
    const int row = model_->rowOf(id);
    if (row < 0) return;
    // Recorded before the editor is made and the row measured, so the delegate's predicate already
    // answers true for it.
    open_.insert(id);
    const QModelIndex index = model_->index(row);
    list_->openPersistentEditor(index);
    // Makes the view lay the row out again, since its height changes with the card.
    Q_EMIT delegate_->sizeHintChanged(index);
    list_->scrollTo(index);
}

void NotificationTabView::closeCard(const QString& id) {
    // The id is forgotten even when its row is gone; an id that was not open changes nothing.
    if (!open_.remove(id)) return;
    const int row = model_->rowOf(id);
    if (row < 0) return;
    const QModelIndex index = model_->index(row);
    list_->closePersistentEditor(index);
    Q_EMIT delegate_->sizeHintChanged(index);
    list_->scrollTo(index);
}
