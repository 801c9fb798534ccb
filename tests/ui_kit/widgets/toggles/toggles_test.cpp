/*
 * Clicks, grabs and queries the toggle widgets to check which taps reach the callback, how
 * segments look, and how the theme and locale toggles stay in step with the window's scope. The
 * tap test builds a widget from a table row and collects what its callback receives. Other tests
 * read selection, corners and colours from the widget itself, and one scans grabbed pixels. Tests
 * that use a ThemedWindow let the event loop run after showing it and after each change, before
 * they read the toggles again.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "support/await.h"
#include "support/themed_window.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "ui_kit/widgets/chips/vanto_badge.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/toggles/app_locale_toggle.h"
#include "ui_kit/widgets/toggles/app_pill_toggle.h"
#include "ui_kit/widgets/toggles/app_segmented_icon_toggle.h"
#include "ui_kit/widgets/toggles/app_segmented_text_toggle.h"
#include "ui_kit/widgets/toggles/app_theme_toggle.h"

namespace {

// pillWithoutMatch builds the same widget as pill. The two differ only in the table row, whose
// selected value "z" equals none of the segments.
enum class Kind { pill, segmentedText, segmentedIcon, pillWithoutMatch };

// A toggle of three segments "a", "b", "c" with `selected` chosen; tapping segment `tapped`.
struct TapCase {
    const char* name;
    Kind kind;
    QString selected;
    int tapped;
    // Values the callback must receive, in order. An empty list means the tap must not call it at
    // all.
    QStringList reports;
};

class ToggleTapsTest : public ::testing::TestWithParam<TapCase> {};

TEST_P(ToggleTapsTest, ReportOrIgnoreTheTappedSegment) {
    const TapCase& c = GetParam();
    // Declared before the toggle, because the callbacks hold it by reference and so it has to
    // outlive the widget.
    QStringList reports;
    const QStringList values{"a", "b", "c"};
    std::unique_ptr<QWidget> toggle;
    // Maps a segment index to the widget to click and a point in that widget's own coordinates.
    // Text segments are separate widgets, so the click goes to the segment. Pill and icon segments
    // are rectangles within the toggle, so the click goes to the toggle itself.
    std::function<std::pair<QWidget*, QPoint>(int)> centre;
    switch (c.kind) {
        case Kind::pill:
        case Kind::pillWithoutMatch: {
            QList<AppPillSegment> segments;
            for (const QString& v : values) segments.append({v, v.toUpper(), {}});
            auto* t = new AppPillToggle(segments, c.selected, [&](const QVariant& v) { reports << v.toString(); }, {});
            centre = [t](int i) { return std::pair<QWidget*, QPoint>(t, t->segmentRect(i).center()); };
            toggle.reset(t);
            break;
        }
        case Kind::segmentedText: {
            QList<SegmentedTextItem> items;
            for (const QString& v : values) items.append({.value = v, .label = v.toUpper()});
            auto* t = new AppSegmentedTextToggle(items, c.selected, [&](const QString& v) { reports << v; });
            centre = [t](int i) { return std::pair<QWidget*, QPoint>(t->segment(i), t->segment(i)->rect().center()); };
            toggle.reset(t);
            break;
        }
        case Kind::segmentedIcon: {
            QList<SegmentedIconItem> items;
            for (const QString& v : values) items.append({.value = v, .icon = QStringLiteral("menu-2")});
            auto* t = new AppSegmentedIconToggle(items, c.selected, [&](const QVariant& v) { reports << v.toString(); }, {});
            centre = [t](int i) { return std::pair<QWidget*, QPoint>(t, t->segmentRect(i).center()); };
            toggle.reset(t);
            break;
        }
    }
    // Sizing, showing and handling events come before centre is called, so the segment rectangles
    // are read from a widget that already has its final layout.
    toggle->adjustSize();
    toggle->show();
    QApplication::processEvents();
    const auto [target, at] = centre(c.tapped);
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
    EXPECT_EQ(reports, c.reports);
}

// Tapping the selected segment separates the widgets: the pill with "b" selected and segment 1
// tapped reports "b" again, while the text and icon toggles report nothing.
INSTANTIATE_TEST_SUITE_P(
    Taps, ToggleTapsTest,
    ::testing::Values(TapCase{"pillOther", Kind::pill, "a", 1, {"b"}},
                      TapCase{"pillSelectedReportsAgain", Kind::pill, "b", 1, {"b"}},
                      TapCase{"pillNoMatchStillReports", Kind::pillWithoutMatch, "z", 2, {"c"}},
                      TapCase{"textOther", Kind::segmentedText, "a", 2, {"c"}},
                      TapCase{"textSelectedDoesNothing", Kind::segmentedText, "a", 0, {}},
                      TapCase{"iconOther", Kind::segmentedIcon, "c", 0, {"a"}},
                      TapCase{"iconSelectedDoesNothing", Kind::segmentedIcon, "c", 2, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppPillToggleTest, SelectionLooksAndCorners) {
    AppPillToggle t({{1, QStringLiteral("One"), {}}, {2, QStringLiteral("Two"), {}}}, 2, {}, {});
    EXPECT_EQ(t.selectedIndex(), 1);
    // QColor keeps 16 bits a channel, so the expected colour is built from fractions. In 8 bits an
    // alpha of 0.18 would be 45.9 and get rounded.
    EXPECT_EQ(t.segmentFill(1), QColor::fromRgbF(0x2A / 255.0, 0x82 / 255.0, 0xD5 / 255.0, 0.18));
    EXPECT_EQ(t.segmentFill(0).alpha(), 0);
    // The pair tells whether a neighbour lies before and after the segment. Of two segments the
    // first gives (false, true) and the second (true, false); a lone segment gives false twice.
    EXPECT_EQ(t.innerCorners(0), std::pair(false, true));
    EXPECT_EQ(t.innerCorners(1), std::pair(true, false));
    AppPillToggle none({{1, QStringLiteral("One"), {}}, {2, QStringLiteral("Two"), {}}}, 7, {}, {});
    EXPECT_EQ(none.selectedIndex(), -1);
    AppPillToggle single({{1, QStringLiteral("Only"), {}}}, 1, {}, {});
    EXPECT_EQ(single.innerCorners(0), std::pair(false, false));
}

// The rows of a segment holding its content colour, as painted: their middle is the segment's.
TEST(AppPillToggleTest, LettersSitInTheMiddleOfTheirSegment) {
    for (const char* language : {"en", "ar"}) {
        ThemedWindow window(GalleryCase{true, language});
        ASSERT_TRUE(window.ready());
        auto* host = new QWidget;
        auto* locale = new AppLocaleToggle(false, host);
        window.scope().setChild(host);
        window.window().show();
        QApplication::processEvents();
        // The grab is in device pixels while segmentRect is in logical ones, hence the scale on
        // each bound below and the division by it afterwards.
        const QImage picture = locale->grab().toImage();
        const double scale = picture.devicePixelRatio();
        for (int i = 0; i < 2; ++i) {
            const QRect r = locale->segmentRect(i);
            const QColor ink = locale->segmentContent(i);
            // First and last device rows holding ink; -1 means none was found yet.
            int top = -1, bottom = -1;
            for (int y = int(r.top() * scale); y <= int(r.bottom() * scale); ++y)
                for (int x = int(r.left() * scale); x <= int(r.right() * scale); ++x) {
                    const QColor c = picture.pixelColor(x, y);
                    // The three channel differences are summed, so a limit of 60 also admits
                    // pixels slightly blended with the background at the edges of a letter.
                    if (std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) + std::abs(c.blue() - ink.blue()) < 60) {
                        if (top < 0) top = y;
                        bottom = y;
                        // Leaves the column loop only: one match is enough for a row, and the scan
                        // goes on to the next.
                        break;
                    }
                }
            // Without ink both rows would stay -1 and the middle below would be meaningless, so
            // the test stops here.
            ASSERT_GE(top, 0) << language << " segment " << i;
            // The bottom row is included, hence the +1: rows 10 to 19 at scale 1 cover 10 to 20,
            // so their middle is 15.
            const double middle = (top + bottom + 1) / 2.0 / scale;
            EXPECT_NEAR(middle, r.top() + r.height() / 2.0, 1.5) << language << " segment " << i;
        }
    }
}

TEST(AppSegmentedTextToggleTest, CountPillOnlyWithACountAndHighlightedWhenSelected) {
    AppSegmentedTextToggle t({{.value = "open", .label = "Open", .count = 3}, {.value = "done", .label = "Done"}},
                             QStringLiteral("open"), {});
    // Asserted rather than expected, because the next line dereferences the badge. A segment
    // without a count has a null one.
    ASSERT_NE(t.badge(0), nullptr);
    EXPECT_EQ(t.badge(0)->text(), QStringLiteral("3"));
    EXPECT_EQ(t.badge(1), nullptr);
    EXPECT_EQ(t.labelColor(0), QColor::fromRgba(0xFF0F172A));
    // The unselected slate (2.6:1 on the track) is darkened in its own hue to read at 3.5:1.
    const QColor unselected = t.labelColor(1);
    EXPECT_GE(WcagContrast::ratio(unselected, ctx::colorScheme(&t).surfaceContainerLowest), 3.5);
    // The hue runs from 0 to 1, so 0.03 allows a drift of about 11 degrees from the original
    // slate.
    EXPECT_NEAR(unselected.hslHueF(), QColor::fromRgba(0xFF94A3B8).hslHueF(), 0.03);
}

TEST(SettingsTogglesTest, ThemeAndLocaleTogglesFollowAndSetTheScope) {
    ThemedWindow window(GalleryCase{false, "ar"});
    ASSERT_TRUE(window.ready());
    auto* host = new QWidget;
    auto* locale = new AppLocaleToggle(false, host);
    auto* theme = new AppThemeToggle(true, host);
    // The host has no layout, so both toggles would sit at its origin. An offset of 50 clears the
    // locale toggle, which is 39 high.
    theme->move(0, 50);
    window.scope().setChild(host);
    window.window().show();
    QApplication::processEvents();
    EXPECT_EQ(locale->value().toString(), QStringLiteral("ar"));
    EXPECT_EQ(locale->height(), 36 + 3);
    // Light, once the window's theme event has been handled.
    EXPECT_TRUE(test_support::waitUntil([&] { return theme->selectedIndex() == 0; }));
    QTest::mouseClick(theme, Qt::LeftButton, {}, theme->segmentRect(1).center());
    // The click must first change the scope; only then are events handled again, so that the
    // toggle can take up the new mode before its index is read.
    ASSERT_TRUE(test_support::waitUntil([&] { return window.scope().isDark(); }));
    EXPECT_EQ(window.scope().theme().mode, ThemeMode::dark);
    QApplication::processEvents();
    EXPECT_EQ(theme->selectedIndex(), 1);
    // "EN" is the second segment in reading order, so the left one in Arabic.
    QTest::mouseClick(locale, Qt::LeftButton, {}, locale->segmentRect(1).center());
    ASSERT_TRUE(test_support::waitUntil([&] { return window.scope().languageCode() == QStringLiteral("en"); }));
    QApplication::processEvents();
    EXPECT_EQ(locale->value().toString(), QStringLiteral("en"));
    // The change now comes from the scope instead of a tap. System mode matches neither the light
    // nor the dark segment, so the index becomes -1.
    window.scope().setThemeMode(ThemeMode::system);
    ASSERT_TRUE(test_support::waitUntil([&] { return window.scope().theme().mode == ThemeMode::system; }));
    QApplication::processEvents();
    EXPECT_EQ(theme->selectedIndex(), -1);
    // Gives events still queued by the last change a chance to run while the window and its
    // toggles exist.
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
}

}  // namespace
