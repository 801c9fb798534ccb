#include "features/attendance/view/pages/location_attendance_view.h"

#include <QHBoxLayout>
#include <QListView>
#include <QScrollBar>
#include <QVBoxLayout>

#include "features/attendance/view/pages/attendance_records_model.h"
#include "features/attendance/view/state/attendance_bloc.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

QListView* listView(const QString& name, QAbstractItemModel* model, QWidget* parent) {
    auto* list = new QListView(parent);
    list->setObjectName(name);
    list->setModel(model);
    list->setItemDelegate(new AttendanceRecordDelegate(list));
    list->setFrameShape(QFrame::NoFrame);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setUniformItemSizes(true);
    list->viewport()->setAutoFillBackground(false);
    return list;
}

}  // namespace

LocationAttendanceView::LocationAttendanceView(AttendanceBloc& bloc, QWidget* parent) : QWidget(parent), bloc_(bloc) {
    setObjectName(QStringLiteral("locationAttendanceView"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 16);
    row->setSpacing(16);
    activeModel_ = new AttendanceRecordsModel(this);
    historyModel_ = new AttendanceRecordsModel(this);
    auto panel = [this, row](KitText*& title, KitText*& empty, QListView*& list, AttendanceRecordsModel* model,
                             const QString& name, int stretch) {
        auto* column = new QVBoxLayout;
        column->setSpacing(8);
        title = new KitText(QString(), TextRole::titleMedium, this);
        title->setWeight(700);
        empty = new KitText(QString(), TextRole::bodyMedium, this);
        empty->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        empty->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
        list = listView(name, model, this);
        column->addWidget(title);
        column->addWidget(empty);
        column->addWidget(list, 1);
        row->addLayout(column, stretch);
    };
    panel(activeTitle_, activeEmpty_, activeList_, activeModel_, QStringLiteral("activeAttendanceList"), 3);
    panel(historyTitle_, historyEmpty_, historyList_, historyModel_, QStringLiteral("attendanceHistoryList"), 7);
    connect(activeList_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const QScrollBar* bar = activeList_->verticalScrollBar();
        if (!bloc_.activeReachedMax() && value >= bar->maximum() * 0.8) bloc_.add(AttendanceGetActive{});
    });
    connect(historyList_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const QScrollBar* bar = historyList_->verticalScrollBar();
        if (!bloc_.historyReachedMax() && value >= bar->maximum() * 0.85) bloc_.add(AttendanceGetHistory{});
    });
    connect(&bloc_, &BlocBase::stateChanged, this, [this] { render(); });
    ThemeFollower::install(this, [this] { retranslate(); });
    render();
}

void LocationAttendanceView::retranslate() {
    activeTitle_->setText(ctx::tr2(this, QStringLiteral("Active Attendees"), QStringLiteral("الحضور النشط")));
    historyTitle_->setText(ctx::tr2(this, QStringLiteral("Attendance History"), QStringLiteral("سجل الحضور")));
    activeEmpty_->setText(ctx::tr2(this, QStringLiteral("No Active Attendees"), QStringLiteral("لا يوجد حضور نشط")));
    historyEmpty_->setText(ctx::tr2(this, QStringLiteral("No Attendance History"), QStringLiteral("لا يوجد سجل حضور")));
}

void LocationAttendanceView::render() {
    const FeatureState& s = bloc_.state();
    activeModel_->setRecords(bloc_.activeList());
    historyModel_->setRecords(bloc_.historyList());
    activeEmpty_->setVisible(loadedOf(s.activeState) && bloc_.activeList().isEmpty());
    historyEmpty_->setVisible(loadedOf(s.historyState) && bloc_.historyList().isEmpty());
    if (loadedOf(s.activeState)) askMoreIfNeeded(activeList_, bloc_.activeReachedMax(), true);
    if (loadedOf(s.historyState)) askMoreIfNeeded(historyList_, bloc_.historyReachedMax(), false);
}

void LocationAttendanceView::askMoreIfNeeded(QListView* list, bool reachedMax, bool active) {
    if (reachedMax || list->model()->rowCount() == 0) return;
    list->doItemsLayout();
    if (list->verticalScrollBar()->maximum() > 0 || !list->isVisible()) return;
    if (active) bloc_.add(AttendanceGetActive{});
    else bloc_.add(AttendanceGetHistory{});
}
