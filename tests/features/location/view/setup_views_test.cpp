/*
 * Checks the location setup widgets inside a real themed window, together with the plain record
 * helpers that turn tenants, locations and devices into what those widgets show. The widget tests
 * build a Stage, place a widget in its theme scope, let pending events run and then look inside by
 * object name and C++ type. The record tests need no window and compare values. Placing another
 * widget gives the scope a new child, so the tests read from the widget placed last.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "features/location/api/setup_records.h"
#include "features/location/view/widgets/setup/shared/setup_choice_grid.h"
#include "support/settle.h"
#include "ui_kit/widgets/setup/setup_summary.h"
#include "ui_kit/widgets/setup/setup_nav_bar.h"
#include "ui_kit/widgets/setup/setup_rails.h"
#include "ui_kit/widgets/setup/setup_theme_scope.h"
#include "features/location/view/widgets/setup/steps/confirm_step.h"
#include "features/location/view/widgets/setup/steps/device_register_step.h"
#include "features/location/view/widgets/setup/steps/location_pick_step.h"
#include "features/location/view/widgets/setup/steps/setup_success_view.h"
#include "support/themed_window.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_stepper.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/vanto_banner.h"
#include "ui_kit/widgets/inputs/text_controller.h"

namespace {

// Collects descendants of root whose C++ type is T; root itself is not among them. The
// dynamic_cast goes by the C++ type, so T needs no meta-object of its own, which findChildren<T*>
// would rely on. The null default name matches any object name, and a null root gives an empty
// list.
template <class T>
QList<T*> allTyped(const QWidget* root, const QString& name = {}) {
    QList<T*> found;
    if (!root) return found;
    for (QWidget* child : root->findChildren<QWidget*>(name))
        if (auto* match = dynamic_cast<T*>(child)) found.append(match);
    return found;
}
// Returns the first match or null, so a test can check absence by comparing with nullptr. Because
// a null root is accepted, calls can be nested: if the inner lookup finds nothing, the outer one
// is null too.
template <class T>
T* typed(const QWidget* root, const QString& name = {}) {
    const QList<T*> found = allTyped<T>(root, name);
    return found.isEmpty() ? nullptr : found.front();
}
// Gathers shown text and not the text passed in, so a label drawn in capitals is found in
// capitals. Visibility is not checked, so a hidden KitText counts as well.
QStringList texts(const QWidget* root) {
    QStringList shown;
    for (KitText* text : allTyped<KitText>(root)) shown << text->shownText();
    return shown;
}
// processEvents() called outside a running event loop leaves deleteLater() objects alive, so their
// deletion is sent by hand. Without that step, lookups could still find widgets that were already
// replaced. The last pass handles whatever the deletions posted.
void settle() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// A themed window in English that shows one widget at a width.
class Stage {
public:
    // The defaults give a wide, light, English window. It is shown at once because isVisible() is
    // false for children of a hidden window and widths are not laid out until then.
    explicit Stage(int width = 1300, const char* language = "en", bool dark = false)
        : motion(true), themed({dark, language}) {
        themed.window().resize(width, 900);
        themed.window().show();
        // The settings' own writes finish before the window can go.
        EXPECT_TRUE(test_support::settleWork());
    }
    // Returns the same pointer after the pending events have run, so a caller can check layout and
    // children straight away.
    template <class W>
    W* put(W* widget) {
        themed.scope().setChild(widget);
        settle();
        return widget;
    }
    // A parent in the window, so that what a widget builds reads the window's language.
    QWidget* host() {
        // Unlike put(), this does not settle: the caller first builds on the holder, then settles
        // if it needs visibility or geometry.
        auto* holder = new QWidget;
        themed.scope().setChild(holder);
        return holder;
    }
    // Must stay declared above themed: members are built in this order and destroyed in reverse,
    // so the guard is in place before the window exists and outlasts it.
    ReduceMotionGuard motion;
    ThemedWindow themed;
};

TEST(SetupRecordsTest, InitialsNamesAndSubtitles) {
    // Two words give one letter each and a third is ignored, so "Acme Trading Co" is AT. A single
    // word gives its first two letters, "acme" being AC, and "x" has just one to give. The double
    // space in "ali  baba" makes no empty word, and blank names fall back to VA.
    const std::vector<std::pair<const char*, const char*>> initials = {
        {"Acme Trading Co", "AT"}, {"  acme  ", "AC"}, {"x", "X"}, {"   ", "VA"}, {"", "VA"}, {"ali  baba", "AB"}};
    for (const auto& [name, expected] : initials)
        EXPECT_EQ((SetupTenant{"t", QString::fromUtf8(name), {}}).initials(), QString::fromUtf8(expected)) << name;

    TenantEntity tenant;
    tenant.id = "acme";
    tenant.companyNameEn = "Acme";
    tenant.logoSquarePath = "";
    // Without an Arabic name the tenant shows its id "acme", not the English "Acme". An empty logo
    // path becomes nullopt, so the widgets see no logo instead of an empty address.
    EXPECT_EQ(toSetupTenant(tenant, "ar"), (SetupTenant{"acme", "acme", std::nullopt}));
    tenant.logoSquarePath = "https://cdn/logo.png";
    EXPECT_EQ(toSetupTenant(tenant, "en"), (SetupTenant{"acme", "Acme", QStringLiteral("https://cdn/logo.png")}));

    // With no usable name and no code, location 12 is titled "#12" and its subtitle is empty.
    // Location 3 below has just an English name, and asking for Arabic gives "Main" before any
    // "#3".
    EXPECT_EQ(toSetupLocation(SelectLocationEntity{12, {{"ar", ""}}, std::nullopt}, "ar"), (SetupLocation{"12", "#12", ""}));
    // The code reads left to right inside the language's label.
    EXPECT_EQ(toSetupLocation(SelectLocationEntity{3, {{"en", "Main"}}, QStringLiteral("M1")}, "ar"),
              (SetupLocation{"3", "Main", QStringLiteral("الرمز: \u2066M1\u2069")}));
    // U+2066 and U+2069 open and close a left-to-right isolate. They are expected in the English
    // text too, so the wrapping does not depend on the language.
    EXPECT_EQ(toSetupLocation(SelectLocationEntity{3, {{"en", "Main"}}, QStringLiteral("M1")}, "en"),
              (SetupLocation{"3", "Main", QStringLiteral("Code: \u2066M1\u2069")}));
    // The trailing space stays: device names are passed on untrimmed, which matters for the
    // duplicate check in the next test.
    EXPECT_EQ(toSetupDevice(Device{9, "d", "Till ", "1", {}}, "ar"), (SetupDevice{"9", "Till "}));
}

TEST(SetupRecordsTest, ADuplicateNameIsTrimmedAndCaseBlindOnTheTypedSideOnly) {
    // "Kitchen " keeps its trailing space on purpose: the typed "kitchen" does not match it,
    // because saved names are not trimmed. Case is ignored, so "TILL 1" matches "Till 1".
    const QList<SetupDevice> devices{{"1", "front desk"}, {"2", "Kitchen "}, {"3", "Till 1"}};
    struct Case {
        const char* typed;
        // The name the device already holds, if any. It excuses a match only together with
        // sameLocation: "till 1" against the current "Till 1" is fine at the same location and a
        // duplicate at another.
        std::optional<QString> current;
        bool sameLocation;
        bool duplicate;
    };
    // Blank input is no duplicate. The last case shows that a current name excuses itself alone:
    // with "Till 1" as current, "front desk" still clashes at the same location.
    const std::vector<Case> cases = {
        {"  Front Desk  ", {}, false, true},     {"kitchen", {}, false, false},   {"   ", {}, false, false},
        {"", {}, false, false},                  {"TILL 1", {}, false, true},     {"till 1", QStringLiteral("Till 1"), true, false},
        {"till 1", QStringLiteral("Till 1"), false, true}, {"front desk", QStringLiteral("Till 1"), true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isDeviceNameDuplicate(QString::fromUtf8(c.typed), devices, c.current, c.sameLocation), c.duplicate)
            << c.typed << " " << c.sameLocation;
}

TEST(SetupViewsTest, TheGridFooterFollowsItsFlags) {
    Stage stage;
    struct Case {
        bool loadingMore;
        bool canLoadMore;
        bool callback;
        const char* footer;  // "", "spinner", "more"
    };
    // Loading wins when both flags are set, giving the spinner. Being able to load more is not
    // enough for the button: without a callback there is no footer.
    for (const Case& c : std::vector<Case>{{false, false, true, ""}, {true, true, true, "spinner"},
                                           {false, true, true, "more"}, {false, true, false, ""}}) {
        QWidget* host = stage.host();
        auto* grid = new SetupChoiceGrid({new QWidget, new QWidget}, 1.0, 150, c.loadingMore, c.canLoadMore,
                                         c.callback ? std::function<void()>([] {}) : std::function<void()>(), host);
        QWidget* footer = grid->footer();
        // A missing footer becomes a null QString, which compares equal to the expected "". Any
        // footer that is not the spinner counts as "more".
        const QString kind = !footer ? QString()
                             : dynamic_cast<SetupSectionLoading*>(footer) ? QStringLiteral("spinner")
                                                                          : QStringLiteral("more");
        EXPECT_EQ(kind, QString::fromLatin1(c.footer)) << c.loadingMore << c.canLoadMore << c.callback;
        if (kind == "spinner") {
            EXPECT_EQ(footer->height(), 48);
        }
    }
}

TEST(SetupViewsTest, TheLocationStepShowsItsEmptyStatesAndPagingFooter) {
    Stage stage;
    TextController search;
    // All steps share one search controller, so text set before the call is already there when the
    // step is built. The paging footer then depends on the item count, the total and loadingMore.
    auto make = [&](QList<SetupLocation> items, int total, bool loadingMore = false) {
        return stage.put(new LocationPickStep(items, std::nullopt, {}, "Acme", &search, false, loadingMore, std::nullopt,
                                              [] {}, [] {}, total));
    };
    // Spaces alone do not count as a search, so the plain empty message appears and there is no
    // link to clear it.
    search.setText("   ");
    LocationPickStep* step = make({}, 0);
    EXPECT_TRUE(texts(step).contains("No locations available"));
    EXPECT_EQ(typed<AppTextLink>(step, "clearSearch"), nullptr);

    search.setText("abc");
    step = make({}, 0);
    EXPECT_TRUE(texts(step).contains("No locations match \"abc\"."));
    auto* clear = typed<AppTextLink>(step, "clearSearch");
    ASSERT_NE(clear, nullptr);
    // The click goes through the real mouse path at the link's centre, and the result is read from
    // the shared controller, not from the step.
    QTest::mouseClick(clear, Qt::LeftButton, {}, clear->rect().center());
    EXPECT_TRUE(search.text().isEmpty());

    // Fifteen items against a total of 40 leave more to load, while 15 of 15 do not. During
    // loading the button gives way to the spinner.
    QList<SetupLocation> fifteen;
    for (int i = 1; i <= 15; ++i) fifteen.append(SetupLocation{QString::number(i), QStringLiteral("B%1").arg(i), {}});
    step = make(fifteen, 40);
    EXPECT_NE(typed<SetupLoadMoreButton>(step), nullptr);
    step = make(fifteen, 15);
    EXPECT_EQ(typed<SetupLoadMoreButton>(step), nullptr);
    step = make(fifteen, 40, true);
    EXPECT_EQ(typed<SetupLoadMoreButton>(step), nullptr);
    // The spinner is looked up inside the grid, so one placed elsewhere in the step would not
    // satisfy this.
    EXPECT_NE(typed<SetupSectionLoading>(typed<SetupChoiceGrid>(step)), nullptr);

    // An error shows the banner with Retry in place of the list.
    LocationPickStep::Results failed = step->results();
    // Starting from the step's own results changes the error alone, and setResults() updates the
    // existing widget in place.
    failed.errorMessage = QStringLiteral("Failed to load");
    step->setResults(failed);
    settle();
    EXPECT_NE(typed<SetupSectionError>(step), nullptr);
    EXPECT_EQ(typed<AppTextLink>(step, "setupRetry")->label(), "Retry");
}

TEST(SetupViewsTest, TheDeviceStepCountsTheServersTotalAndMarksTheClash) {
    Stage stage;
    TextController name;
    // Differs from the saved "Kitchen" by case alone, so one of the two chips must be marked as
    // the clash and the other stay plain.
    name.setText("KITCHEN");
    auto* step = stage.put(new DeviceRegisterStep({{"1", "Front Desk"}, {"2", "Kitchen"}}, "Main", &name, {}, false,
                                                  false, std::nullopt, QStringLiteral("Server says no"), [] {}, [] {}, 9,
                                                  false));
    EXPECT_EQ(allTyped<AppStatusChip>(step, "deviceChipClash").size(), 1);
    EXPECT_EQ(allTyped<AppStatusChip>(step, "deviceChip").size(), 1);
    EXPECT_TRUE(step->isDuplicate());
    EXPECT_NE(typed<SetupLoadMoreButton>(step), nullptr);  // 2 of 9
    // One pill with a positive hinted width is enough, whichever match carries it.
    bool countShown = false;
    for (QWidget* pill : step->findChildren<QWidget*>("registeredCount"))
        countShown = countShown || pill->sizeHint().width() > 0;
    EXPECT_TRUE(countShown);
    // The step follows the controller by itself; the settle lets the chips be replaced before they
    // are counted again.
    name.setText("Bar");
    settle();
    EXPECT_TRUE(allTyped<AppStatusChip>(step, "deviceChipClash").isEmpty());
    EXPECT_FALSE(step->isDuplicate());

    auto* empty = stage.put(new DeviceRegisterStep({}, "Main", &name, {}, false, false, std::nullopt, std::nullopt,
                                                   [] {}, [] {}, 0, false));
    EXPECT_NE(empty->findChild<QWidget*>("emptyLocationNote"), nullptr);
}

TEST(SetupViewsTest, TheConfirmStepsModeIconFollowsThePersonalFlag) {
    Stage stage;
    for (bool personal : {true, false}) {
        auto* step = stage.put(new ConfirmStep("Acme", "Main", "Till (new registration)", "Mode", personal));
        const QList<SetupIconCircle*> icons = allTyped<SetupIconCircle>(step);
        // The count is asserted first because back() on an empty list is undefined. The mode row
        // comes last, so its icon is the one that follows the flag.
        ASSERT_EQ(icons.size(), 4);
        EXPECT_EQ(icons.back()->icon(), personal ? "user" : "users");
        EXPECT_TRUE(texts(step).contains("Main"));
        // The label was passed as "Mode" but is shown in capitals, while the value "Main" above
        // keeps its case.
        EXPECT_TRUE(texts(step).contains("MODE")) << texts(step).join(", ").toStdString();
    }
}

TEST(SetupViewsTest, TheSuccessViewSumsUpTheBindingAndContinues) {
    Stage stage;
    int continued = 0;
    auto* view = stage.put(new SetupSuccessView("Acme", "AC", "Main", "Till (new registration)", [&] { ++continued; },
                                                "Personal Use", true, "Done", "All bound", "Back to the panel"));
    const QStringList shown = texts(view);
    // "TENANT" is not among the arguments: it is the view's own English label. The other texts
    // must appear exactly as passed.
    for (const char* text : {"Done", "All bound", "Acme", "Main", "Till (new registration)", "Personal Use", "TENANT"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << ": " << shown.join(", ").toStdString();
    EXPECT_EQ(typed<SetupMonogram>(view)->initials(), "AC");
    EXPECT_EQ(allTyped<SetupIconCircle>(view).back()->icon(), "user");
    view->button()->click();
    EXPECT_EQ(continued, 1);
}

TEST(SetupShellTest, TheButtonRowOnNarrowAndWideWindowsAndItsLabels) {
    // The two widths lie on either side of the narrow layout's limit, and each gets a fresh
    // window.
    for (const auto& [width, narrow] : std::vector<std::pair<int, bool>>{{800, true}, {1300, false}}) {
        Stage stage(width);
        QWidget* host = stage.host();
        auto* column = new QVBoxLayout(host);
        auto* bar = new SetupNavBar(0, false, true, [] {}, [] {}, false, host);
        column->addWidget(bar);
        settle();
        // On the first step a narrow window hides Previous and lets Next fill the row; the check
        // allows one pixel of difference.
        EXPECT_EQ(bar->previousButton()->isVisible(), !narrow);
        if (narrow) {
            EXPECT_GE(bar->nextButton()->width(), bar->width() - 1);
        }
        EXPECT_EQ(SetupNavBar::nextLabel(bar, false, false), "Next Step");
        bar->setState(3, false, true, true);
        EXPECT_EQ(SetupNavBar::nextLabel(bar, false, true), "Submit");
        EXPECT_TRUE(bar->nextButton()->acceptsPress());
        // The second flag makes the bar busy. Busy wins over the last-step label, so "Submit"
        // turns into "Binding…", and both buttons refuse presses so that a running submission is
        // not started twice or left.
        bar->setState(3, true, true, true);
        EXPECT_EQ(SetupNavBar::nextLabel(bar, true, true), "Binding…");
        EXPECT_TRUE(bar->nextButton()->isLoading());
        EXPECT_FALSE(bar->nextButton()->acceptsPress());
        EXPECT_FALSE(bar->previousButton()->acceptsPress());
        // Past the first step Previous is visible at both widths, even while busy.
        settle();
        EXPECT_TRUE(bar->previousButton()->isVisible());
    }
}

TEST(SetupShellTest, RailsMarkTheStepsBeforeTheCurrentOneDone) {
    Stage stage;
    auto* rail = stage.put(new SetupVerticalRail(3));
    auto* stepper = typed<AppStepper>(rail, "setupStepper");
    ASSERT_NE(stepper, nullptr);
    // Steps count from 0, so with 3 as the current step, 0 to 2 are done and 3 is active.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(stepper->stateOf(i), StepState::done);
    EXPECT_EQ(stepper->stateOf(3), StepState::active);
    EXPECT_EQ(setupStepInfo(rail, SetupStepId::location).title, "Pick a location");
    EXPECT_EQ(describe(SetupStepId::userType), "SetupStepId.userType");
}

TEST(SetupShellTest, TheThemeScopeKeepsTheProductColoursUnderATenantsBrand) {
    Stage stage;
    // The brand is set on the outer scope and settled before the inner scope exists, so the inner
    // one is built under a branded theme.
    stage.themed.scope().setBrandColors(std::make_pair(QColor("#aa0000"), QColor("#00aa00")));
    settle();
    auto* inner = new QWidget;
    auto* scope = stage.put(new SetupThemeScope(inner));
    const AppThemeData& outer = stage.themed.scope().themeData();
    const AppThemeData& own = scope->holder()->theme();
    EXPECT_NE(own.colorScheme.primary, outer.colorScheme.primary);
    // Colours return to the built-in light scheme, but density is still taken from the surrounding
    // theme.
    EXPECT_EQ(own.inputs.schemeColors, SchemeColors::builtInLight());
    EXPECT_EQ(own.inputs.density, outer.inputs.density);
    // A lookup from a widget inside must reach the inner scope's theme before the window's.
    EXPECT_EQ(ctx::colorScheme(inner).primary, own.colorScheme.primary);
}

TEST(SetupShellTest, TheThemeScopeFollowsTheWindowItIsPlacedInLater) {
    Stage stage(1300, "en", true);
    auto* page = new QWidget;  // as a router makes a page: its scope first, the window after
    auto* scope = new SetupThemeScope(new QWidget, page);
    (new QVBoxLayout(page))->addWidget(scope);
    // Outside any window there is no dark setting to follow, so the scope starts light. After the
    // page is placed, the same scope object must turn dark without being rebuilt.
    EXPECT_FALSE(scope->holder()->theme().inputs.dark);
    stage.put(page);
    EXPECT_TRUE(scope->holder()->theme().inputs.dark);
    EXPECT_EQ(scope->holder()->theme().inputs.schemeColors, SchemeColors::builtInDark());
}

}  // namespace
