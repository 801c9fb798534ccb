/*
 * Drives a pull-to-refresh helper on a list with synthetic wheel and mouse events and counts its
 * callbacks. One count runs through the whole test: wheel pulls at the top, a mouse drag, then
 * wheel turns at the bottom, so an expected total builds on the one before it.
 */
#include "ui_kit/widgets/feedback/app_pull_to_refresh.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

void wheel(QWidget* viewport, int dy) {
    const QPointF at(20, 20);
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(viewport, &event);
}

TEST(AppPullToRefreshTest, PullingPastTheTopAsksOncePerPull) {
    QListWidget list;
    for (int i = 0; i < 100; ++i) list.addItem(QStringLiteral("Row %1").arg(i));
    list.resize(200, 200);
    list.show();
    QCoreApplication::processEvents();
    int refreshes = 0;
    new AppPullToRefresh(&list, [&] { ++refreshes; });

    // By the measure of 40 a notch, the second turn reaches 80 and asks, while the third only
    // lengthens a pull that has already asked.
    wheel(list.viewport(), 120);  // at the top: a pull of 40
    EXPECT_EQ(refreshes, 0);
    wheel(list.viewport(), 120);
    EXPECT_EQ(refreshes, 1);
    wheel(list.viewport(), 120);  // the same pull
    EXPECT_EQ(refreshes, 1);

    // A drag down from the top.
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, QPoint(50, 10));
    // For a move, the held button goes in the buttons argument. The drag covers 90 pixels, from y
    // 10 to y 100.
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 100), list.viewport()->mapToGlobal(QPointF(50, 100)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, QPoint(50, 100));
    EXPECT_EQ(refreshes, 2);

    // Away from the top the wheel scrolls and asks nothing.
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    wheel(list.viewport(), -120);
    wheel(list.viewport(), 120);
    wheel(list.viewport(), 120);
    EXPECT_EQ(refreshes, 2);
}

}  // namespace
