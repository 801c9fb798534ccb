/*
 * Drives two panels of attendance records from one bloc, each showing a loading placeholder, the
 * list, an empty text or an error as its part of the state calls for. A subclass's constructor
 * creates its list and placeholder, hands them to build() and then adds its first request, so the
 * panel is already connected when the state changes. Each change runs render(), which fills the
 * model and picks the visible page of the stack. Scrolling, a retry and a page too short to scroll
 * lead back to askNextPage().
 */
#include "features/attendance/view/widgets/location/location_attendance_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "core/helpers/detached.h"
#include "features/attendance/view/state/attendance_bloc.h"
#include "features/attendance/view/widgets/location/attendance_record_cards.h"
#include "features/attendance/view/widgets/location/attendance_records_model.h"
#include "features/attendance/view/widgets/modals/loc_attendance_details_modal.h"
#include "ui_kit/layout/window_size.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/cards/neumorphic_container.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// A filled bar in a theme colour.
class Bar final : public QWidget {
public:
    // A width of 0 leaves the width to the layout, as the divider does with QSize(0, 1); the
    // height is always fixed.
    Bar(QSize size, std::function<QColor(const QWidget*)> color, QWidget* parent)
        : QWidget(parent), color_(std::move(color)) {
        if (size.width() > 0) setFixedWidth(size.width());
        setFixedHeight(size.height());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color_(this));
        p.drawRoundedRect(QRectF(rect()), 2, 2);
    }

private:
    std::function<QColor(const QWidget*)> color_;
};

// The transparent backgrounds let the panel's container show through behind the rows.
QListView* recordList(QWidget* parent) {
    auto* list = new QListView(parent);
    list->setFrameShape(QFrame::NoFrame);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->setMouseTracking(false);
    list->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    list->setStyleSheet(QStringLiteral("QListView{background:transparent;}"));
    return list;
}

// An outlined placeholder row: a circle and two bars.
QWidget* activeRowSkeleton() {
    auto* row = new QWidget;
    row->setFixedHeight(64);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 8, 14, 8);
    layout->setSpacing(12);
    layout->addWidget(AppSkeleton::circle(40));
    auto* bars = new QVBoxLayout;
    bars->setSpacing(8);
    bars->addWidget(AppSkeleton::line(140, 12));
    bars->addWidget(AppSkeleton::line(90, 10));
    layout->addLayout(bars, 1);
    return row;
}

// A placeholder card: an avatar circle and three pairs of bars.
QWidget* historyCardSkeleton() {
    auto* card = new QWidget;
    card->setMinimumHeight(120);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->addWidget(AppSkeleton::circle(36));
    head->addWidget(AppSkeleton::line(100, 12), 1);
    column->addLayout(head);
    for (int i = 0; i < 2; ++i) {
        auto* pair = new QHBoxLayout;
        pair->setSpacing(16);
        pair->addWidget(AppSkeleton::line({}, 10), 1);
        pair->addWidget(AppSkeleton::line({}, 10), 1);
        column->addLayout(pair);
    }
    column->addStretch();
    return card;
}

// Without a session scope or a snapshot the device counts as not personal, so details stay
// available there.
bool personalDevice(const QWidget* widget) {
    const AppSessionScope* scope = AppSessionScope::maybeOf(widget);
    const AppSessionSnapshotPtr snapshot = scope ? scope->snapshot() : nullptr;
    return snapshot &&
           (snapshot->deviceMode == DeviceMode::personal || snapshot->deviceMode == DeviceMode::locationPersonal);
}

// Gives an empty string when there is no scope, snapshot or active tenant. The delegate calls it
// through a function, so the name is looked up at the time of use and follows a change of tenant
// or language.
QString companyName(const QWidget* widget) {
    const AppSessionScope* scope = AppSessionScope::maybeOf(widget);
    const AppSessionSnapshotPtr snapshot = scope ? scope->snapshot() : nullptr;
    if (!snapshot || !snapshot->activeTenant) return {};
    return ctx::locale(widget) == u"ar" ? snapshot->activeTenant->companyNameAr : snapshot->activeTenant->companyNameEn;
}

// show() returns a coroutine task, which a click handler cannot await, so it is passed to
// detached() instead.
void openDetails(const AttendanceRecordEntity& record, QWidget* context) {
    detached(LocAttendanceDetailsModal::show(record, context));
}

}  // namespace

// Only stores its arguments. The widgets wait for build(), because that ends in render(), which
// calls the pure virtual part() and kept(); these can be reached only once the subclass's own
// constructor is running.
LocationAttendancePanel::LocationAttendancePanel(AttendanceBloc& bloc, Texts texts,
                                                 AppPaginationScrollController::Options paging, QWidget* parent)
    : QWidget(parent), bloc_(bloc), texts_(std::move(texts)), pagingOptions_(paging) {}

// Assembles the panel once and leaves it rendered for the current state. The order matters: the
// stack and its pages must exist before anything calls render() or retranslate(), since both use
// them without a null check.
void LocationAttendancePanel::build(QListView* list, QWidget* placeholder) {
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new Bar(QSize(5, 20), [](const QWidget* w) { return ctx::colorScheme(w).primary; }, inner));
    title_ = new KitText(QString(), TextRole::titleLarge, inner);
    // The child names are derived from the panel's own name, so the subclass must call
    // setObjectName() before build(). For "activeAttendance" this gives "activeAttendanceTitle".
    title_->setObjectName(objectName() + QStringLiteral("Title"));
    title_->setWeight(800);
    head->addWidget(title_, 1);
    column->addLayout(head);
    subtitle_ = new KitText(QString(), TextRole::bodySmall, inner);
    subtitle_->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    subtitle_->setColor([](const QWidget* w) { return withAlpha(ctx::colorScheme(w).secondary, 0.8); });
    column->addWidget(subtitle_);
    auto* divider = new Bar(QSize(0, 1), [](const QWidget* w) { return withAlpha(ctx::colorScheme(w).primary, 0.3); }, inner);
    auto* dividerRow = new QHBoxLayout;
    dividerRow->setContentsMargins(10, 4, 10, 8);
    dividerRow->addWidget(divider);
    column->addLayout(dividerRow);
    stack_ = new QStackedLayout;
    list_ = list;
    list_->setParent(inner);
    model_ = new AttendanceRecordsModel(this);
    list_->setModel(model_);
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        // recordAt() gives null for the trailing row, so a tap on the loading indicator opens
        // nothing.
        if (const AttendanceRecordEntity* record = model_->recordAt(index.row())) opened(*record);
    });
    placeholder_ = placeholder;
    emptyState_ = new AppFeedbackState(QString(), QStringLiteral(":/widgets/animations/empty_box_lottie.json"), inner);
    empty_ = emptyState_->messageText();
    empty_->setObjectName(objectName() + QStringLiteral("Empty"));
    AppFeedbackState::Options failed;
    failed.isError = true;
    // A retry is the same request as the next page; there is no separate reload.
    failed.onRetry = [this] { askNextPage(); };
    error_ = new AppFeedbackState(QString(), QStringLiteral(":/widgets/animations/error.json"), failed, inner);
    error_->setObjectName(objectName() + QStringLiteral("Error"));
    stack_->addWidget(placeholder_);
    stack_->addWidget(list_);
    stack_->addWidget(emptyState_);
    stack_->addWidget(error_);
    column->addLayout(stack_, 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new NeumorphicContainer(inner, this));

    // The list changes size when the layout places it, which can differ from the moment the panel
    // itself is resized, so its own resize events are watched too.
    list_->installEventFilter(this);
    paging_ = new AppPaginationScrollController([this] { askNextPage(); }, pagingOptions_, this);
    paging_->attach(list_);
    connect(&bloc_, &BlocBase::stateChanged, this, [this] {
        // An error with no records fills the panel through render(), so a toast would show the
        // same message twice. With records on screen the toast is the only sign of the error.
        if (!failedBare()) toast_.follow(part(), this);
        render();
    });
    ThemeFollower::install(this, [this] { retranslate(); });
    render();
}

// Sets the fixed texts again in the current language. The error message is composed in render()
// from the state, so a visible one is refreshed by rendering again, and the viewport is repainted
// because the delegate draws its own texts.
void LocationAttendancePanel::retranslate() {
    title_->setText(ctx::tr2(this, texts_.titleEn, texts_.titleAr));
    subtitle_->setText(ctx::tr2(this, texts_.subtitleEn, texts_.subtitleAr));
    empty_->setText(ctx::tr2(this, texts_.emptyEn, texts_.emptyAr));
    if (shows() == Shows::error) render();
    list_->viewport()->update();
}

// Derives the answer from the stack's current page, so there is no separate flag to keep in step
// with render().
LocationAttendancePanel::Shows LocationAttendancePanel::shows() const {
    if (stack_->currentWidget() == placeholder_) return Shows::placeholder;
    if (stack_->currentWidget() == error_) return Shows::error;
    return stack_->currentWidget() == emptyState_ ? Shows::empty : Shows::list;
}

// Looks at the bloc's kept records rather than the model, so it gives the right answer before
// render() has run for the new state.
bool LocationAttendancePanel::failedBare() const { return errorOf(part()) && kept().isEmpty(); }

// Maps the state to records and a page. Initial shows the placeholder; loading shows the kept
// records, or the placeholder if there are none; loaded shows its own history; an error falls back
// to the kept records, so a failed next page does not empty the list.
void LocationAttendancePanel::render() {
    const AttendanceState& s = part();
    QList<AttendanceRecordEntity> records;
    bool trailing = false;
    bool placeholder = false;
    if (isInitial(s)) {
        placeholder = true;
    } else if (isLoading(s)) {
        records = kept();
        placeholder = records.isEmpty();
    } else if (const AttendanceLoaded* loaded = loadedOf(s)) {
        ctx::clearSnackBarStack(this);
        records = loaded->history.value_or(QList<AttendanceRecordEntity>{});
        // An absent hasReachedMax counts as more pages to come, the same reading that checkFits()
        // uses.
        trailing = !loaded->hasReachedMax.value_or(false);
    } else {
        records = kept();
    }
    records = ordered(std::move(records));
    // An empty list gets no trailing row, since the empty page is shown instead of the list.
    model_->setRecords(records, trailing && !records.isEmpty());
    if (const AttendanceError* error = errorOf(s); error && records.isEmpty()) {
        // When messageFor() gives no text for this error, a general message in the panel's
        // language stands in.
        error_->messageText()->setText(AttendanceErrorToast::messageFor(*error, ctx::locale(this))
                                           .value_or(ctx::tr2(this, QStringLiteral("Something went wrong!"),
                                                              QStringLiteral("حدث خطأ ما !"))));
        stack_->setCurrentWidget(error_);
        // Leaves here because the line below would find no records and put the empty page over the
        // error.
        return;
    }
    // The cast gives both branches of the inner choice a common type, as AppFeedbackState and
    // QListView are different classes.
    stack_->setCurrentWidget(placeholder ? placeholder_ : records.isEmpty() ? static_cast<QWidget*>(emptyState_) : list_);
    // Queued so that the list is measured after the pending events of this change, not in the
    // middle of it. With this as the context object, the call is dropped if the panel is destroyed
    // first.
    if (loadedOf(s)) QMetaObject::invokeMethod(this, [this] { checkFits(); }, Qt::QueuedConnection);
}

// Asks for another page when the loaded one does not fill the view, because a list without a
// scroll range can never be scrolled near its end to trigger paging.
void LocationAttendancePanel::checkFits() {
    // A hidden list has no dependable size to judge by; showEvent() repeats the check once the
    // panel appears.
    if (!list_->isVisible() || shows() != Shows::list) return;
    // Item views delay their layout, so it is forced here to bring the scroll range up to date
    // with the new rows before it is read.
    list_->doItemsLayout();
    const AttendanceLoaded* loaded = loadedOf(part());
    paging_->askIfUnscrollable(loaded && !loaded->hasReachedMax.value_or(false));
}

void LocationAttendancePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

// Only observes: the event is passed on to the base class and still reaches the list.
bool LocationAttendancePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::Resize) relayout();
    return QWidget::eventFilter(watched, event);
}

void LocationAttendancePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    relayout();
    // Makes up for a page that loaded while the panel was hidden, when checkFits() returned
    // without asking.
    if (loadedOf(part())) checkFits();
}

// The active panel.

ActiveAttendanceWidget::ActiveAttendanceWidget(AttendanceBloc& bloc, Clock& clock, QWidget* parent)
    : LocationAttendancePanel(bloc,
                              {QStringLiteral("Active Attendance"), QStringLiteral("الحضور النشط"),
                               QStringLiteral("All active attendees are listed below"),
                               QStringLiteral("جميع الحاضرين النشطين مدرجين أدناه"), QStringLiteral("No Active Attendees"),
                               QStringLiteral("لا يوجد حضور نشط")},
                              {.triggerFraction = 0.8, .minMovement = 85, .delay = std::chrono::milliseconds(500),
                               .clock = &clock},
                              parent) {
    // Must come before build(), which derives the names of the title, empty text and error from
    // it.
    setObjectName(QStringLiteral("activeAttendance"));
    QListView* list = recordList(this);
    list->setObjectName(QStringLiteral("activeAttendanceList"));
    // A view does not take ownership of its delegate, so the list is made its parent to have it
    // deleted along with the list.
    list->setItemDelegate(new ActiveAttendanceCard(companyName, list));
    list->setUniformItemSizes(true);
    list->setSpacing(0);
    QWidget* placeholder = AppSkeleton::list(this, 10, [](int) { return activeRowSkeleton(); }, 6);
    build(list, placeholder);
    // The request follows build(), so the connection to stateChanged is in place before the bloc
    // can answer.
    bloc_.add(AttendanceGetActive{});
}

const AttendanceState& ActiveAttendanceWidget::part() const { return bloc_.state().activeState; }
const QList<AttendanceRecordEntity>& ActiveAttendanceWidget::kept() const { return bloc_.activeList(); }

QList<AttendanceRecordEntity> ActiveAttendanceWidget::ordered(QList<AttendanceRecordEntity> records) const {
    // Records without an end move to the front and both groups keep their own order: A present, B
    // ended, C present becomes A, C, B. As C then lands before B, a next page holding someone
    // still present can change earlier rows, which the model reports as a reset instead of an
    // insertion.
    std::stable_partition(records.begin(), records.end(), [](const AttendanceRecordEntity& r) { return !r.end; });
    return records;
}

// The first page, later pages and retries all use this one event; the panel passes no page number,
// so the position is left to the bloc.
void ActiveAttendanceWidget::askNextPage() { bloc_.add(AttendanceGetActive{}); }

void ActiveAttendanceWidget::opened(const AttendanceRecordEntity& record) {
    // Taps are ignored on the two device modes that personalDevice() accepts; the history panel
    // has no such check.
    if (personalDevice(this)) return;
    openDetails(record, this);
}

// The history panel.

AttendanceHistoryWidget::AttendanceHistoryWidget(AttendanceBloc& bloc, Clock& clock, QWidget* parent)
    : LocationAttendancePanel(bloc,
                              {QStringLiteral("Attendance History"), QStringLiteral("سجل الحضور"),
                               QStringLiteral("All attendance records are listed below"),
                               QStringLiteral("جميع سجلات الحضور مدرجه أدناه"), QStringLiteral("No Attendance History"),
                               QStringLiteral("لا يوجد سجل حضور")},
                              {.triggerFraction = 0.9, .minMovement = 95, .delay = std::chrono::milliseconds(500),
                               .clock = &clock},
                              parent) {
    setObjectName(QStringLiteral("attendanceHistory"));
    QListView* list = recordList(this);
    list->setObjectName(QStringLiteral("attendanceHistoryList"));
    list->setItemDelegate(new AttendanceHistoryCard(list));
    // Icon mode with left-to-right flow and wrapping turns the list into a grid whose cell size
    // comes from relayout(). Static movement keeps cards from being dragged, and Adjust lays them
    // out again when the view is resized.
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(true);
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setUniformItemSizes(true);
    list->setSpacing(0);
    auto* grid = new QWidget(this);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setSpacing(5);
    // Fifteen placeholders in five rows of three: i = 7 goes to row 2, column 1. The three columns
    // are fixed, whatever getCrossAxisCount() gives for the real grid.
    for (int i = 0; i < 15; ++i) {
        layout->addWidget(historyCardSkeleton(), i / 3, i % 3);
    }
    build(list, AppSkeleton::wrap(grid));
    // Events are added in this order so that the reset stands ahead of the request for the first
    // history page.
    bloc_.add(AttendanceResetBloc{});
    bloc_.add(AttendanceGetHistory{});
}

// Takes the width of the window, not of the panel, so a narrow panel in a large window still has 3
// columns.
int AttendanceHistoryWidget::getCrossAxisCount(double windowWidth) {
    const WindowSize size = windowSizeOf(windowWidth);
    return size == WindowSize::large || size == WindowSize::extraLarge ? 3 : 2;
}

const AttendanceState& AttendanceHistoryWidget::part() const { return bloc_.state().historyState; }
const QList<AttendanceRecordEntity>& AttendanceHistoryWidget::kept() const { return bloc_.historyList(); }
void AttendanceHistoryWidget::askNextPage() { bloc_.add(AttendanceGetHistory{}); }
void AttendanceHistoryWidget::opened(const AttendanceRecordEntity& record) { openDetails(record, this); }

// Works out the grid cell from the list's width. With 520 usable pixels and 3 columns, cell = (520
// - 15 - 4) / 3 = 167, and the grid step is 172 by int(167 / 1.6) + 5 = 109; three steps take 516,
// so the third card still fits on the row.
void AttendanceHistoryWidget::relayout() {
    columns_ = getCrossAxisCount(windowWidthOf(this));
    QListView* view = list();
    // The width left beside a scroll bar, so its coming and going changes no column.
    const int width = view->contentsRect().width() - view->verticalScrollBar()->sizeHint().width();
    // Before the first layout the width may be zero or negative. The grid size is then left alone
    // until a later resize or show event.
    if (width <= 0) return;
    const int gap = AttendanceHistoryCard::kGap;
    // The 4 pixels are slack that keeps rounding from pushing the last card of a row onto the next
    // one, and 60 is the narrowest cell allowed.
    const int cell = std::max(60, (width - gap * columns_ - 4) / columns_);
    const QSize grid(cell + gap, int(cell / AttendanceHistoryCard::kAspect) + gap);
    // Setting a grid size makes the view lay out its items again, so an unchanged size is skipped;
    // this method runs on every resize of the panel and of the list.
    if (view->gridSize() != grid) view->setGridSize(grid);
}
