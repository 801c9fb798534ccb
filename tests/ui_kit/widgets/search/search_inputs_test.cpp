/*
 * Tests three search inputs that each edit through a text controller: the search bar, which delays
 * its change reports, the English-only component, and the plain field. One table of cases runs the
 * same kinds of steps through all three and compares the reports that come out; a manual clock
 * replaces real waiting. The remaining tests cover what the table does not: button visibility,
 * swapping the controller, where the bar finds its clock, text direction, the character rule and
 * the caret's place.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "core/helpers/clock.h"
#include "core/state/scope.h"
#include "support/posted_events.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/search/search_component.h"
#include "ui_kit/widgets/search/search_field.h"

using namespace std::chrono_literals;

namespace {

// Types any text, one key event per character (QTest's key clicks take ASCII only).
void typeText(QWidget* w, const QString& text) {
    // The loop goes by QChar, so a character outside the basic plane would arrive as two halves;
    // such text has to be inserted in one go.
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

struct Reports {
    QStringList changed, submitted;
    int cleared = 0;
};

// One step of a case: type text (or "<bs>" for a backspace, "<submit>", "<clear>"), then move the clock.
struct Step {
    QString input;
    std::chrono::milliseconds after{0};
};

enum class Input { bar, component, field };

// The cases fill this struct by position, so the order of its fields matters; input comes last
// because its default lets the bar's cases leave it out. The debounce reaches only the bar.
struct BarCase {
    const char* name;
    std::chrono::milliseconds debounce;
    QString start;
    std::vector<Step> steps;
    QStringList changed;
    QStringList submitted;
    int cleared;
    Input input = Input::bar;
};

class AppSearchBarTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(AppSearchBarTest, ReportsEditsAfterTheDebounce) {
    const BarCase& c = GetParam();
    ManualClock clock;
    TextController controller(c.start);
    Reports r;
    const auto changed = [&](const QString& t) { r.changed << t; };
    const auto submitted = [&](const QString& t) { r.submitted << t; };
    const auto cleared = [&] { ++r.cleared; };
    // Declared after the clock, the controller and the report record, so the widget is destroyed
    // before the objects its options and callbacks point to. It owns the input; field and clear
    // only point into it.
    std::unique_ptr<QWidget> widget;
    QLineEdit* field = nullptr;
    std::function<void()> clear;
    switch (c.input) {
        case Input::bar: {
            auto* bar = new AppSearchBar(&controller, {.semanticLabel = QStringLiteral("Search"),
                                                       .onChanged = changed,
                                                       .onSubmitted = submitted,
                                                       .onCleared = cleared,
                                                       .debounce = c.debounce,
                                                       .clock = &clock});
            field = bar->field();
            clear = [bar] { bar->clear(); };
            widget.reset(bar);
            break;
        }
        case Input::component: {
            auto* component =
                new SearchComponent(&controller, {.onChanged = changed, .onSubmit = submitted, .onClear = cleared});
            field = component->field();
            clear = [component] { component->findChild<QAbstractButton*>("searchComponentClear")->click(); };
            widget.reset(component);
            break;
        }
        case Input::field: {
            auto* f = new SearchField(&controller, {.onChanged = changed, .onSubmitted = submitted, .onClear = cleared});
            field = f->field();
            clear = [f] { f->findChild<QAbstractButton*>("searchFieldClear")->click(); };
            widget.reset(f);
            break;
        }
    }
    widget->show();
    field->setFocus();
    // Puts the caret after the start text with nothing selected, so that a backspace removes just
    // the last character.
    field->end(false);
    for (const Step& s : c.steps) {
        if (s.input == QLatin1String("<bs>")) QTest::keyClick(field, Qt::Key_Backspace);
        else if (s.input == QLatin1String("<submit>")) QTest::keyClick(field, Qt::Key_Return);
        else if (s.input == QLatin1String("<clear>")) clear();
        else typeText(field, s.input);
        // The clock moves only after the input, so a pause of at least the debounce lets the
        // pending report fire before the next key.
        clock.advance(s.after);
    }
    // Longer than any debounce in the table, so a text that should have been dropped would show up
    // here if it were still waiting.
    clock.advance(1s);
    EXPECT_EQ(r.changed, c.changed);
    EXPECT_EQ(r.submitted, c.submitted);
    EXPECT_EQ(r.cleared, c.cleared);
    if (auto* bar = dynamic_cast<AppSearchBar*>(widget.get())) {
        EXPECT_FALSE(bar->hasPendingReport());
    }
}

// A list holding this has one report of an empty text, while an empty pair of braces means no
// report at all.
const QString kEmpty;

// Each key restarts the bar's wait: a at 0, b at 100 and c at 200 ms leave one report, abc, at 500
// ms. Emptying the field reports at once. It also calls cleared if some text had been reported
// before, and the start text counts as such, so x then backspace gives one call while an
// unreported a gives none; clearing outright calls it either way. Submitting drops the waiting
// report. In the component's blank case the spaces are wiped on submit, so tea starts from an
// empty field.
INSTANTIATE_TEST_SUITE_P(
    Edits, AppSearchBarTest,
    ::testing::Values(
        BarCase{"typedWithinTheDebounceReportOnce", 300ms, {}, {{"a", 100ms}, {"b", 100ms}, {"c", 299ms}},
                {"abc"}, {}, 0},
        BarCase{"eachPauseReports", 300ms, {}, {{"a", 300ms}, {"b", 300ms}}, {"a", "ab"}, {}, 0},
        BarCase{"deletingTheLastCharacterReportsEmptyAtOnce", 300ms, {}, {{"a", 300ms}, {"b", 10ms}, {"<bs>", 0ms},
                {"<bs>", 0ms}}, {"a", kEmpty}, {}, 1},
        BarCase{"clearWhilePendingDropsThePendingText", 300ms, {}, {{"ab", 100ms}, {"<clear>", 0ms}},
                {kEmpty}, {}, 1},
        BarCase{"submitWhilePendingCallsOnlySubmit", 300ms, {}, {{"abc", 100ms}, {"<submit>", 0ms}}, {},
                {"abc"}, 0},
        BarCase{"zeroDebounceReportsEveryEdit", 0ms, {}, {{"ab", 0ms}}, {"a", "ab"}, {}, 0},
        BarCase{"emptiedBeforeAnyReportDoesNotClear", 300ms, {}, {{"a", 10ms}, {"<bs>", 0ms}}, {kEmpty}, {}, 0},
        BarCase{"clearButtonAlwaysCallsCleared", 300ms, {}, {{"<clear>", 0ms}}, {kEmpty}, {}, 1},
        BarCase{"startTextCountsAsReported", 300ms, QStringLiteral("x"), {{"<bs>", 0ms}}, {kEmpty}, {}, 1},
        // The English-only box reports at once, with what its rule kept.
        BarCase{"componentDropsALetterOutsideEnglish", 0ms, {}, {{"abé", 0ms}}, {"a", "ab", "ab"}, {}, 0,
                Input::component},
        BarCase{"componentSubmitsTrimmedTextOnly", 0ms, {}, {{"  ", 0ms}, {"<submit>", 0ms}, {"tea", 0ms}, {"<submit>", 0ms}},
                {" ", "  ", "t", "te", "tea"}, {"tea"}, 0, Input::component},
        BarCase{"componentClearCallsClear", 0ms, {}, {{"ab", 0ms}, {"<clear>", 0ms}}, {"a", "ab"}, {}, 1, Input::component},
        // The plain field reports each edit; emptying it also clears; its button reports all three.
        BarCase{"fieldEmptiedByEditing", 0ms, {}, {{"a", 0ms}, {"<bs>", 0ms}}, {"a", kEmpty}, {}, 1, Input::field},
        BarCase{"fieldClearButton", 0ms, {}, {{"ab", 0ms}, {"<clear>", 0ms}}, {"a", "ab", kEmpty}, {kEmpty}, 1,
                Input::field}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppSearchBarLooks, ClearButtonFollowsTheControllerAndKeyCapShowsForPointers) {
    TextController controller;
    AppSearchBar bar(&controller, {.semanticLabel = QStringLiteral("Search"), .shortcutHint = QStringLiteral("Ctrl K")});
    bar.show();
    EXPECT_FALSE(bar.clearButtonShown());
    controller.setText(QStringLiteral("milk"));
    EXPECT_TRUE(bar.clearButtonShown());
    EXPECT_EQ(bar.field()->text(), QStringLiteral("milk"));
    EXPECT_TRUE(bar.shortcutHintShown());
    EXPECT_EQ(bar.field()->accessibleName(), QStringLiteral("Search"));
}

TEST(AppSearchBarLooks, MovesToANewControllerKeepingTheLastReport) {
    ManualClock clock;
    TextController first(QStringLiteral("ab")), second;
    QStringList changed;
    AppSearchBar bar(&first, {.onChanged = [&](const QString& t) { changed << t; }, .clock = &clock});
    bar.setController(&second);
    EXPECT_EQ(bar.lastReported(), QStringLiteral("ab"));
    // Written to the controller the bar has left; the field shows the empty text of the second one
    // instead.
    first.setText(QStringLiteral("zz"));
    EXPECT_TRUE(bar.field()->text().isEmpty());
    second.setText(QStringLiteral("q"));
    EXPECT_EQ(bar.field()->text(), QStringLiteral("q"));
}

// A bar handed no clock runs on its window's: the debounce waits for that clock, not the system's.
TEST(AppSearchBarLooks, WithoutAClockTheDebounceRunsOnTheWindowsClock) {
    ManualClock clock;
    QWidget window;
    // Provided before the bar is created, so that the clock is there when the bar looks for one.
    Scope::provide<Clock>(&window, &clock);
    TextController text;
    QStringList changed;
    auto* bar = new AppSearchBar(&text, {.onChanged = [&](const QString& t) { changed << t; }, .debounce = 500ms}, &window);
    typeText(bar->field(), QStringLiteral("ab"));
    // Lets work queued by the typing run before the clock moves; 100 ms is then short of the 500
    // ms debounce, and the further second is past it.
    ASSERT_TRUE(test_support::drainPostedEvents());
    clock.advance(100ms);
    EXPECT_TRUE(changed.isEmpty());
    clock.advance(1s);
    EXPECT_EQ(changed, QStringList{QStringLiteral("ab")});
}

TEST(SearchFieldTest, DirectionFollowsTheScriptAndClearReportsInOrder) {
    EXPECT_EQ(SearchField::directionFor(QStringLiteral("حليب"), false), Qt::RightToLeft);
    EXPECT_EQ(SearchField::directionFor(QStringLiteral("milk"), true), Qt::LeftToRight);
    // An empty text has no script, so the flag decides; in the two calls above the script wins
    // over it.
    EXPECT_EQ(SearchField::directionFor(QString(), true), Qt::RightToLeft);
    EXPECT_EQ(SearchField::directionFor(QString(), false), Qt::LeftToRight);

    TextController controller;
    QStringList calls;
    SearchField field(&controller, {.onChanged = [&](const QString& t) { calls << "changed:" + t; },
                                    .onSubmitted = [&](const QString& t) { calls << "submitted:" + t; },
                                    .onClear = [&] { calls << QStringLiteral("clear"); }});
    field.show();
    typeText(field.field(), QStringLiteral("حل"));
    EXPECT_EQ(field.textDirection(), Qt::RightToLeft);
    EXPECT_TRUE(field.clearButtonShown());
    // Forgets the reports made while typing, so the list below holds just those of the button.
    calls.clear();
    QTest::mouseClick(field.findChild<QAbstractButton*>(QStringLiteral("searchFieldClear")), Qt::LeftButton);
    EXPECT_EQ(calls, (QStringList{"changed:", "submitted:", "clear"}));
    EXPECT_FALSE(field.clearButtonShown());
}

TEST(SearchComponentTest, KeepsEnglishLettersAndDigitsOnly) {
    TextController controller;
    QStringList changed, submitted;
    int cleared = 0;
    SearchComponent search(&controller, {.onChanged = [&](const QString& t) { changed << t; },
                                         .onSubmit = [&](const QString& t) { submitted << t; },
                                         .onClear = [&] { ++cleared; }});
    search.show();
    // Each key is an edit: a and b pass, é is dropped and raises the error, and the change report
    // repeats ab. The next accepted key takes the error away.
    typeText(search.field(), QStringLiteral("abé"));
    EXPECT_EQ(controller.text(), QStringLiteral("ab"));
    EXPECT_TRUE(search.errorShown());
    EXPECT_EQ(search.errorText(), QStringLiteral("Only English characters and numbers are allowed!"));
    EXPECT_EQ(changed.last(), QStringLiteral("ab"));
    QTest::keyClicks(search.field(), QStringLiteral("c"));
    EXPECT_FALSE(search.errorShown());
    EXPECT_EQ(controller.text(), QStringLiteral("abc"));
    // A character outside the basic plane goes whole.
    controller.setText(QStringLiteral("ab"));
    search.field()->end(false);
    // These four bytes make one character of two QChars, inserted as a single edit; dropping just
    // one half would leave an unpaired surrogate in the text.
    search.field()->insert(QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(controller.text(), QStringLiteral("ab"));

    controller.setText(QStringLiteral("   "));
    QTest::keyClick(search.field(), Qt::Key_Return);
    // A blank query is wiped on submit and not sent.
    EXPECT_TRUE(controller.text().isEmpty());
    EXPECT_TRUE(submitted.isEmpty());
    EXPECT_FALSE(search.hasInput());

    QTest::keyClicks(search.field(), QStringLiteral("tea"));
    QTest::keyClick(search.field(), Qt::Key_Return);
    EXPECT_EQ(submitted, QStringList{QStringLiteral("tea")});
    EXPECT_TRUE(search.hasInput());
}

// A Latin or numeric query starts where the line starts, as Arabic text does (the ticket list's
// and the task users' search), in either direction.
TEST(SearchComponentTest, ALatinOrNumericQueryStartsAtTheFieldsStartEdge) {
    // Digits have no strong direction and Latin letters run left to right, so in a right-to-left
    // window either could pull the text to the wrong edge. Both are tried in both directions.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
        for (const char* typed : {"12", "ord"}) {
            QWidget window;
            window.setLayoutDirection(direction);
            window.resize(400, 80);
            TextController controller;
            auto* search = new SearchComponent(&controller, {}, &window);
            search->setGeometry(0, 0, 400, 48);
            window.show();
            QLineEdit* field = search->field();
            QTest::keyClicks(field, QString::fromLatin1(typed));
            ASSERT_EQ(field->text(), QString::fromLatin1(typed));
            field->grab();  // the line edit places its text as it paints
            // The caret stands at the end of the short text, so the half of the field it is in
            // tells which edge the text began from.
            const int caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
            const bool rtl = direction == Qt::RightToLeft;
            const std::string where = std::string(rtl ? "rtl " : "ltr ") + typed + ": caret " + std::to_string(caret) +
                                      " of " + std::to_string(field->width());
            if (rtl) EXPECT_GT(caret, field->width() / 2) << where;
            else EXPECT_LT(caret, field->width() / 2) << where;
        }
}

}  // namespace
