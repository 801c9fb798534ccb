/*
 * Checks the filter button as a user meets it: its word or tooltip, its count pill and its press.
 * A stage builds the button in a themed window, the tests set a count or switch language and
 * theme, and one shared routine compares the whole look with what the count and language call for.
 * Events are processed after such a change and before the look is read, so that geometry and
 * colours have settled.
 */
#include "ui_kit/widgets/buttons/app_filter_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QVBoxLayout>

#include "support/picture_ink.h"
#include "support/themed_window.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"

namespace {

using test_support::strongestInk;

// The button's action captures this stage and counts into presses, so a stage has to stay where it
// was built for as long as its button can be pressed. Both button and presses have their initial
// values before the constructor body runs.
struct FilterStage {
    FilterStage(const GalleryCase& c, AppFilterButton::Form form) : themed(c) {
        auto* host = new QWidget;
        themed.scope().layout()->addWidget(host);
        auto* layout = new QVBoxLayout(host);
        button = new AppFilterButton([this] { ++presses; }, form);
        layout->addWidget(button, 0, Qt::AlignCenter);
        themed.window().resize(400, 200);
        themed.window().show();
        QApplication::processEvents();
    }
    ThemedWindow themed;
    AppFilterButton* button = nullptr;
    int presses = 0;
};

// What each look shows for a count: the word (or, in the icon form, the tooltip) in the language;
// no pill and the neutral text at 0; from 1 the primary text and the pill with the number as a
// left-to-right run over the top-end corner, 6 beyond it, its number readable at 3:1.
void expectLook(FilterStage& stage, bool arabic, int count, const std::string& where) {
    AppFilterButton* b = stage.button;
    const QString word = arabic ? QStringLiteral("تصفية") : QStringLiteral("Filter");
    // The labelled form carries the word as text. The icon form has to leave the text empty and
    // put the word in the tooltip.
    if (b->form() == AppFilterButton::Form::labelled) EXPECT_EQ(b->button()->text(), word) << where;
    else {
        EXPECT_TRUE(b->button()->text().isEmpty()) << where;
        EXPECT_EQ(b->button()->toolTip(), word) << where;
    }
    const ColorScheme& scheme = ctx::colorScheme(b);
    EXPECT_EQ(b->activeCount(), count) << where;
    EXPECT_EQ(b->badgeShown(), count > 0) << where;
    // Compares two truths, so it fails both when a counted button lacks the primary colour and
    // when an uncounted one has it.
    EXPECT_EQ(b->button()->currentStyle().foreground == scheme.primary, count > 0) << where;
    // At 0 there is no pill to measure, and the checks below would read the geometry of something
    // not shown.
    if (count == 0) return;
    EXPECT_EQ(b->badgeText(), QStringLiteral("\u2066") + QString::number(count) + QStringLiteral("\u2069")) << where;
    const QRect pill = b->badgeGeometry();
    const QRect button = b->button()->geometry();
    EXPECT_GE(pill.height(), 18) << where;
    EXPECT_GE(pill.width(), 18) << where;
    // The pill rises 6 above the button: with the button's top at 80, the pill's top is 74.
    EXPECT_EQ(pill.top(), button.top() - 6) << where;
    // The end side is the left in Arabic and the right in English, and the overhang of 6 goes
    // outward in both.
    if (arabic) EXPECT_EQ(pill.left(), button.left() - 6) << where;
    else EXPECT_EQ(pill.right(), button.right() + 6) << where;
    const QImage picture = b->badge()->grab().toImage();
    // Two pixels in from the left at half height lies within the pill but before its number, so
    // this samples the fill.
    const QColor fill = picture.pixelColor(2, picture.height() / 2);
    EXPECT_GE(WcagContrast::ratio(strongestInk(picture, fill), fill), 3.0) << where;
}

TEST(AppFilterButtonTest, EachFormInEachLookCountsTheActiveFiltersAndAPressReachesItsAction) {
    for (AppFilterButton::Form form : {AppFilterButton::Form::labelled, AppFilterButton::Form::iconOnly})
        for (const GalleryCase& c : allGalleryCases()) {
            FilterStage stage(c, form);
            ASSERT_TRUE(stage.themed.ready());
            const std::string where = std::string(form == AppFilterButton::Form::labelled ? "labelled " : "icon ") +
                                      (c.dark ? "dark " : "light ") + c.language;
            // Goes through one digit and two digits and returns to 0, which shows that the pill
            // and the primary colour are taken away again.
            for (int count : {0, 3, 12, 0}) {
                stage.button->setActiveCount(count);
                QApplication::processEvents();
                expectLook(stage, c.arabic(), count, where + " " + std::to_string(count));
            }
            stage.button->press();
            // Exactly one also proves that the four count changes above did not run the action.
            EXPECT_EQ(stage.presses, 1) << where;
        }
}

TEST(AppFilterButtonTest, ALanguageOrThemeSwitchMovesThePillAndTakesTheNewColoursAtOnce) {
    for (const LiveSwitch& s : liveSwitchCases()) {
        FilterStage stage(s.from, AppFilterButton::Form::labelled);
        ASSERT_TRUE(stage.themed.ready());
        // The count is set before the switch and not again after it, so the later look also shows
        // that the count survives.
        stage.button->setActiveCount(2);
        ASSERT_TRUE(stage.themed.switchTo(s.to.language, s.to.dark));
        QApplication::processEvents();
        // Confirms that the theme the button sees has really changed, since the look is compared
        // with whatever scheme the button finds.
        EXPECT_EQ(ctx::colorScheme(stage.button).dark, s.to.dark) << s.describe();
        expectLook(stage, s.to.arabic(), 2, s.describe());
    }
}

}  // namespace
