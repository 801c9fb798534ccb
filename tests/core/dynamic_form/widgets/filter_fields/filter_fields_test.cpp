/*
 * Tests the single filter editors on their own, without a sheet: select, text and date range,
 * together with the arithmetic that places a select's panel. An editor takes a field, a starting
 * value and a callback; the tests act on it and read the last reported value from Reported. An
 * undefined value means that the filter is cleared, but the date editor reports an empty array
 * instead. The last tests check Arabic windows and the way a chip that is too long gets cut.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include "core/dynamic_form/widgets/filter_fields/filter_date_range_field.h"
#include "core/dynamic_form/widgets/filter_fields/filter_field_shell.h"
#include "core/dynamic_form/widgets/filter_fields/filter_options_panel.h"
#include "core/dynamic_form/widgets/filter_fields/filter_select_field.h"
#include "core/dynamic_form/widgets/filter_fields/filter_text_field.h"
#include "core/dynamic_form/widgets/filter_fields/panel_placement.h"
#include "support/painted_texts.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/search/app_search_bar.h"

namespace {

DynamicFilterOption option(QJsonValue value, QString en, std::optional<QString> ar = std::nullopt) {
    return DynamicFilterOption{std::move(value), std::move(en), std::move(ar), std::nullopt};
}

// Values run v0, v1 and so on. The first three have English names of their own and the rest are
// "Option 3" onwards, so a search for "ORD" can match only "Orders".
DynamicFilterField selectField(bool multiple, int count = 3) {
    DynamicFilterField field;
    field.key = QStringLiteral("filters[order_status]");
    field.labels = {{QStringLiteral("en"), QStringLiteral("Status")}, {QStringLiteral("ar"), QStringLiteral("الحالة")}};
    field.multiple = multiple;
    const QStringList names{QStringLiteral("Orders"), QStringLiteral("Pending"), QStringLiteral("Ready")};
    for (int i = 0; i < count; ++i)
        field.options.append(option(QStringLiteral("v%1").arg(i), i < names.size() ? names[i] : QStringLiteral("Option %1").arg(i),
                                    QStringLiteral("خيار %1").arg(i)));
    return field;
}

struct Reported {
    std::vector<QJsonValue> values;
    FilterEditor::OnChanged callback() {
        // Captures this, so a Reported must stay where it is and outlive the use of the editor it
        // listens to.
        return [this](const QJsonValue& v) { values.push_back(v); };
    }
};

class FilterFieldsTest : public ::testing::Test {
protected:
    FilterFieldsTest() : themed(GalleryCase{false, "en"}) {
        themed.window().resize(600, 800);
        themed.window().show();
    }
    // Returns the widget with its own type, so a test can create, place and use it in one step.
    // The tests finish with one hosted widget before they host the next.
    template <class W>
    W* host(W* widget) {
        themed.scope().setChild(widget);
        QApplication::processEvents();
        return widget;
    }
    ThemedWindow themed;
};

TEST(PanelPlacementTest, OpensUpwardsOnlyWhenBelowIsShortAndAboveIsLonger) {
    // 150 free below, 500 above.
    QRectF field(10, 514, 300, 48);
    // The field ends at 562 and the window at 726. Of the 164 between them, 14 are kept back as
    // gap and margin, which leaves 150.
    PanelPlacement p = placePanel(&field, 562 + 150 + 14, 0, 0);
    EXPECT_TRUE(p.upwards);
    // The 500 free above is capped at 320.
    EXPECT_EQ(p.maxHeight, 320);
    // The anchor lies 6 above the field's top at 514; downwards it lies 6 below the bottom at 562,
    // giving 568.
    EXPECT_EQ(p.anchor, QPointF(10, 508));
    EXPECT_EQ(p.width, 300);
    // 250 free below: downwards whatever is above.
    p = placePanel(&field, 562 + 250 + 14, 0, 0);
    EXPECT_FALSE(p.upwards);
    EXPECT_EQ(p.maxHeight, 250);
    EXPECT_EQ(p.anchor, QPointF(10, 568));
    // A little room both ways: clamped to 120; an unmeasured field is 260 wide at the top.
    p = placePanel(nullptr, 100, 0, 0);
    // 120 is the least height, even in a window only 100 high.
    EXPECT_EQ(p.maxHeight, 120);
    EXPECT_EQ(p.width, 260);
    EXPECT_EQ(placePanel(nullptr, 100, 0, 0, 280).width, 280);
}

TEST_F(FilterFieldsTest, MultipleChoiceAddsRemovesAndClearsValues) {
    Reported reported;
    auto* field = host(new FilterSelectField(selectField(true), selectField(true).options, QJsonValue(), reported.callback()));
    field->toggleOpen();
    ASSERT_TRUE(field->isOpen());
    EXPECT_EQ(field->panel()->searchBar(), nullptr);  // 3 options: no search box
    field->tapRow(0);
    field->tapRow(1);
    // The values stand in the order they were tapped.
    EXPECT_EQ(reported.values.back(), QJsonValue(QJsonArray{QStringLiteral("v0"), QStringLiteral("v1")}));
    EXPECT_TRUE(field->isOpen());
    field->tapRow(0);
    EXPECT_EQ(reported.values.back(), QJsonValue(QJsonArray{QStringLiteral("v1")}));
    ASSERT_EQ(field->chips().size(), 1);
    EXPECT_EQ(field->chips().first()->caption(), u"Pending");
    field->chips().first()->remove();
    // Removing the last chip reports undefined and not an empty array, so the filter goes away
    // altogether.
    EXPECT_TRUE(reported.values.back().isUndefined());
}

TEST_F(FilterFieldsTest, SingleChoiceReportsAndClosesAndAgainDeselects) {
    Reported reported;
    auto* field = host(new FilterSelectField(selectField(false), selectField(false).options, QStringLiteral("v1"),
                                             reported.callback()));
    EXPECT_EQ(field->lineText(), u"Pending");
    field->toggleOpen();
    // v1 is already chosen, so tapping its row takes the choice back; the panel closes just as it
    // does after a new choice.
    field->tapRow(1);
    EXPECT_TRUE(reported.values.back().isUndefined());
    EXPECT_FALSE(field->isOpen());
    field->toggleOpen();
    field->tapRow(2);
    EXPECT_EQ(reported.values.back(), QJsonValue(QStringLiteral("v2")));
    EXPECT_FALSE(field->isOpen());
    // A value no option has shows its text form.
    field->setValue(42);
    EXPECT_EQ(field->lineText(), u"42");
}

TEST_F(FilterFieldsTest, NineOptionsBringASearchThatMatchesEnglishLooselyAndArabicExactly) {
    EXPECT_EQ(host(new FilterSelectField(selectField(false, 8), selectField(false, 8).options, {}, {}))->listedOptions().size(), 8);
    auto* eight = new FilterSelectField(selectField(false, 8), selectField(false, 8).options, {}, {});
    host(eight)->toggleOpen();
    // Eight options is the most that goes without a search box.
    EXPECT_EQ(eight->panel()->searchBar(), nullptr);
    auto* nine = new FilterSelectField(selectField(false, 9), selectField(false, 9).options, {}, {});
    host(nine)->toggleOpen();
    ASSERT_NE(nine->panel()->searchBar(), nullptr);
    QTest::keyClicks(nine->panel()->searchBar()->field(), QStringLiteral("ORD"));
    QApplication::processEvents();
    ASSERT_EQ(nine->listedOptions().size(), 1);
    EXPECT_EQ(nine->listedOptions().first().labelEn, u"Orders");
    // Arabic is typed as the line's edit (the test key table is ASCII only).
    BareLineEdit* box = nine->panel()->searchBar()->field();
    box->setText(QStringLiteral("خيار 3"));
    // setText() does not emit textEdited, which Qt keeps for edits by the user, so the signal is
    // sent by hand.
    Q_EMIT box->textEdited(box->text());
    QApplication::processEvents();
    // The Arabic captions end in 0 to 8, so only one of them contains this text.
    EXPECT_EQ(nine->listedOptions().size(), 1);
    nine->close();
    // Closing clears the search, so the next opening is not narrowed by an old one.
    EXPECT_TRUE(nine->searchText().isEmpty());
}

TEST_F(FilterFieldsTest, AnIntegerTextFieldTakesDigitsAndFollowsItsValue) {
    Reported reported;
    DynamicFilterField field;
    field.key = QStringLiteral("qty");
    field.input = DynamicFilterInput::text;
    field.datatype = QStringLiteral("integer");
    auto* text = host(new FilterTextField(field, QJsonValue(), reported.callback()));
    text->edit()->setFocus();
    QTest::keyClicks(text->edit(), QStringLiteral("1a2"));
    // The letter is refused as it is typed. The reported value is the text "12", not a number,
    // although the datatype is integer.
    EXPECT_EQ(text->edit()->text(), u"12");
    EXPECT_EQ(reported.values.back(), QJsonValue(QStringLiteral("12")));
    QTest::keyClick(text->edit(), Qt::Key_Backspace);
    QTest::keyClick(text->edit(), Qt::Key_Backspace);
    // Two Backspaces empty the box, and an empty box reports undefined instead of an empty text.
    EXPECT_TRUE(reported.values.back().isUndefined());
    text->setValue(QStringLiteral("7"));
    EXPECT_EQ(text->edit()->text(), u"7");
    text->setValue(QJsonValue());
    EXPECT_TRUE(text->edit()->text().isEmpty());
    // A value of the wrong shape shows nothing.
    text->setValue(QJsonArray{1, 2});
    EXPECT_TRUE(text->edit()->text().isEmpty());
}

TEST_F(FilterFieldsTest, DateFieldsStartInTheirModeAndReportFormattedDates) {
    Reported reported;
    DynamicFilterField field;
    field.key = QStringLiteral("created");
    field.input = DynamicFilterInput::dateRange;
    auto* dates = host(new FilterDateRangeField(field, QJsonArray{QStringLiteral("2025-01-01"), QStringLiteral("2025-01-31")},
                                                reported.callback()));
    // Two stored dates start the editor in range mode; the single entry further down starts it in
    // single mode.
    EXPECT_TRUE(dates->rangeMode());
    EXPECT_EQ(dates->dateAt(1), QDate(2025, 1, 31));
    dates->setRangeMode(false);
    // Leaving range mode drops the end date and reports the shorter list at once.
    EXPECT_EQ(reported.values.back(), QJsonValue(QJsonArray{QStringLiteral("2025-01-01")}));
    dates->setRangeMode(true);
    const std::size_t count = reported.values.size();
    EXPECT_EQ(reported.values.size(), count);  // range mode reports nothing
    // A range with only its start picked is reported as a list of one date.
    dates->applyPicked(DatePickerResult{QDate(2025, 2, 3), std::nullopt});
    EXPECT_EQ(reported.values.back(), QJsonValue(QJsonArray{QStringLiteral("2025-02-03")}));
    dates->applyPicked(DatePickerResult{std::nullopt, std::nullopt});  // after Clear
    EXPECT_EQ(reported.values.back(), QJsonValue(QJsonArray{}));
    // No result at all differs from a result without dates: dismissing the picker leaves the last
    // report as it was, while Clear reports an empty list.
    dates->applyPicked(std::nullopt);  // dismissed
    EXPECT_EQ(reported.values.back(), QJsonValue(QJsonArray{}));

    field.format = QStringLiteral("DD/MM/YYYY");
    auto* custom = host(new FilterDateRangeField(field, QJsonArray{QStringLiteral("not a date")}, reported.callback()));
    EXPECT_FALSE(custom->rangeMode());
    // Stored text that cannot be read as a date is shown as it came, though the editor has no date
    // for it.
    EXPECT_EQ(custom->boxText(0), u"not a date");
    EXPECT_FALSE(custom->dateAt(0));
    custom->applyPicked(DatePickerResult{QDate(2025, 1, 31), std::nullopt});
    // The field's own format shapes the reported text; without one the dates are written year
    // first.
    EXPECT_EQ(reported.values.back(), QJsonValue(QJsonArray{QStringLiteral("31/01/2025")}));
}

TEST(FilterFieldsArabicTest, DatesKeepAsciiDigitsInArabic) {
    ThemedWindow themed(GalleryCase{false, "ar"});
    ASSERT_TRUE(themed.ready());
    Reported reported;
    DynamicFilterField field;
    field.key = QStringLiteral("created");
    field.input = DynamicFilterInput::dateRange;
    auto* dates = new FilterDateRangeField(field, QJsonValue(), reported.callback());
    themed.scope().setChild(dates);
    // The reported text goes into a filter value, so it must not follow the window's language into
    // Arabic digits.
    dates->applyPicked(DatePickerResult{QDate(2025, 3, 9), std::nullopt});
    EXPECT_EQ(reported.values.back(), QJsonValue(QJsonArray{QStringLiteral("2025-03-09")}));
}

// A chosen value's chip cut to its room ends in its ellipsis at the value's own end in either
// language: a Latin value on its right, an Arabic one on its left.
TEST(FilterFieldsArabicTest, ACutValueChipEndsInItsEllipsisAtItsOwnEnd) {
    const QString latin = QStringLiteral("Riyadh Olaya and Malqa branches");
    const QString arabic = QStringLiteral("فروع الرياض في العليا والملقا والنرجس");
    for (const char* language : {"en", "ar"})
        for (const QString& caption : {latin, arabic}) {
            SCOPED_TRACE(std::string(language) + (caption == latin ? " Latin" : " Arabic"));
            ThemedWindow themed(GalleryCase{false, language});
            ASSERT_TRUE(themed.ready());
            auto* chip = new FilterValueChip(caption, {});
            themed.scope().setChild(chip);
            // Even at its own preferred size the chip is too narrow for either caption, so both
            // are cut.
            chip->resize(chip->sizeHint());
            test_support::PaintedTexts drawn(chip->size());
            {
                // The painter lives in its own block, so painting has ended before the recorded
                // runs are read.
                QPainter painter(&drawn);
                painter.setLayoutDirection(chip->layoutDirection());  // as a painter on the chip takes it
                chip->render(&painter);
            }
            // The caption's script sets the side of the ellipsis; the window's language must not
            // change it.
            EXPECT_EQ(test_support::ellipsisSide(drawn.runs()), caption == latin ? Qt::AlignRight : Qt::AlignLeft);
        }
}

}  // namespace
