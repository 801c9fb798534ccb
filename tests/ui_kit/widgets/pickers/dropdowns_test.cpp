/*
 * Tests the kit's drop-downs: the width of the bare combo box, the labelled drop-down's option for
 * an absent value, and the custom drop-down that loads its items each time it opens. Most of the
 * custom drop-down's tests use a fixture whose loader sleeps on a manual clock, so a test decides
 * when a load ends by advancing it. The menu then goes from loading to items, empty or failed,
 * unless it was closed in the meantime. The closing test checks which theme and parent widget the
 * menu takes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTest>

#include "core/helpers/clock.h"
#include "core/networking/failure_from_exception.h"
#include "core/networking/rest_exceptions.h"
#include "ui_kit/theme/app_theme_data.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/inputs/app_form.h"
#include "ui_kit/widgets/pickers/anchored_popup.h"
#include "ui_kit/widgets/pickers/app_labeled_dropdown.h"
#include "ui_kit/widgets/pickers/bare_combo_box.h"
#include "ui_kit/widgets/pickers/drop_down_custom.h"

using namespace std::chrono_literals;

namespace {

TEST(BareComboBoxTest, ItsWidthHoldsItsLongestTextWithNoRoomForANativeArrow) {
    QWidget window;
    auto* combo = new BareComboBox(&window);
    for (const QString& label : {QStringLiteral("To Do"), QStringLiteral("In Progress"), QStringLiteral("قيد التنفيذ")})
        combo->addItem(label);
    combo->setCurrentIndex(1);
    window.show();
    QApplication::processEvents();
    const QFontMetrics metrics(combo->font());
    int longest = 0;
    // Measured in the combo's own font and over all entries, since the width must also hold those
    // not currently chosen.
    for (int i = 0; i < combo->count(); ++i) longest = std::max(longest, metrics.horizontalAdvance(combo->itemText(i)));
    EXPECT_GE(combo->sizeHint().width(), longest);
    // Without a frame or an arrow the hint is the text and a little margin, not a native control's.
    EXPECT_LE(combo->sizeHint().width(), longest + 40);
    EXPECT_FALSE(combo->hasFrame());
}

TEST(AppLabeledDropdownTest, AnAbsentValueIsTheAllOption) {
    QList<QVariant> reports;
    AppLabeledDropdown d(QStringLiteral("Status"), QVariant(),
                         {{QVariant(), QStringLiteral("All")}, {QStringLiteral("active"), QStringLiteral("Active")}},
                         [&](const QVariant& v) { reports << v; });
    EXPECT_EQ(d.selectedLabel(), QStringLiteral("All"));
    d.setValue(QStringLiteral("active"));
    EXPECT_EQ(d.selectedLabel(), QStringLiteral("Active"));
    // Qt sends activated only for a user's choice, so the test emits it by hand. The count of one
    // also shows that the setValue above reported nothing.
    Q_EMIT d.combo()->activated(0);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_FALSE(reports[0].isValid());
}

// A window holding one dropdown whose loader answers after 100 ms on a manual clock.
struct DropFixture {
    ManualClock clock;
    QWidget window;
    int calls = 0;
    // Read when a load finishes, not when it starts, so a test can still change it while a load is
    // waiting.
    std::function<QVariantList()> answer = [] { return QVariantList{"Tea", "Coffee"}; };
    QVariantList picked;
    DropDownCustom* drop = nullptr;

    // The callbacks capture this fixture's address, so it must not be copied or moved once built.
    explicit DropFixture(bool required = true, DropDownMode mode = DropDownMode::form,
                         QString label = QStringLiteral("Category")) {
        DropDownCustom::Options o;
        o.isSameItem = [](const QVariant& a, const QVariant& b) { return a == b; };
        // This lambda is a coroutine that reads its captured pointer again after the sleep, so the
        // function object must stay alive until the load ends.
        o.loadItems = [this]() -> QCoro::Task<Result<QVariantList>> {
            // Counted before the wait, so loads whose result is later dropped count too.
            ++calls;
            co_await clock.sleep(100ms);
            // As a repository answers: what its source throws becomes the failure.
            try {
                co_return answer();
            } catch (const RestClientException& e) {
                // Keeps the server's message in both languages; a plain exception has one text,
                // which the next handler passes twice.
                co_return std::unexpected(failureFromException(e));
            } catch (const std::exception& e) {
                co_return std::unexpected(Failure::of(QString::fromUtf8(e.what()), QString::fromUtf8(e.what())));
            } catch (...) {
                // A failure without any text; the menu then shows the word Error.
                co_return std::unexpected(Failure{});
            }
        };
        o.emptyString = QStringLiteral("No data found");
        o.itemLabel = [](const QVariant& v) { return v.toString(); };
        o.label = label;
        o.mode = mode;
        o.onChanged = [this](const QVariant& v) { picked << v; };
        o.isRequired = required;
        if (mode == DropDownMode::custom) o.dropdownBuilder = [](const QVariant&) { return new QWidget; };
        drop = new DropDownCustom(o, &window);
        drop->setGeometry(20, 20, 300, 56);
        window.resize(600, 500);
        window.show();
    }
};

TEST(DropDownCustomTest, RequiredAndEmptyFailsWithSelectAndTheLabel) {
    DropFixture f;
    EXPECT_FALSE(AppForm::validate(&f.window));
    EXPECT_EQ(f.drop->shownError(), QStringLiteral("Select Category"));
    // A label that brings its own leading blank reads with one blank after "Select".
    DropFixture spaced(true, DropDownMode::form, QStringLiteral(" category"));
    EXPECT_FALSE(AppForm::validate(&spaced.window));
    EXPECT_EQ(spaced.drop->shownError(), QStringLiteral("Select category"));
    DropFixture optional(false);
    EXPECT_TRUE(AppForm::validate(&optional.window));
}

TEST(DropDownCustomTest, LoadsAtEveryOpeningAndPicks) {
    DropFixture f;
    QTest::mousePress(f.drop, Qt::LeftButton);
    EXPECT_EQ(f.drop->menuState(), DropDownCustom::MenuState::loading);
    // The press alone opens the menu, so the release of the same click must not close it again.
    QTest::mouseRelease(f.drop, Qt::LeftButton);
    EXPECT_EQ(f.drop->menuState(), DropDownCustom::MenuState::loading);
    // Advancing the clock resumes the loader inside this call, so the items are there without
    // running the event loop.
    f.clock.advance(100ms);
    ASSERT_EQ(f.drop->menuState(), DropDownCustom::MenuState::items);
    ASSERT_EQ(f.drop->menuList()->count(), 2);
    QListWidget* list = f.drop->menuList();
    // The list receives mouse events on its viewport, and visualItemRect is in the viewport's
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(f.picked, QVariantList{QStringLiteral("Coffee")});
    EXPECT_FALSE(f.drop->isOpen());
    EXPECT_EQ(f.drop->shownText(), QStringLiteral("Coffee"));
    EXPECT_TRUE(f.drop->validate());
    f.drop->open();
    f.clock.advance(100ms);
    // The second opening loads again instead of reusing the first list, and the earlier pick shows
    // as selected in the new one.
    EXPECT_EQ(f.calls, 2);
    EXPECT_TRUE(f.drop->menuList()->item(1)->isSelected());
}

TEST(DropDownCustomTest, AResultAfterTheMenuClosedIsDropped) {
    DropFixture f;
    f.drop->open();
    f.drop->close();
    // The first load is still asleep here, so it will answer with this list although its menu is
    // closed.
    f.answer = [] { return QVariantList{"Late"}; };
    f.clock.advance(100ms);
    EXPECT_EQ(f.drop->menuState(), DropDownCustom::MenuState::closed);
    // Reopened meanwhile: only the newer load fills the menu.
    f.drop->open();
    f.clock.advance(50ms);
    f.drop->close();
    f.drop->open();
    f.answer = [] { return QVariantList{"Fresh"}; };
    // The older load is due at 100 ms and the newer, begun at 50 ms, at 150 ms. Stopping at 110 ms
    // lets the older one answer while the menu still waits; the last 40 ms bring the newer answer.
    f.clock.advance(60ms);
    EXPECT_EQ(f.drop->menuState(), DropDownCustom::MenuState::loading);
    f.clock.advance(40ms);
    ASSERT_EQ(f.drop->menuList()->count(), 1);
    EXPECT_EQ(f.drop->menuList()->item(0)->text(), QStringLiteral("Fresh"));
}

TEST(DropDownCustomTest, EmptyAndFailedLoadsShowTheirTexts) {
    struct Case {
        std::function<QVariantList()> answer;
        DropDownCustom::MenuState state;
        QString message;
    };
    const std::vector<Case> cases{
        {[] { return QVariantList{}; }, DropDownCustom::MenuState::empty, QStringLiteral("No data found")},
        {[]() -> QVariantList {
             throw ServerException(BilingualMessage{QStringLiteral("Server down"), QStringLiteral("الخادم متوقف")}, 500,
                                   QStringLiteral("cause"));
         },
         DropDownCustom::MenuState::failed, QStringLiteral("Server down")},
        {[]() -> QVariantList { throw std::runtime_error("disk full"); }, DropDownCustom::MenuState::failed,
         QStringLiteral("disk full")},
        {[]() -> QVariantList { throw 42; }, DropDownCustom::MenuState::failed, QStringLiteral("Error")},
    };
    // A new fixture for each case keeps one load's state out of the next.
    for (const Case& c : cases) {
        DropFixture f;
        f.answer = c.answer;
        f.drop->open();
        f.clock.advance(100ms);
        EXPECT_EQ(f.drop->menuState(), c.state);
        EXPECT_EQ(f.drop->menuMessage(), c.message);
    }
    const Failure rest =
        failureFromException(ServerException(BilingualMessage{QStringLiteral("Down"), QStringLiteral("متوقف")}, 500, QString()));
    // The flag picks the Arabic text, and a failure without text falls back to Error.
    EXPECT_EQ(DropDownCustom::failureText(rest, true), QStringLiteral("متوقف"));
    EXPECT_EQ(DropDownCustom::failureText(Failure{}, false), QStringLiteral("Error"));
}

TEST(DropDownCustomTest, CustomModeHasNoCheck) {
    DropFixture f(true, DropDownMode::custom);
    // Passes although the fixture marks it as required and nothing is picked.
    EXPECT_TRUE(f.drop->validate());
    f.drop->open();
    f.clock.advance(100ms);
    EXPECT_EQ(f.drop->menuList()->count(), 2);
}

// The theme is provided below the window (as the root's settings scope does): the open menu
// stands inside it and takes its dark colours, not the default light ones.
TEST(DropDownCustomTest, TheMenuTakesTheThemeOfTheScreenItOpensOn) {
    QWidget window;
    auto* themed = new QWidget(&window);
    KitThemeHolder holder;
    holder.provideOn(themed);
    ThemeInputs dark;
    dark.schemeColors = SchemeColors::builtInDark();
    dark.dark = true;
    holder.setTheme(buildTheme(dark));
    DropDownCustom::Options o;
    // Has nothing to wait for, so it finishes within open, as QCoro tasks start running at once.
    o.loadItems = []() -> QCoro::Task<Result<QVariantList>> { co_return QVariantList{QStringLiteral("Tea")}; };
    auto* drop = new DropDownCustom(o, themed);
    drop->setGeometry(20, 20, 300, 56);
    themed->setGeometry(0, 0, 600, 500);
    window.resize(600, 500);
    window.show();
    // The host is the widget that provides the theme, not the top-level window above it.
    EXPECT_EQ(AnchoredPopup::hostFor(drop), themed);
    drop->open();
    QApplication::processEvents();
    auto* menu = window.findChild<AnchoredPopup*>(QStringLiteral("dropDownMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(ctx::isDark(menu));
    EXPECT_EQ(menu->parentWidget(), themed);
    // Without a theme below the window the menu stands in the window.
    QWidget plain;
    auto* bare = new DropDownCustom(o, &plain);
    EXPECT_EQ(AnchoredPopup::hostFor(bare), &plain);
}

}  // namespace
