/*
 * Drives a draggable sheet through its controller, its toggle and real mouse events, and checks
 * its size, its expanded flag and the focus of the field inside it. Sizes are fractions of the
 * height of the layout. The sheet has to be shown before it can move, because the controller is
 * attached only then. Moves by toggle or release are animated, so those tests wait for the
 * animation to end before they read the size.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "support/await.h"
#include "ui_kit/layout/draggable_sheet_layout.h"

namespace {

// The controller is declared before the window, so it is destroyed after it and outlives the
// layout that holds its address. The lambdas capture this, so a Sheet must stay where it was
// built.
struct Sheet {
    Sheet() {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        layout = new DraggableSheetLayout(
            new QWidget,
            [this](QWidget* parent) {
                field = new QLineEdit(parent);
                return field;
            },
            &controller);
        column->addWidget(layout);
        QObject::connect(layout, &DraggableSheetLayout::expandedChanged, [this](bool e) { changes << e; });
    }
    // A height of 1000 makes a thousandth of the sheet's size one pixel. The window is made active
    // because a field in an inactive window does not get the focus.
    void show() {
        window.resize(400, 1000);
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }
    DraggableSheetController controller;
    QWidget window;
    DraggableSheetLayout* layout = nullptr;
    QLineEdit* field = nullptr;
    QList<bool> changes;
};

TEST(DraggableSheetLayoutTest, StartsAt58PercentWhichCountsAsExpanded) {
    Sheet s;
    EXPECT_FALSE(s.layout->isExpanded());
    EXPECT_FALSE(s.controller.isAttached());
    s.show();
    EXPECT_TRUE(s.controller.isAttached());
    EXPECT_DOUBLE_EQ(s.controller.size(), 0.58);
    EXPECT_TRUE(s.layout->isExpanded());
    EXPECT_EQ(s.layout->sheet()->height(), 580);
    // QRect::bottom() is top plus height minus one, so 999 is the last row of the window.
    EXPECT_EQ(s.layout->sheet()->geometry().bottom(), 999);
    EXPECT_EQ(s.changes, QList<bool>{true});
    s.controller.jumpTo(0.5799);
    EXPECT_FALSE(s.layout->isExpanded());
    s.controller.jumpTo(0.2);  // held to its collapsed size
    EXPECT_DOUBLE_EQ(s.controller.size(), 0.57);
}

TEST(DraggableSheetLayoutTest, MovingDownTakesTheFocusAwayMovingUpKeepsIt) {
    Sheet s;
    s.show();
    s.controller.jumpTo(0.9);
    struct Case {
        double to;
        bool keepsFocus;
    };
    // Up; down by half a thousandth; down by more.
    for (const Case c : {Case{0.95, true}, Case{0.9495, true}, Case{0.9, false}}) {
        s.field->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(s.field->hasFocus());
        s.controller.jumpTo(c.to);
        EXPECT_EQ(s.field->hasFocus(), c.keepsFocus) << c.to;
    }
}

TEST(DraggableSheetLayoutTest, ToggleGoesToTheOtherEndAndDoesNothingBeforeLayout) {
    Sheet s;
    s.layout->toggleSheet();
    EXPECT_FALSE(s.controller.isAnimating());
    EXPECT_FALSE(s.layout->isExpanded());
    s.show();
    ASSERT_TRUE(s.layout->isExpanded());
    s.layout->toggleSheet();  // expanded at 0.58: collapse
    ASSERT_TRUE(test_support::waitUntil([&] { return !s.controller.isAnimating(); }));
    EXPECT_DOUBLE_EQ(s.controller.size(), 0.57);
    s.layout->toggleSheet();
    ASSERT_TRUE(test_support::waitUntil([&] { return !s.controller.isAnimating(); }));
    // The toggle opens to the full 0.98, not back to the 0.58 the sheet started with.
    EXPECT_DOUBLE_EQ(s.controller.size(), 0.98);
    EXPECT_TRUE(s.layout->isExpanded());
}

TEST(DraggableSheetLayoutTest, DraggingTheStripMovesTheSheetAndSnapsToTheNearerEnd) {
    Sheet s;
    s.show();
    QWidget* strip = s.layout->tapStrip();
    const QPoint at = strip->rect().center();
    QTest::mousePress(strip, Qt::LeftButton, {}, at);
    // The local point stays the same and only the global one moves up by 300, as for a strip that
    // travels with its sheet. Of a height of 1000 that is 0.30, so 0.58 becomes 0.88.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), strip->mapToGlobal(QPointF(at + QPoint(0, -300))), Qt::LeftButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(strip, &move);
    EXPECT_NEAR(s.controller.size(), 0.88, 0.01);
    // At 0.88 the sheet is 0.10 from the open end and 0.31 from the collapsed one, so it goes on
    // to 0.98.
    QTest::mouseRelease(strip, Qt::LeftButton, {}, at + QPoint(0, -300));
    ASSERT_TRUE(test_support::waitUntil([&] { return !s.controller.isAnimating(); }));
    EXPECT_DOUBLE_EQ(s.controller.size(), 0.98);
}

}  // namespace
