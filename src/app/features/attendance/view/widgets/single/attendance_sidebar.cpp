/*
 * Lays out one scrolling column of attendance blocks and keeps its list of colleagues in step with
 * the bloc. The constructor builds the widgets, wires the paging and asks for the first page when
 * the session allows it. A state change then goes to the toast and to renderColleagues(), which
 * shows either the placeholder or the section and queues checkFits(). That check, like scrolling,
 * can make the paging controller ask the bloc for more, and the answer comes back as another state
 * change. Month histories take a separate path through setHistories() and leave the list alone.
 */
#include "features/attendance/view/widgets/single/attendance_sidebar.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "features/attendance/view/state/attendance_bloc.h"
#include "features/attendance/view/widgets/attendance_qr_card.h"
#include "features/attendance/view/widgets/location/attendance_records_model.h"
#include "features/attendance/view/widgets/single/colleague_row.h"
#include "features/attendance/view/widgets/single/employee_text.h"
#include "features/attendance/view/widgets/single/live_shift_block.h"
#include "features/attendance/view/widgets/single/monthly_summary_block.h"
#include "ui_kit/widgets/app_pagination_scroll_controller.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/holder_layout.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// The colleagues' list: as tall as its rows, never scrolling itself.
class FittedList final : public QListView {
public:
    using QListView::QListView;
    // Three rows give 3 * 78 = 234 pixels, and no model gives 0. The product fits only while
    // ColleagueRow::sizeHint() returns the same kHeight.
    QSize sizeHint() const override {
        return QSize(QListView::sizeHint().width(), model() ? model()->rowCount() * ColleagueRow::kHeight : 0);
    }
    // The minimum equals the hint, so the layout cannot squeeze the list below its rows. With its
    // own scroll bars off, squeezed rows would be out of sight.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

class Divider final : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), ctx::colorScheme(this).outlineVariant);
    }
};

// Four rounded boxes 50 high under the shimmer.
QWidget* colleaguesPlaceholder() {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(12, 4, 12, 4);
    column->setSpacing(8);
    for (int i = 0; i < 4; ++i) column->addWidget(AppSkeleton::box(8, std::nullopt, 50));
    return AppSkeleton::wrap(holder);
}

}  // namespace

// The bloc and the clock are held by reference, so both must outlive the sidebar. The heading and
// empty texts stay blank here, because retranslate() fills them.
AttendanceSidebar::AttendanceSidebar(AttendanceBloc& bloc, std::shared_ptr<AttendanceQrTokenService> tokens,
                                     Clock& clock, QWidget* parent)
    : QWidget(parent), bloc_(bloc) {
    setObjectName(QStringLiteral("attendanceSidebar"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    scroll_ = seeThroughScrollArea(content, this);
    scroll_->setObjectName(QStringLiteral("attendanceSidebarScroll"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(14);
    qr_ = new AttendanceQrCard(std::move(tokens), clock, content);
    column->addWidget(qr_);
    live_ = new LiveShiftBlock(clock, content);
    column->addWidget(live_);
    summary_ = new MonthlySummaryBlock(content);
    column->addWidget(summary_);
    column->addWidget(new Divider(content));

    // Made without a parent: adding it to the column further down gives its pages their parent
    // widget.
    colleaguesStack_ = new QStackedLayout;
    section_ = new QWidget(content);
    auto* sec = new QVBoxLayout(section_);
    sec->setContentsMargins(0, 0, 0, 0);
    sec->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(12, 0, 12, 0);
    heading_ = employee_text::text(TextRole::labelMedium, section_, 700);
    heading_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    activeCount_ = employee_text::text(TextRole::labelMedium, section_, 700);
    activeCount_->setObjectName(QStringLiteral("colleaguesActiveCount"));
    activeCount_->setColor([](const QWidget* w) { return ctx::colorScheme(w).primary; });
    head->addWidget(heading_, 1);
    head->addWidget(activeCount_);
    sec->addLayout(head);
    empty_ = employee_text::text(TextRole::bodySmall, section_);
    empty_->setObjectName(QStringLiteral("colleaguesEmpty"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    sec->addWidget(empty_);
    list_ = new FittedList(section_);
    list_->setObjectName(QStringLiteral("colleaguesList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    // Sound because the delegate returns one height for every index. Rows of different heights
    // would break this promise to QListView.
    list_->setUniformItemSizes(true);
    list_->setStyleSheet(QStringLiteral("QListView{background:transparent;}"));
    list_->viewport()->setAutoFillBackground(false);
    model_ = new AttendanceRecordsModel(list_);
    list_->setModel(model_);
    list_->setItemDelegate(new ColleagueRow(list_));
    sec->addWidget(list_);
    placeholder_ = colleaguesPlaceholder();
    // QStackedLayout makes its first page the current one, so the placeholder goes in first and
    // shows until renderColleagues() decides otherwise.
    colleaguesStack_->addWidget(placeholder_);
    colleaguesStack_->addWidget(section_);
    column->addLayout(colleaguesStack_);
    column->addStretch();
    outer->addWidget(scroll_);

    // Read once: the paging callback and asksColleagues_ both keep this answer, so a later change
    // of the session does not alter a sidebar already made.
    const bool asks = asksColleagues(this);
    paging_ = new AppPaginationScrollController(
        [this, asks] {
            // Scrolling must respect the same condition as the first request, or an unbound device
            // would send the request on reaching the trigger.
            if (asks) bloc_.add(AttendanceGetActive{});
        },
        {.triggerFraction = 0.8, .minMovement = std::nullopt, .delay = std::chrono::milliseconds(500), .clock = &clock},
        this);
    paging_->attach(scroll_);
    // With this as the context object, Qt drops the connection when the sidebar is destroyed, so
    // the lambda cannot run on a dead widget.
    connect(&bloc_, &BlocBase::stateChanged, this, [this] {
        toast_.follow(bloc_.state().activeState, this);
        renderColleagues();
    });
    ThemeFollower::install(this, [this] { retranslate(); });
    // Must be set before the renderColleagues() call below, which reads it to choose between the
    // empty section and the placeholder.
    asksColleagues_ = asks;
    // A request is drawn when its state change arrives. Without a request there may be no such
    // change, so the section is rendered directly.
    if (asks) bloc_.add(AttendanceGetActive{});
    else renderColleagues();
}

// A missing scope or a missing snapshot counts as yes. Only a snapshot that reports no bound
// device gives no.
bool AttendanceSidebar::asksColleagues(const QWidget* context) {
    const AppSessionScope* scope = AppSessionScope::maybeOf(context);
    const AppSessionSnapshotPtr snapshot = scope ? scope->snapshot() : nullptr;
    return !snapshot || snapshot->isDeviceBound();
}

AttendanceSidebar::~AttendanceSidebar() = default;

void AttendanceSidebar::setHistories(std::optional<EmpAttendanceHist> currentMonth, const EmpAttendanceHist& shown,
                                     int shownMonth) {
    // The copy for the QR card comes before the move on the next line. In the other order the card
    // would get a moved-from history.
    qr_->setHistory(currentMonth);
    live_->setHistory(std::move(currentMonth));
    summary_->setHistory(shown, shownMonth);
}

bool AttendanceSidebar::showsColleaguesPlaceholder() const { return colleaguesStack_->currentWidget() == placeholder_; }
QString AttendanceSidebar::activeCountText() const { return activeCount_->text(); }

void AttendanceSidebar::retranslate() {
    heading_->setText(ctx::tr2(this, QStringLiteral("AT LOCATION NOW"), QStringLiteral("في الموقع الآن")));
    empty_->setText(ctx::tr2(this, QStringLiteral("No Active Attendees"), QStringLiteral("لا يوجد حضور نشط")));
    // The active count joins a number to a translated word, so it has to be composed again with
    // the new language.
    renderColleagues();
}

// Picks the records by case: none when this device does not ask, the loaded history when there is
// one, and otherwise the list the bloc still holds, so rows stay visible while the state is not a
// loaded one.
void AttendanceSidebar::renderColleagues() {
    const AttendanceState& part = bloc_.state().activeState;
    QList<AttendanceRecordEntity> records;
    if (!asksColleagues_) {
        // No location to list: the section says no one is active.
    } else if (const AttendanceLoaded* loaded = loadedOf(part)) {
        records = loaded->history.value_or(QList<AttendanceRecordEntity>{});
        // Puts open records first and keeps the order inside both groups: ended, open A, ended,
        // open B becomes open A, open B, then the two ended ones. It works on a copy, so the
        // bloc's state keeps its order.
        std::stable_partition(records.begin(), records.end(), [](const AttendanceRecordEntity& r) { return !r.end; });
    } else {
        records = bloc_.activeList();
        if (records.isEmpty()) {
            // The early return leaves the model and the count as they were, so activeCountText()
            // can still give the earlier text while the placeholder shows.
            colleaguesStack_->setCurrentWidget(placeholder_);
            return;
        }
    }
    colleaguesStack_->setCurrentWidget(section_);
    const auto active = std::count_if(records.cbegin(), records.cend(), [](const AttendanceRecordEntity& r) { return !r.end; });
    activeCount_->setText(bidi::ltr(QString::number(active)) +
                          ctx::tr2(this, QStringLiteral(" active"), QStringLiteral(" نشط")));
    model_->setRecords(records, false);
    empty_->setVisible(records.isEmpty());
    list_->setVisible(!records.isEmpty());
    // The list's height hint follows its row count, and the layout reads it again only when told
    // that it changed.
    list_->updateGeometry();
    // Queued so that the layout can take in the new rows first. Limited to a loaded state, so a
    // failed or pending page does not lead straight to another request.
    if (loadedOf(part)) QMetaObject::invokeMethod(this, [this] { checkFits(); }, Qt::QueuedConnection);
}

void AttendanceSidebar::checkFits() {
    // The state is read afresh, since it may have moved on between the queuing and this call.
    const AttendanceLoaded* loaded = loadedOf(bloc_.state().activeState);
    if (!loaded || !isVisible()) return;
    // An unset hasReachedMax counts as false, so another page is taken to exist until the state
    // says otherwise.
    paging_->askIfUnscrollable(!loaded->hasReachedMax.value_or(false));
}
