/*
 * Covers the kit's display, card, chip, button and input widgets through what they report and what
 * they paint. A widget that needs a layout, a window width or real clicks goes into a Host, which
 * shows a window and processes events; the others are built alone and queried at once. Where text
 * or ink has to stand in the right place, the widget is rendered into an image or into a
 * PaintedTexts device and the result is searched. Expected colours come largely from scheme(), the
 * colour scheme for a null context.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include "ui_kit/theme/wcag_contrast.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_copyable_text.h"
#include "ui_kit/widgets/buttons/biometric_button.h"
#include "ui_kit/widgets/cards/app_divider.h"
#include "ui_kit/widgets/cards/app_grid.h"
#include "ui_kit/widgets/cards/app_section_card.h"
#include "ui_kit/widgets/cards/app_selectable_card.h"
#include "ui_kit/widgets/cards/app_surface_card.h"
#include "ui_kit/widgets/cards/app_two_tone_heading.h"
#include "ui_kit/widgets/cards/neumorphic_container.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/chips/vanto_badge.h"
#include "ui_kit/widgets/display/app_gradient_background.h"
#include "ui_kit/widgets/display/app_stepper.h"
#include "ui_kit/widgets/display/gradient_progress_bar.h"
#include "ui_kit/widgets/display/image_thumb.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/qr_scan_overlay.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/display/tenant_logo.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/inputs/field_title.h"
#include "ui_kit/widgets/inputs/otp_box.h"
#include "ui_kit/widgets/inputs/range_pill.h"
#include "ui_kit/widgets/inputs/step_button.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/painters/decorative_backgrounds.h"
#include "support/children_of_type.h"
#include "support/painted_texts.h"
#include "support/picture_ink.h"
#include "support/themed_window.h"

using test_support::childrenOf;

namespace {
const ColorScheme& scheme() { return ctx::colorScheme(nullptr); }

// A shown window of a given width holding one widget.
struct Host {
    // The layout makes the child part of the window, which deletes it with the Host, so the child
    // has to come from new. The stretch takes the spare height and leaves the child at the top.
    // When the constructor returns, the child has its final geometry and can be clicked or
    // measured.
    explicit Host(QWidget* child, int width = 1200, int height = 700) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(child);
        layout->addStretch();
        window.resize(width, height);
        window.show();
        QApplication::processEvents();
    }
    QWidget window;
};

std::vector<AppStepItem> fourSteps() {
    return {{QStringLiteral("user"), QStringLiteral("Account"), QStringLiteral("Step 1")},
            {QStringLiteral("building-store"), QStringLiteral("Store"), QStringLiteral("Step 2")},
            {QStringLiteral("settings"), QStringLiteral("Device"), QStringLiteral("Step 3")},
            {QStringLiteral("check"), QStringLiteral("Done"), QStringLiteral("Step 4")}};
}

TEST(AppStepperTest, FourStepsAtIndexTwoDrawSolidSolidDashed) {
    for (const Qt::Orientation axis : {Qt::Horizontal, Qt::Vertical}) {
        auto* stepper = new AppStepper(fourSteps(), 2, axis);
        Host host(stepper);
        EXPECT_EQ(stepper->stateOf(0), StepState::done);
        EXPECT_EQ(stepper->stateOf(1), StepState::done);
        EXPECT_EQ(stepper->stateOf(2), StepState::active);
        EXPECT_EQ(stepper->stateOf(3), StepState::pending);
        const auto connectors = stepper->connectors();
        ASSERT_EQ(connectors.size(), 3u);
        // Connector i joins step i to step i + 1 and is solid once step i is done. At index 2,
        // steps 0 and 1 are done, so the first two are solid and only the one from the active step
        // to the pending one is dashed.
        const bool dashed[] = {false, false, true};
        for (size_t i = 0; i < connectors.size(); ++i) {
            const StepLinePainter painter = connectors[i]->currentPainter();
            EXPECT_EQ(painter.dashed, dashed[i]) << i;
            EXPECT_EQ(painter.color, dashed[i] ? scheme().outlineVariant : scheme().primary) << i;
            EXPECT_EQ(painter.axis, axis);
            EXPECT_GT(connectors[i]->width(), 0);
        }
    }
}

TEST(AppStepperTest, AllDoneOrAnIndexPastTheEndMakesEveryConnectorSolid) {
    // Two ways to be finished: the allDone flag while the index is still 0, and an index of 7
    // where the last step is 3.
    for (const auto& [index, allDone] : {std::pair{0, true}, std::pair{7, false}}) {
        AppStepper stepper(fourSteps(), index, Qt::Horizontal, allDone);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(stepper.stateOf(i), StepState::done);
        for (StepConnector* c : stepper.connectors()) EXPECT_FALSE(c->currentPainter().dashed);
    }
    // There is one connector fewer than there are steps, so a single step has none.
    AppStepper single({fourSteps()[0]}, 0, Qt::Vertical);
    EXPECT_TRUE(single.connectors().empty());
}

TEST(AppStepperTest, TheHorizontalStripShowsCaptionsOnly) {
    AppStepper stepper(fourSteps(), 1, Qt::Horizontal);
    // "Store" and "Step 2" belong to the same step, so finding one without the other shows that
    // the title was left out and not the step.
    QStringList texts;
    for (KitText* t : childrenOf<KitText>(&stepper)) texts << t->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Step 2")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Store")));
}

// A dash starts every 8 units and is 4 long. At length 18 the third dash starts at 16 and is cut
// at 18. At length 16 it would start exactly at the end, and is left out instead of being added
// with no length.
TEST(StepLinePainterTest, DashesOfFourEveryEightCutAtTheEnd) {
    using Segments = std::vector<std::pair<double, double>>;
    EXPECT_EQ(StepLinePainter::segments(30, false), (Segments{{0, 30}}));
    EXPECT_EQ(StepLinePainter::segments(18, true), (Segments{{0, 4}, {8, 12}, {16, 18}}));
    EXPECT_EQ(StepLinePainter::segments(16, true), (Segments{{0, 4}, {8, 12}}));
}

TEST(ImageThumbTest, RadiusAndPlaceholderIconFollowTheHeight) {
    struct Case {
        double height, radius, icon;
    };
    // The radius is 0.15 of the height. The icon is half the height, held between 24 and 48: a
    // height of 60 gives 30, 200 gives 48 and not 100, and 20 gives 24 and not 10.
    for (const Case c : {Case{40, 6, 24}, Case{200, 30, 48}, Case{60, 9, 30}, Case{20, 3, 24}}) {
        ImageThumb thumb({}, 7, 40, c.height);
        EXPECT_DOUBLE_EQ(thumb.radius(), c.radius) << c.height;
        EXPECT_DOUBLE_EQ(thumb.placeholderIconSize(), c.icon) << c.height;
        EXPECT_FALSE(thumb.hasPicture());
    }
    // A radius that is passed in replaces the derived one, which would be 6 at this height.
    ImageThumb given({}, 7, 40, 40, 2);
    EXPECT_DOUBLE_EQ(given.radius(), 2);
}

TEST(AppTwoToneHeadingTest, AccentsTheLastWordOrTheHighlight) {
    using Run = AppTwoToneHeading::Run;
    using Runs = std::vector<Run>;
    // The blank before the accented word stays with the plain run, so the runs put together give
    // the text again.
    EXPECT_EQ(AppTwoToneHeading::runsOf(QStringLiteral("Point of Sale"), {}),
              (Runs{{QStringLiteral("Point of "), false}, {QStringLiteral("Sale"), true}}));
    EXPECT_EQ(AppTwoToneHeading::runsOf(QStringLiteral("Point of Sale"), QStringLiteral("of")),
              (Runs{{QStringLiteral("Point "), false}, {QStringLiteral("of"), true}, {QStringLiteral(" Sale"), false}}));
    EXPECT_EQ(AppTwoToneHeading::runsOf(QStringLiteral("Orders"), {}), (Runs{{QStringLiteral("Orders"), false}}));
    // Blanks at the end are dropped first; otherwise the part after the last blank would be empty
    // and nothing would be accented.
    EXPECT_EQ(AppTwoToneHeading::runsOf(QStringLiteral("Point of Sale  "), {}),
              (Runs{{QStringLiteral("Point of "), false}, {QStringLiteral("Sale"), true}}));
    // A single word stays plain, and a blank in front of it does not turn it into a last word.
    EXPECT_EQ(AppTwoToneHeading::runsOf(QStringLiteral(" Orders"), {}), (Runs{{QStringLiteral(" Orders"), false}}));
    // A highlight that does not occur in the text gives one plain run.
    EXPECT_EQ(AppTwoToneHeading::runsOf(QStringLiteral("Orders"), QStringLiteral("Tasks")),
              (Runs{{QStringLiteral("Orders"), false}}));
}

// One row of the press table. The styled flag chooses between a button with a given style and the
// pill that an empty style gives. The expected isEnabled() is kept apart from whether presses
// fire, because a loading button ignores presses and still counts as enabled. The last field has a
// default, so most rows can leave it out.
struct PressCase {
    const char* name;
    bool styled;
    bool enabled;
    bool loading;
    bool withHandler;
    bool fires;
    bool looksEnabled;
    bool pressWhileLoading = false;
};

class AppActionButtonPressTest : public ::testing::TestWithParam<PressCase> {};

TEST_P(AppActionButtonPressTest, RunsItsActionOnlyWhenItMay) {
    const PressCase c = GetParam();
    int presses = 0;
    AppActionButton::Options options;
    if (c.styled) options.style = AppButtonStyles::primaryStyle();
    options.enabled = c.enabled;
    options.isLoading = c.loading;
    options.pressWhileLoading = c.pressWhileLoading;
    // An empty std::function stands for a button without an action, which has to survive a click
    // and show itself as disabled.
    auto* button = new AppActionButton(QStringLiteral("Submit"), c.withHandler ? std::function<void()>([&] { ++presses; })
                                                                               : std::function<void()>(),
                                       options);
    Host host(button, 600);
    // Two clicks, so a button that fired once and then locked itself would give 1 and fail in
    // every row.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(presses, c.fires ? 2 : 0) << c.name;
    EXPECT_EQ(button->isEnabled(), c.looksEnabled) << c.name;
}

// The rows set out the rules. A styled button obeys its enabled option, while the pill ignores it
// and is disabled by a missing action. Loading holds back presses on both kinds, unless
// pressWhileLoading is set, and that flag does not revive a styled button that is disabled.
INSTANTIATE_TEST_SUITE_P(
    Modes, AppActionButtonPressTest,
    ::testing::Values(PressCase{"styled", true, true, false, true, true, true},
                      PressCase{"styled disabled", true, false, false, true, false, false},
                      PressCase{"styled loading", true, true, true, true, false, true},
                      PressCase{"pill ignores enabled", false, false, false, true, true, true},
                      PressCase{"pill loading", false, true, true, true, false, true},
                      PressCase{"styled loading taking presses", true, true, true, true, true, true, true},
                      PressCase{"styled disabled loading taking presses", true, false, true, true, false, false, true},
                      PressCase{"pill without action", false, true, false, false, false, false}),
    [](const auto& info) {
        // GoogleTest does not accept blanks in the name of a parameterised test, so they become
        // underscores.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(AppActionButtonTest, LoadingShowsOnlyTheSpinnerAndAPressAfterLoadingWorksAgain) {
    int presses = 0;
    AppActionButton::Options options;
    options.style = AppButtonStyles::primaryStyle();
    options.isLoading = true;
    auto* button = new AppActionButton(QStringLiteral("Pay"), [&] { ++presses; }, options);
    Host host(button, 600);
    // The spinner is found by its object name, so this string has to change together with the
    // button's.
    auto* spinner = button->findChild<QWidget*>(QStringLiteral("appSpinner"));
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    // This press falls into the loading time and has to be lost, not kept for later: the final
    // count of 1 is the press made after loading ended.
    QTest::mouseClick(button, Qt::LeftButton);
    button->setLoading(false);
    EXPECT_FALSE(spinner->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
}

// Where an icon's ink sits in a strip as high as the icon: the mean column of its top row and of
// its middle row.
std::pair<double, double> inkColumns(const QImage& box) {
    // The corner pixel is taken as the ground, so it has to be free of ink. A pixel is ink when
    // its three channel differences add up to more than 90; a grey that is off by 30 in each
    // channel gives exactly 90 and is still ground.
    const QColor ground = box.pixelColor(0, 0);
    auto ink = [&](int x, int y) {
        const QColor c = box.pixelColor(x, y);
        return std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue()) > 90;
    };
    // A row without ink gives -1, which no mean of real columns can be, so callers can tell it
    // from ink at column 0.
    auto meanOf = [&](int y) {
        double sum = 0;
        int n = 0;
        for (int x = 0; x < box.width(); ++x)
            if (ink(x, y)) sum += x, ++n;
        return n ? sum / n : -1.0;
    };
    // Goes down to the first row with ink, as the icon's drawing need not touch the upper edge of
    // its box.
    int top = 0;
    while (top < box.height() && meanOf(top) < 0) ++top;
    return {meanOf(top), meanOf(box.height() / 2)};
}

TEST(AppActionButtonTest, AnEndChevronPointsToTheEndOfTheLine) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        AppActionButton::Options options;
        options.icon = QStringLiteral("chevrons-end");
        auto* button = new AppActionButton(QString(), [] {}, options);
        // The fixed size places the icon for the crop below: 16 rows of icon centred in a height
        // of 40 start at row 12.
        button->setFixedSize(60, 40);
        button->setLayoutDirection(direction);
        Host host(button, 300, 100);
        EXPECT_EQ(button->shownIcon(), direction == Qt::RightToLeft ? QStringLiteral("chevrons-left") : QStringLiteral("chevrons-right"));
        const QImage box = button->grab().toImage().copy(10, 12, 40, 16);  // inside the pill, the icon's rows
        const auto [top, middle] = inkColumns(box);
        // Stops when the top row has no ink, because the comparison of the two rows would then
        // mean nothing.
        ASSERT_GE(top, 0);
        // The tips, on the middle row, stand toward the end.
        if (direction == Qt::LeftToRight) EXPECT_GT(middle, top + 1);
        else EXPECT_LT(middle, top - 1);
    }
    // A name ending in "-end" or "-start" is resolved to left or right by the direction, so an end
    // is left from right to left. Other names come back as they are, and "caret-start" shows that
    // the ending alone is not enough to have a name resolved.
    EXPECT_EQ(KitIcons::forDirection(QStringLiteral("chevron-end"), Qt::RightToLeft), QStringLiteral("chevron-left"));
    EXPECT_EQ(KitIcons::forDirection(QStringLiteral("qrcode"), Qt::RightToLeft), QStringLiteral("qrcode"));
    EXPECT_EQ(KitIcons::forDirection(QStringLiteral("arrow-end"), Qt::RightToLeft), QStringLiteral("arrow-left"));
    EXPECT_EQ(KitIcons::forDirection(QStringLiteral("arrow-start"), Qt::RightToLeft), QStringLiteral("arrow-right"));
    EXPECT_EQ(KitIcons::forDirection(QStringLiteral("chevron-start"), Qt::LeftToRight), QStringLiteral("chevron-left"));
    EXPECT_EQ(KitIcons::forDirection(QStringLiteral("caret-start"), Qt::RightToLeft), QStringLiteral("caret-start"));
}

TEST(AppButtonStylesTest, DisabledColoursAndBordersFollowTheStyle) {
    QWidget context;
    const ColorScheme& s = scheme();
    // The red and the yellow belong to the enabled look. Disabled colours come from the scheme's
    // onSurface at fixed strengths, whatever was passed in.
    const ButtonStyle primary = AppButtonStyles::primary(&context, QColor(Qt::red), QColor(Qt::yellow));
    EXPECT_EQ(primary.backgroundFor(false), withAlpha(s.onSurface, 0.12));
    EXPECT_EQ(primary.foregroundFor(false), withAlpha(s.onSurface, 0.38));
    // Having no border is an empty optional and not a transparent colour, so a caller has to test
    // it before using the value.
    EXPECT_FALSE(primary.borderFor(true).has_value());
    EXPECT_FALSE(primary.borderFor(false).has_value());
    const ButtonStyle secondary = AppButtonStyles::secondary(&context);
    EXPECT_EQ(secondary.backgroundFor(false), withAlpha(s.onSurface, 0.04));
    EXPECT_EQ(secondary.borderFor(false), withAlpha(s.onSurface, 0.12));
    EXPECT_EQ(secondary.borderFor(true), withAlpha(s.primary, 0.1));
    // With false the pill is an outline: a transparent background with a border. With true, as the
    // last check here shows, it has no border.
    const ButtonStyle outlined = AppButtonStyles::pill(&context, false);
    EXPECT_EQ(outlined.background.alpha(), 0);
    EXPECT_EQ(outlined.borderFor(true), withAlpha(s.outlineVariant, 0.5));
    EXPECT_EQ(outlined.minHeight, 58);
    EXPECT_FALSE(AppButtonStyles::pill(&context, true).borderFor(true).has_value());
}

TEST(VantoBadgeTest, ACompactBadgeShowsItsGlyphAloneOnANarrowWindow) {
    // One pixel on either side of the limit: at 919 the window still counts as narrow, and 920 is
    // the first width at which the label shows.
    for (const auto& [width, iconOnly] : {std::pair{919, true}, std::pair{920, false}}) {
        VantoBadge::Options options;
        options.icon = QStringLiteral("info-circle");
        options.compact = true;
        auto* badge = new VantoBadge(VantoBadgeTone::primary, QStringLiteral("Paid"), options);
        Host host(badge, width);
        EXPECT_EQ(badge->iconOnly(), iconOnly) << width;
        // Without its label the badge gives up the wider sides, 14 down to 9, and has the same
        // padding all round.
        EXPECT_EQ(badge->padding(), iconOnly ? QMarginsF(9, 9, 9, 9) : QMarginsF(14, 9, 14, 9));
        EXPECT_EQ(badge->iconColor(), QColor(Qt::black));  // no icon colour: black, whatever the tone
    }
}

TEST(VantoBadgeTest, ACustomBadgeHasATransparentBorderAndACapitalLabel) {
    // The factory returns a badge that was given no parent, so the unique_ptr is what deletes it.
    std::unique_ptr<VantoBadge> badge(
        VantoBadge::custom(Qt::white, QColor(Qt::blue), QColor(Qt::yellow), QStringLiteral("Pending")));
    EXPECT_EQ(badge->palette().border.alpha(), 0);
    EXPECT_EQ(badge->palette().foreground, QColor(Qt::yellow));
    EXPECT_EQ(badge->shownLabel(), QStringLiteral("PENDING"));
    // Arabic letters have no upper case, so the same step leaves this label unchanged.
    std::unique_ptr<VantoBadge> arabic(VantoBadge::custom(Qt::white, Qt::blue, Qt::yellow, QStringLiteral("قيد الانتظار")));
    EXPECT_EQ(arabic->shownLabel(), QStringLiteral("قيد الانتظار"));
    EXPECT_EQ(describe(VantoBadgeTone::danger), QStringLiteral("VantoBadgeTone.danger"));
    EXPECT_EQ(describe(AppTextLinkSize::medium), QStringLiteral("AppTextLinkSize.medium"));
}

TEST(ChipsTest, StatusChipTintsAndCountBadgeKeepsItsHeight) {
    const QColor tone(0x15, 0x80, 0x3D);
    // One tone gives all three colours: the text at full strength, the fill at 0.12 and the border
    // at 0.22.
    AppStatusChip chip(QStringLiteral("Completed"), tone);
    EXPECT_EQ(chip.backgroundColor(), withAlpha(tone, 0.12));
    EXPECT_EQ(chip.borderColor(), withAlpha(tone, 0.22));
    EXPECT_EQ(chip.foregroundColor(), tone);
    EXPECT_FALSE(chip.isTappable());
    // A count of zero is shown as a digit and not left blank. More digits make the badge wider,
    // while its height stays at 22.
    AppCountBadge zero(0, true);
    EXPECT_EQ(zero.text(), QStringLiteral("0"));
    AppCountBadge many(12345, false);
    EXPECT_EQ(zero.sizeHint().height(), 22);
    EXPECT_EQ(many.sizeHint().height(), 22);
    EXPECT_GT(many.sizeHint().width(), zero.sizeHint().width());
    EXPECT_EQ(many.fillColor(), QColor(0xEE, 0xF2, 0xF8));
}

TEST(ChipsTest, AMutedCountReadsOnItsFillInBothThemes) {
    for (const bool dark : {false, true}) {
        ThemedWindow themed(GalleryCase{dark, "en"});
        ASSERT_TRUE(themed.ready());
        auto* badge = new AppCountBadge(55, false);
        themed.scope().layout()->addWidget(badge);
        themed.window().show();
        QApplication::processEvents();
        const QImage picture = badge->grab().toImage();
        // Column 3 at half height lies beside the digits, so it gives the fill as it was really
        // painted. The contrast is then measured between painted colours, where a translucent
        // colour counts as it looks on its ground.
        const QColor fill = picture.pixelColor(3, picture.height() / 2);
        EXPECT_EQ(fill, badge->fillColor()) << (dark ? "dark" : "light");
        EXPECT_GE(WcagContrast::ratio(test_support::strongestInk(picture, fill), fill), 4.5) << (dark ? "dark" : "light");
    }
}

// A label cut to the chip's width ends in its ellipsis at its own end on a line of either direction.
TEST(ChipsTest, ACutLabelEndsInItsEllipsisAtItsOwnEnd) {
    const QString latin = QStringLiteral("Olaya Street branch of the Riyadh central kitchen");
    const QString arabic = QStringLiteral("فرع شارع العليا التابع للمطبخ المركزي في الرياض");
    // Eight combinations in all. The expected side follows the script of the text alone: neither
    // the layout's direction nor a leading icon may move the ellipsis.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
        for (const auto& [text, ownEnd] : {std::pair{latin, Qt::AlignRight}, std::pair{arabic, Qt::AlignLeft}})
            for (const bool icon : {false, true}) {
                SCOPED_TRACE(std::string(direction == Qt::RightToLeft ? "rtl " : "ltr ") + (text == latin ? "Latin" : "Arabic") +
                             (icon ? " with icon" : ""));
                AppChip::Options options;
                if (icon) options.leadingIcon = QStringLiteral("phone");
                AppChip chip(text, options);
                chip.setLayoutDirection(direction);
                // 120 is too narrow for either label, which forces the cut that the test is about.
                chip.resize(120, chip.sizeHint().height());
                // Rendering into this device gives the text runs that were drawn, so the side of
                // the ellipsis can be told without searching pixels.
                test_support::PaintedTexts drawn(chip.size());
                chip.render(&drawn);
                EXPECT_EQ(test_support::ellipsisSide(drawn.runs()), ownEnd);
            }
}

TEST(ChipsTest, FilterChipReportsTapsAndShowsTheSelectionItWasGiven) {
    int taps = 0;
    // The chip starts selected and is still selected after the tap. It only reports the tap;
    // changing the selection is up to whoever gave it.
    auto* chip = new AppFilterChip(QStringLiteral("Paid"), true, [&] { ++taps; });
    Host host(chip);
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(chip->isSelected());
    EXPECT_EQ(chip->foregroundColor(), scheme().primary);
    EXPECT_EQ(chip->borderColor(), withAlpha(scheme().primary, 0.28));
}

TEST(AppSectionCardTest, FramingFollowsWidthTintAndModal) {
    struct Case {
        int width;
        bool tinted, modal, collapsible, framed;
    };
    // The fields are width, tinted, modal, collapsible and the expected framing. A tinted card is
    // framed from 920 on and not at 919, a modal one is framed even at 600 without a tint, and
    // being collapsible changes neither result.
    for (const Case c : {Case{920, true, false, false, true}, Case{919, true, false, false, false},
                         Case{600, false, true, false, true}, Case{919, true, false, true, false},
                         Case{1200, true, false, true, true}}) {
        AppSectionCard::TitledOptions options;
        options.tinted = c.tinted;
        options.isModal = c.modal;
        options.collapsible = c.collapsible;
        auto* card = AppSectionCard::titled(new QWidget, QStringLiteral("Order Information"), options);
        Host host(card, c.width);
        EXPECT_EQ(card->isFramed(), c.framed) << c.width << c.tinted << c.modal;
    }
}

TEST(AppSectionCardTest, StartsFoldedUnderACollapsedScopeAndTogglesOnItsHeader) {
    QWidget window;
    // Provided before the card exists, because the card takes its starting state from the scope.
    AppSectionCollapseScope::provide(&window, true);
    auto* layout = new QVBoxLayout(&window);
    auto* body = new QWidget;
    body->setMinimumHeight(40);
    auto* card = AppSectionCard::titled(body, QStringLiteral("Sub Orders"));
    layout->addWidget(card);
    window.resize(1200, 600);
    window.show();
    QApplication::processEvents();
    EXPECT_FALSE(card->isExpanded());
    EXPECT_FALSE(body->isVisible());
    AppSectionCollapseScope::provide(&window, false);  // a later change does not refold
    // Hiding and showing gives the card another occasion to read the scope. That it stays folded
    // shows that the starting state is taken only once.
    card->hide();
    card->show();
    EXPECT_FALSE(card->isExpanded());
    // The click has to land on the toggle inside the header, which is found by its object name.
    auto* toggle = card->findChild<QWidget*>(QStringLiteral("sectionToggle"));
    ASSERT_NE(toggle, nullptr);
    QTest::mouseClick(toggle, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(card->isExpanded());
    EXPECT_TRUE(body->isVisible());
}

TEST(AppSectionCardTest, WithoutAStartViewThereIsNoHeader) {
    // A trailing view alone does not bring up a header. Without a header there is nothing to
    // click, so a collapsible card has to stay open or its body could not be reached.
    AppSectionCard::Options options;
    options.headerTrailing = new QWidget;
    options.collapsible = true;
    auto* card = new AppSectionCard(new QWidget, options);
    Host host(card);
    EXPECT_EQ(card->header(), nullptr);
    EXPECT_TRUE(card->isExpanded());
    AppSectionCard::TitledOptions counted;
    // Zero is a count like another and still gets its badge.
    counted.count = 0;
    auto* titled = AppSectionCard::titled(new QWidget, QStringLiteral("Financial Summary"), counted);
    Host second(titled);
    const auto badges = childrenOf<AppCountBadge>(titled);
    ASSERT_EQ(badges.size(), 1u);
    AppCountBadge* badge = badges[0];
    EXPECT_EQ(badge->text(), QStringLiteral("0"));
    EXPECT_EQ(badge->fillColor(), scheme().primary);
}

TEST(AppDividerTest, HairlineAndStandardColours) {
    // The hairline is both thinner and fainter than the standard divider: 0.6 in the outline
    // colour at 0.12, against 1.0 in the full outlineVariant.
    std::unique_ptr<AppDivider> hairline(AppDivider::hairline());
    std::unique_ptr<AppDivider> standard(AppDivider::standard());
    EXPECT_EQ(hairline->lineColor(), withAlpha(scheme().outline, 0.12));
    EXPECT_DOUBLE_EQ(hairline->thickness(), 0.6);
    EXPECT_EQ(standard->lineColor(), scheme().outlineVariant);
    EXPECT_DOUBLE_EQ(standard->thickness(), 1.0);
}

// A wrapping text's leading blanks stay an indent at its start, in both directions, and its
// ink stays inside the box.
TEST(KitTextTest, LeadingBlanksIndentAWrappingTextAtItsStart) {
    for (const auto& [direction, text] : {std::pair{Qt::LeftToRight, QStringLiteral("    List of all notifications")},
                                          std::pair{Qt::RightToLeft, QStringLiteral("    سجل الإشعارات والتنبيهات السابقة")}}) {
        KitText t(text, TextRole::bodySmall);
        t.setMaxLines(0);
        t.setColor(QColor(Qt::black));
        t.setLayoutDirection(direction);
        t.resize(320, t.heightForWidth(320));
        QImage picture(t.size(), QImage::Format_ARGB32);
        picture.fill(Qt::white);
        t.render(&picture);
        // The bounds start crossed over, left past the last column and right before the first, so
        // the first ink sets both. With no ink at all right stays -1, and the assertion below
        // stops the test.
        int left = picture.width(), right = -1;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, y)) < 160) left = std::min(left, x), right = std::max(right, x);
        ASSERT_GE(right, 0);
        // The text starts with four blanks and three are asked for, which leaves one blank's width
        // of play for where the first glyph's ink begins. The indent is looked for on the left
        // from left to right and on the right from right to left.
        const double indent = 3 * QFontMetricsF(t.textFont()).horizontalAdvance(QLatin1Char(' '));
        if (direction == Qt::LeftToRight) EXPECT_GE(left, indent) << "left " << left;
        else EXPECT_LE(right, picture.width() - 1 - indent) << "right " << right;
    }
}

// A cut text ends in its ellipsis at its own end on a line of either direction: a Latin text on
// its right, an Arabic one on its left; on a single line and on the last of two.
TEST(KitTextTest, ACutTextEndsInItsEllipsisAtItsOwnEnd) {
    const QString latin = QStringLiteral("Printer not working at the front counter since this morning");
    const QString arabic = QStringLiteral("الطابعة لا تعمل عند الكاشير الأمامي منذ صباح اليوم");
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
        for (const auto& [text, ownEnd] : {std::pair{latin, Qt::AlignRight}, std::pair{arabic, Qt::AlignLeft}})
            for (const int lines : {1, 2}) {
                const std::string where = std::string(direction == Qt::RightToLeft ? "rtl " : "ltr ") +
                                          (text == latin ? "Latin " : "Arabic ") + std::to_string(lines) + " lines";
                KitText t(text, TextRole::titleMedium);
                t.setMaxLines(lines);
                t.setLayoutDirection(direction);
                t.resize(150, t.heightForWidth(150));
                // If the text fitted into 150 there would be no ellipsis whose side could be
                // judged, so the test makes sure of the cut first.
                ASSERT_TRUE(t.isElidedAt(150)) << where;
                test_support::PaintedTexts drawn(t.size());
                t.render(&drawn);
                // The last line's runs.
                double last = 0;
                // Baselines grow downward, so the largest one belongs to the last line. One line
                // can be drawn in several runs, and all those within a pixel of that baseline are
                // gathered before the side is judged.
                for (const test_support::PaintedRun& r : drawn.runs()) last = std::max(last, r.baseline);
                std::vector<test_support::PaintedRun> lastLine;
                for (const test_support::PaintedRun& r : drawn.runs())
                    if (std::abs(r.baseline - last) < 1) lastLine.push_back(r);
                EXPECT_EQ(test_support::ellipsisSide(lastLine), ownEnd) << where;
            }
}

TEST(SarPriceTest, TheSignIsNinetyPercentOfTheTextSize) {
    SarPrice::Style style;
    style.fontSize = 20;
    SarPrice price(QStringLiteral("1,250.00"), style);
    // The amount carries the blank that parts it from the sign, so the sign can follow it
    // directly. A prefix goes in front of the digits without a blank.
    EXPECT_EQ(price.amountText(), QStringLiteral("1,250.00 "));
    EXPECT_DOUBLE_EQ(price.signSize(), 18);
    SarPrice prefixed(QStringLiteral("5"), SarPrice::Style{}, QStringLiteral("+"));
    EXPECT_EQ(prefixed.amountText(), QStringLiteral("+5 "));
}

// One form in both directions: the digits, one space and the sign, mirrored from right to left
// ("12.50 ⃀", "⃀ 12.50"), for the SarPrice row and for the painters that draw amounts.
TEST(SarPriceTest, TheSignStandsOneSpaceAfterTheAmountInTheLinesDirection) {
    QFont font(QStringLiteral("Poppins"));
    font.setPixelSize(20);
    const QFontMetricsF fm(font);
    const double digits = fm.horizontalAdvance(QStringLiteral("88")), space = fm.horizontalAdvance(QLatin1Char(' '));
    // 90 percent of the 20 pixel font is 18.
    const double sign = sar_amount::signSize(font);
    EXPECT_DOUBLE_EQ(sign, 18);
    EXPECT_DOUBLE_EQ(sar_amount::width(QStringLiteral("88"), font), digits + space + sign);
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QImage picture(200, 40, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        QPainter p(&picture);
        // The returned width is what was used and not the 180 offered, so a painter can place
        // something after the amount.
        const double used =
            sar_amount::paint(p, QRectF(10, 0, 180, 40), QStringLiteral("88"), font, Qt::black, Qt::AlignLeft, direction);
        p.end();
        EXPECT_DOUBLE_EQ(used, digits + space + sign);
        // Tells whether any whole column inside the range has ink. Rounding up at the start and
        // down at the end keeps to full columns: from 12.3 to 15.8 it looks at 13 and 14.
        auto inked = [&](double from, double to) {
            for (int x = int(std::ceil(from)); x < int(to); ++x)
                for (int y = 0; y < picture.height(); ++y)
                    if (qGray(picture.pixel(x, y)) < 160) return true;
            return false;
        };
        // Where the sign stands, where the digits do, and the blank space between them.
        const double signLeft = direction == Qt::LeftToRight ? 10 + digits + space : 10;
        // From right to left the order is mirrored: the sign comes first at 10, then the space,
        // then the digits. The searched ranges are drawn in by a pixel or two, so that soft edges
        // of neighbouring glyphs do not decide the result.
        const double digitsLeft = direction == Qt::LeftToRight ? 10 : 10 + sign + space;
        EXPECT_TRUE(inked(signLeft + 2, signLeft + sign - 2)) << direction;
        EXPECT_TRUE(inked(digitsLeft + 2, digitsLeft + digits - 2)) << direction;
        const double gapLeft = direction == Qt::LeftToRight ? 10 + digits : 10 + sign;
        EXPECT_FALSE(inked(gapLeft + 1, gapLeft + space - 1)) << direction;
        // Nothing may be painted to the right of the used width. AlignLeft therefore means the
        // left side of the rectangle in both directions and is not mirrored.
        EXPECT_FALSE(inked(10 + used + 1, 200)) << direction;
    }
    // A SarPrice widget paints the same form.
    SarPrice::Style style;
    style.fontSize = 20;
    SarPrice price(QStringLiteral("88"), style);
    price.setLayoutDirection(Qt::RightToLeft);
    // At its own size hint the widget has no spare width, so from right to left the sign begins at
    // the left edge.
    price.resize(price.sizeHint());
    QImage shown(price.size(), QImage::Format_ARGB32);
    shown.fill(Qt::white);
    price.render(&shown);
    auto inkedColumn = [&](int x) {
        for (int y = 0; y < shown.height(); ++y)
            if (qGray(shown.pixel(x, y)) < 160) return true;
        return false;
    };
    bool signInked = false, gapInked = false;
    // With a sign of 18 this looks at columns 1 to 16.
    for (int x = 1; x < int(price.signSize()) - 1; ++x) signInked = signInked || inkedColumn(x);
    // Looks from column 19 on and only through the first half of the space measured above, so the
    // digits beyond it are not touched.
    for (int x = int(price.signSize()) + 1; x < int(price.signSize() + 0.5 * space); ++x) gapInked = gapInked || inkedColumn(x);
    EXPECT_TRUE(signInked) << "the sign stands first from the left in Arabic";
    EXPECT_FALSE(gapInked) << "a space between the sign and the digits";
}

TEST(GradientProgressBarTest, HalfInArabicPutsTheGradientOnTheRight) {
    auto* bar = new GradientProgressBar(50, {Qt::blue, Qt::cyan}, Qt::gray);
    bar->setLayoutDirection(Qt::RightToLeft);
    Host host(bar, 420);
    // At 50 percent both parts are equally wide, so only their order tells the direction: the
    // filled part has to lie to the right of the track.
    EXPECT_GT(bar->filledRect().left(), bar->trackRect().left());
    EXPECT_DOUBLE_EQ(bar->filledRect().width(), bar->trackRect().width());
    GradientProgressBar full(100, {Qt::blue}, Qt::gray);
    // No layout gives this bar a size, so it is set by hand. At 100 percent the fill takes it all,
    // and the track has a width of 0.
    full.resize(200, 5);
    EXPECT_DOUBLE_EQ(full.trackRect().width(), 0);
}

TEST(TenantLogoTest, WithoutAnAddressShowsTheFallbackUnclipped) {
    TenantLogo plain({}, 48, 10);
    EXPECT_EQ(plain.showing(), TenantLogo::Showing::fallback);
    EXPECT_FALSE(plain.clipsFallback());
    EXPECT_EQ(plain.size(), QSize(48, 48));
    auto* fallback = new QWidget;
    // An address made only of blanks counts as none, just like the empty one above.
    TenantLogo custom(QStringLiteral("   "), 40, 8, fallback);
    EXPECT_EQ(custom.showing(), TenantLogo::Showing::fallback);
    // The logo becomes the parent of the fallback and so deletes it, which is why the test does
    // not.
    EXPECT_EQ(fallback->parentWidget(), &custom);
}

TEST(AppCopyableTextTest, CopiesTheValueNotTheShownText) {
    auto* text = new AppCopyableText(QStringLiteral("INV-000123"), QStringLiteral("Invoice 123"));
    Host host(text);
    // The copied value and the shown text differ, so copying the wrong one of the two would be
    // noticed.
    QTest::mouseClick(text->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("INV-000123"));
    EXPECT_EQ(text->text()->text(), QStringLiteral("Invoice 123"));
}

TEST(BiometricButtonTest, FaceLayoutForFaceOrStrongAndHiddenWhenUnavailable) {
    EXPECT_TRUE(BiometricButton([] { return true; }, {BiometricType::strong}, {}).faceLayout());
    EXPECT_FALSE(BiometricButton([] { return true; }, {BiometricType::fingerprint}, {}).faceLayout());
    // An empty list of types does not count as face.
    EXPECT_FALSE(BiometricButton([] { return true; }, {}, {}).faceLayout());
    // The button's callbacks hold these two by reference. They are declared before the window, so
    // they are still there when the window and its button are destroyed.
    bool available = false;
    int taps = 0;
    QWidget window;
    auto* button = new BiometricButton([&] { return available; }, {BiometricType::face}, [&] { ++taps; }, &window);
    window.resize(300, 200);
    window.show();
    // Showing the window does not bring the button up while its callback says that it is
    // unavailable.
    EXPECT_FALSE(button->isVisible());
    available = true;
    // Changing the variable tells the button nothing; refresh() makes it ask the callback again.
    button->refresh();
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Sign in with Face ID"));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(taps, 1);
}

TEST(InputPiecesTest, FieldTitleMarkAndStepButtonDisabledTaps) {
    EXPECT_EQ(FieldTitle(QStringLiteral("Email"), false).shownText(), QStringLiteral("Email"));
    EXPECT_EQ(FieldTitle(QStringLiteral("Email"), true).shownText(), QStringLiteral("Email *"));
    // The caret needs both an empty box and the flag: without the flag, or with a digit in the
    // box, it is not shown.
    EXPECT_TRUE(OtpBox({}, true, Qt::blue).showsCaret());
    EXPECT_FALSE(OtpBox({}, false, Qt::blue).showsCaret());
    EXPECT_FALSE(OtpBox(QStringLiteral("4"), true, Qt::blue).showsCaret());
    int taps = 0;
    StepButton::Options options;
    options.icon = QStringLiteral("plus");
    options.disabled = true;
    auto* button = new StepButton(options, [&] { ++taps; });
    Host host(button);
    // The button has a handler and receives a real click, so a count of 0 can only come from its
    // disabled option.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(taps, 0);
    // The size stays 32 by 32 although the layout has the whole width of the window to give.
    EXPECT_EQ(button->size(), QSize(32, 32));
    EXPECT_EQ(button->currentIconColor(), withAlpha(scheme().onSurface, 0.3));
}
}  // namespace
