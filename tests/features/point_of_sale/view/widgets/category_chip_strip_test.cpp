/*
 * Checks a strip of painted chips against a row of real push buttons, then through mouse, keyboard
 * and accessibility calls. The look tests build the same chips both ways under one style sheet and
 * compare boxes and pixels. The input tests place the strip in a scroll area between two buttons
 * with StripFixture::build(), which must run before a test touches the strip, and read the indices
 * that the strip's callback adds to taps. Lists of a thousand chips check that painting and
 * measuring start with the chips in view.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "features/point_of_sale/view/widgets/category_chip_strip.h"
#include "support/await.h"

namespace {

using Chip = CategoryChipStrip::Chip;

// The chip looks of the point-of-sale catalog, in two themes' colours.
QString sheet(bool dark) {
    const QString fill = dark ? QStringLiteral("#ffb77c") : QStringLiteral("#7c3aed");
    const QString onFill = dark ? QStringLiteral("#4c2700") : QStringLiteral("#ffffff");
    const QString border = dark ? QStringLiteral("#52443c") : QStringLiteral("#cbc4cf");
    const QString text = dark ? QStringLiteral("#ece0da") : QStringLiteral("#1d1b20");
    // The four colours go in by position: %1 and %2 are the fill and text of a selected chip, %3
    // and %4 the text and border of an unselected one, so the arguments to arg() must keep this
    // order.
    return QStringLiteral("* { background: transparent; } "
                          "QPushButton#categoryChip[selected=\"true\"] { background: %1; color: %2; border: none; "
                          "border-radius: 12px; padding: 0 14px; font-weight: 600; } "
                          "QPushButton#categoryChip[selected=\"false\"] { background: transparent; color: %3; "
                          "border: 1px solid %4; border-radius: 12px; padding: 0 14px; }")
        .arg(fill, onFill, text, border);
}

// The tests address chips by index, so keep the order: index 1 is selected and drawn in a heavier
// weight, index 3 holds an ampersand, index 4 is right-to-left text and index 5 a single letter.
std::vector<Chip> sampleChips() {
    return {{QStringLiteral("All"), false},         {QStringLiteral("Hot drinks"), true}, {QStringLiteral("Ice"), false},
            {QStringLiteral("Fish & Chips"), false}, {QStringLiteral("مخبوزات"), false},  {QStringLiteral("W"), false}};
}

// The row the strip stands in for: one push button a chip, laid out from the start edge, with
// a name's "&" doubled so that the button shows it.
struct ButtonRow {
    QWidget widget;
    std::vector<QPushButton*> buttons;
    ButtonRow(const std::vector<Chip>& chips, const QString& look, Qt::LayoutDirection direction, QSize size) {
        widget.setLayoutDirection(direction);
        widget.setStyleSheet(look);
        auto* row = new QHBoxLayout(&widget);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(CategoryChipStrip::kSpacing);
        for (const Chip& chip : chips) {
            auto* button = new QPushButton(QString(chip.text).replace(QLatin1Char('&'), QStringLiteral("&&")), &widget);
            button->setObjectName(QStringLiteral("categoryChip"));
            button->setFixedHeight(size.height());
            // The style sheet picks its rule from this property when the button is polished, and
            // sizeHint() below polishes it. Set after that, a selected chip would be measured with
            // the lighter font.
            button->setProperty("selected", chip.selected);
            button->setMinimumWidth(std::max(CategoryChipStrip::kMinimumWidth, button->sizeHint().width()));
            row->addWidget(button);
            buttons.push_back(button);
        }
        row->addStretch();
        widget.setFixedSize(size);
    }
};

// Returns the largest difference in one channel of one pixel, not a sum or an average: pixels (10,
// 20, 30) and (13, 20, 25) with equal alpha give 5. The loops run over a's size, so b must be at
// least as large.
int largestChannelGap(const QImage& a, const QImage& b) {
    int gap = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            gap = std::max({gap, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                            std::abs(qAlpha(p) - qAlpha(q))});
        }
    return gap;
}

// The widget drawn over an opaque page of the theme.
QImage onPage(QWidget& widget, bool dark) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(dark ? QColor(0x1c, 0x1d, 0x20) : QColor(0xf7, 0xfa, 0xfc));
    // Without DrawWindowBackground the widget leaves its own background out, so the page colour
    // filled above shows between and through the chips in both images.
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

struct LookCase {
    const char* name;
    Qt::LayoutDirection direction;
    bool dark;
};

class CategoryChipStripLook : public ::testing::TestWithParam<LookCase> {};

// Same boxes and the same pixels as the push buttons, whichever the direction and theme.
TEST_P(CategoryChipStripLook, MatchesARowOfPushButtons) {
    const LookCase c = GetParam();
    const QSize size(640, 40);
    ButtonRow reference(sampleChips(), sheet(c.dark), c.direction, size);
    CategoryChipStrip strip(size.height(), {});
    strip.setLayoutDirection(c.direction);
    strip.setStyleSheet(sheet(c.dark));
    strip.setChips(sampleChips());
    strip.setFixedSize(size);
    reference.widget.show();
    strip.show();
    // Layouts are settled by the event loop, so both widgets are shown and the events run before
    // geometry is read. Reading earlier could compare buttons the layout has not placed yet.
    QCoreApplication::processEvents();
    for (int i = 0; i < strip.count(); ++i)
        EXPECT_EQ(strip.chipRect(i), reference.buttons[std::size_t(i)]->geometry()) << "chip " << i;
    const QImage expected = onPage(reference.widget, c.dark);
    const QImage painted = onPage(strip, c.dark);
    EXPECT_LE(largestChannelGap(expected, painted), 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, CategoryChipStripLook,
                         ::testing::Values(LookCase{"light_ltr", Qt::LeftToRight, false},
                                           LookCase{"light_rtl", Qt::RightToLeft, false},
                                           LookCase{"dark_ltr", Qt::LeftToRight, true},
                                           LookCase{"dark_rtl", Qt::RightToLeft, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The widgets are children of window, so the raw pointers own nothing and stay null until build()
// runs. taps is declared before window and is therefore destroyed after it, so the strip's
// callback does not outlive the vector it writes to.
struct StripFixture : ::testing::Test {
    std::vector<int> taps;
    QWidget window;
    QPushButton* before = nullptr;
    QScrollArea* area = nullptr;
    CategoryChipStrip* strip = nullptr;
    QPushButton* after = nullptr;

    // Tab order: the button before, the strip, the button after (as in the catalog pane, the
    // scroll area holding the strip takes no focus of its own).
    void build(std::vector<Chip> chips, Qt::LayoutDirection direction = Qt::LeftToRight, int width = 640) {
        window.setLayoutDirection(direction);
        auto* row = new QHBoxLayout(&window);
        before = new QPushButton(QStringLiteral("before"), &window);
        area = new QScrollArea(&window);
        area->setFocusPolicy(Qt::NoFocus);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setFixedSize(width, 40);
        strip = new CategoryChipStrip(40, [this](int index) { taps.push_back(index); }, area);
        strip->setStyleSheet(sheet(false));
        strip->setChips(std::move(chips));
        area->setWidget(strip);
        after = new QPushButton(QStringLiteral("after"), &window);
        row->addWidget(before);
        row->addWidget(area, 1);
        row->addWidget(after);
        window.show();
        // Keyboard focus belongs to the active window, so without this hasFocus() and
        // focusWidget() might not follow the keys the tests send.
        QApplication::setActiveWindow(&window);
        QCoreApplication::processEvents();
    }
    QPoint centreOf(int index) const { return strip->chipRect(index).center(); }
};

using CategoryChipStripInput = StripFixture;

// The strip is 40 pixels high, so y = 20 is its middle line; gap lies half a spacing past chip 0
// and pastTheLast 20 pixels after the last chip. A tap needs the left button and the same chip
// under both events, so pressing chip 1 and releasing on chip 3 leaves taps empty.
TEST_F(CategoryChipStripInput, APressAndAReleaseOnTheSameChipTapIt) {
    build(sampleChips());
    const QPoint gap(strip->chipRect(0).right() + CategoryChipStrip::kSpacing / 2, 20);
    const QPoint pastTheLast(strip->chipRect(strip->count() - 1).right() + 20, 20);
    struct Case {
        const char* name;
        Qt::MouseButton button;
        QPoint press;
        QPoint release;
        std::vector<int> tapped;
    };
    const std::vector<Case> cases = {
        {"on a chip", Qt::LeftButton, centreOf(2), centreOf(2), {2}},
        {"on its edge", Qt::LeftButton, strip->chipRect(1).topLeft(), strip->chipRect(1).bottomRight(), {1}},
        {"released on another chip", Qt::LeftButton, centreOf(1), centreOf(3), {}},
        {"between two chips", Qt::LeftButton, gap, gap, {}},
        {"after the last chip", Qt::LeftButton, pastTheLast, pastTheLast, {}},
        {"with the right button", Qt::RightButton, centreOf(1), centreOf(1), {}},
    };
    for (const Case& c : cases) {
        taps.clear();
        QTest::mousePress(strip, c.button, {}, c.press);
        QTest::mouseRelease(strip, c.button, {}, c.release);
        EXPECT_EQ(taps, c.tapped) << c.name;
    }
    EXPECT_EQ(strip->chipAt(gap), -1);
    EXPECT_EQ(strip->chipAt(centreOf(4)), 4);
}

TEST_F(CategoryChipStripInput, ChipsStartAtTheReadingEdge) {
    build(sampleChips(), Qt::RightToLeft);
    // QRect::right() is left + width - 1, so a chip flush with the right edge of a 640 pixel strip
    // ends at 639.
    EXPECT_EQ(strip->chipRect(0).right(), strip->width() - 1);
    EXPECT_LT(strip->chipRect(1).right(), strip->chipRect(0).left());
    QTest::mouseClick(strip, Qt::LeftButton, {}, centreOf(1));
    EXPECT_EQ(taps, std::vector<int>{1});
}

struct KeyCase {
    const char* name;
    Qt::LayoutDirection direction;
    std::vector<Qt::Key> keys;  // after Tab from the button before the strip
    int current;                // -1: the focus left the strip
    std::vector<int> tapped;
};

class CategoryChipStripKeys : public StripFixture, public ::testing::WithParamInterface<KeyCase> {};

// Enters by Tab because the way focus arrives decides the current chip: Tab starts at chip 0,
// Backtab at the last one. Each key goes to the widget that has the focus at that moment, which
// may no longer be the strip.
TEST_P(CategoryChipStripKeys, TheKeyboardWalksAndTapsTheChips) {
    const KeyCase c = GetParam();
    build(sampleChips(), c.direction);
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(strip->hasFocus());
    EXPECT_EQ(strip->currentChip(), 0);
    for (Qt::Key key : c.keys) QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(strip->currentChip(), c.current);
    EXPECT_EQ(taps, c.tapped);
    if (c.current < 0) {
        EXPECT_TRUE(after->hasFocus());
    }
}

// With six chips, right_goes_on moves from 0 to 1, 2 and back to 1 before Space taps it, and
// end_and_home jumps to 5, returns to 0 and steps down to 1 without a tap. Steps before chip 0 do
// not wrap round, while Tab on the last chip hands the focus to the next button.
INSTANTIATE_TEST_SUITE_P(
    Cases, CategoryChipStripKeys,
    ::testing::Values(KeyCase{"space_taps_the_first", Qt::LeftToRight, {Qt::Key_Space}, 0, {0}},
                      KeyCase{"tab_walks_the_chips", Qt::LeftToRight, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, 2, {2}},
                      KeyCase{"right_goes_on", Qt::LeftToRight, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Space}, 1, {1}},
                      KeyCase{"left_goes_on_in_arabic", Qt::RightToLeft, {Qt::Key_Left, Qt::Key_Left, Qt::Key_Enter}, 2, {2}},
                      KeyCase{"end_and_home", Qt::LeftToRight, {Qt::Key_End, Qt::Key_Home, Qt::Key_Down}, 1, {}},
                      KeyCase{"no_step_before_the_first", Qt::LeftToRight, {Qt::Key_Left, Qt::Key_Up}, 0, {}},
                      KeyCase{"tab_after_the_last_leaves", Qt::LeftToRight, {Qt::Key_End, Qt::Key_Tab}, -1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CategoryChipStripInput, BacktabEntersAtTheLastChip) {
    build(sampleChips());
    after->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(after, Qt::Key_Backtab);
    ASSERT_TRUE(strip->hasFocus());
    EXPECT_EQ(strip->currentChip(), strip->count() - 1);
}

TEST_F(CategoryChipStripInput, AThousandChipsPaintOnlyThoseInViewAndScrollToTheFocusedOne) {
    std::vector<Chip> chips;
    chips.push_back({QStringLiteral("All"), true});
    for (int i = 1; i < 1000; ++i) chips.push_back({QStringLiteral("Category %1").arg(i), false});
    build(chips, Qt::LeftToRight, 400);
    EXPECT_TRUE(strip->findChildren<QWidget*>().size() <= 2);  // the two looks, hidden
    EXPECT_GT(strip->width(), 50'000);
    strip->repaint();
    EXPECT_GT(strip->paintedLast(), 0);
    EXPECT_LT(strip->paintedLast(), 10);
    strip->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(strip, Qt::Key_End);
    // The strip is a child of the viewport, so adding its position turns strip coordinates into
    // viewport ones. Scrolled by 1000, the strip sits at x = -1000 and a chip at 1100 lands at
    // 100.
    const QRect last = strip->chipRect(999).translated(strip->pos());
    EXPECT_TRUE(area->viewport()->rect().contains(last)) << area->horizontalScrollBar()->value();
    QTest::keyClick(strip, Qt::Key_Return);
    EXPECT_EQ(taps, std::vector<int>{999});
}

// Makes "All" plus 999 numbered names, with chip 7 selected so that one box in the heavier font is
// among them. name has to hold %1, which the index replaces.
std::vector<Chip> thousandChips(const QString& name) {
    std::vector<Chip> chips{{QStringLiteral("All"), false}};
    for (int i = 1; i < 1000; ++i) chips.push_back({name.arg(i), i == 7});
    return chips;
}

class CategoryChipStripLong : public StripFixture, public ::testing::WithParamInterface<Qt::LayoutDirection> {};

// In a scroll area the chips in view are measured at once and the rest in later turns, each with
// the box the strip would give it had it measured all at once; the strip then takes its full width.
TEST_P(CategoryChipStripLong, ChipsPastTheViewAreMeasuredInLaterTurnsWithTheSameBoxes) {
    build(sampleChips(), GetParam(), 400);
    const std::vector<Chip> chips = thousandChips(QStringLiteral("Category %1"));
    // The yardstick, outside a scroll area and sized to its own hint. It needs the same height,
    // direction and style sheet as the strip under test, or the widths would differ for other
    // reasons.
    CategoryChipStrip whole(40, {});
    whole.setLayoutDirection(GetParam());
    whole.setStyleSheet(sheet(false));
    whole.setChips(chips);
    whole.resize(whole.sizeHint());
    strip->setChips(chips);
    strip->repaint();
    EXPECT_GT(strip->measuredCount(), 0);
    EXPECT_LT(strip->measuredCount(), 100);
    // Only the width is compared here: right to left, a chip's x counts from the strip's right
    // end, which still moves while chips are unmeasured. Asking for chip 500 measures 0 to 500,
    // hence at least 501.
    EXPECT_EQ(strip->chipRect(500).width(), whole.chipRect(500).width());  // a box asked for is measured then
    EXPECT_GE(strip->measuredCount(), 501);
    // Both conditions are needed, because the last chip may be measured before the strip takes its
    // full width, and the positions compared below depend on that width.
    ASSERT_TRUE(test_support::waitUntil([&] { return strip->measuredCount() == 1000 && strip->width() == whole.width(); }))
        << strip->measuredCount() << " " << strip->width() << " " << whole.width();
    for (int i : {0, 1, 7, 99, 100, 501, 998, 999}) EXPECT_EQ(strip->chipRect(i), whole.chipRect(i)) << "chip " << i;
    // The first chips stand at the reading edge of the view all along.
    const QRect first = strip->chipRect(0).translated(strip->pos());
    EXPECT_TRUE(area->viewport()->rect().contains(first)) << first.x();
}

// A key that goes to the last chip before the rest are measured still brings it into view, in
// either direction, and the walk back to the first chips follows.
TEST_P(CategoryChipStripLong, TheLastChipComesIntoViewBeforeTheRestAreMeasured) {
    build(sampleChips(), GetParam(), 400);
    strip->setChips(thousandChips(QStringLiteral("Category %1")));
    strip->setFocus(Qt::OtherFocusReason);
    // Sent before the test runs the event loop, so the strip must scroll to a chip that the later
    // turns have not reached.
    QTest::keyClick(strip, Qt::Key_End);
    EXPECT_EQ(strip->currentChip(), 999);
    const QRect last = strip->chipRect(999).translated(strip->pos());
    EXPECT_TRUE(area->viewport()->rect().contains(last)) << last.x() << " " << area->horizontalScrollBar()->value();
    QTest::keyClick(strip, Qt::Key_Home);
    EXPECT_TRUE(area->viewport()->rect().contains(strip->chipRect(0).translated(strip->pos())));
    for (int i = 0; i < 6; ++i) QTest::keyClick(strip, Qt::Key_Tab);
    EXPECT_EQ(strip->currentChip(), 6);
    EXPECT_TRUE(area->viewport()->rect().contains(strip->chipRect(6).translated(strip->pos())));
}

INSTANTIATE_TEST_SUITE_P(Directions, CategoryChipStripLong, ::testing::Values(Qt::LeftToRight, Qt::RightToLeft),
                         [](const auto& info) { return std::string(info.param == Qt::LeftToRight ? "ltr" : "rtl"); });

// Assistive technology sees each chip as a button it can read and press.
TEST_F(CategoryChipStripInput, EachChipIsAButtonForAssistiveTechnology) {
    build(sampleChips());
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(strip);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->childCount(), strip->count());
    for (int i = 0; i < strip->count(); ++i) {
        QAccessibleInterface* chip = row->child(i);
        ASSERT_NE(chip, nullptr) << i;
        EXPECT_EQ(chip->role(), QAccessible::Button) << i;
        EXPECT_EQ(chip->text(QAccessible::Name), strip->chip(i).text) << i;
        EXPECT_EQ(bool(chip->state().checked), strip->chip(i).selected) << i;
        // Accessible rectangles are in screen coordinates, so the chip's centre is mapped from the
        // strip before comparing.
        EXPECT_EQ(chip->rect().center(), strip->mapToGlobal(centreOf(i))) << i;
        EXPECT_EQ(row->indexOfChild(chip), i);
        EXPECT_EQ(row->child(i), chip);  // made once
    }
    EXPECT_EQ(row->childAt(strip->mapToGlobal(centreOf(3)).x(), strip->mapToGlobal(centreOf(3)).y()), row->child(3));
    QAccessibleActionInterface* press = row->child(2)->actionInterface();
    ASSERT_NE(press, nullptr);
    press->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(taps, std::vector<int>{2});
}

}  // namespace
