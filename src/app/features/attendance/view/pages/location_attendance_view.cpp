/*
 * Lays the history panel and the active panel out in one row over a shared bloc and clock, with a
 * gap that follows the device width.
 */
#include "features/attendance/view/pages/location_attendance_view.h"

#include <QHBoxLayout>

#include "features/attendance/view/widgets/location/location_attendance_panel.h"
#include "ui_kit/widgets/context_extension.h"

LocationAttendanceView::LocationAttendanceView(AttendanceBloc& bloc, Clock& clock, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("locationAttendanceView"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    history_ = new AttendanceHistoryWidget(bloc, clock, this);
    active_ = new ActiveAttendanceWidget(bloc, clock, this);
    row->addWidget(history_, 7);
    row->addWidget(active_, 3);
}

void LocationAttendanceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Set on resize because the constructor gives no spacing. The cast drops the fraction: a width
    // of 1250 gives 37.5, so 37.
    layout()->setSpacing(int(ctx::deviceSizeWidth(this) * 0.03));
}
