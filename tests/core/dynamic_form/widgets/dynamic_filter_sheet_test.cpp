/*
 * Drives the filter sheet, its options panel and the paginated select as real widgets in a window,
 * and checks their state as well as what they paint. A sheet holds a draft of FilterValues that
 * its editors change, and apply() passes it to onApply, which the tests collect in a vector. The
 * field helpers feed forLeading(), so a new leading choice swaps both the editors and the keys of
 * the draft. The gallery tests repeat the layout checks for each language and theme case and save
 * pictures. Events are processed after a widget is placed and before it is measured or painted.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include "core/dynamic_form/widgets/dynamic_filter_sheet.h"
#include "core/dynamic_form/widgets/filter_fields/filter_date_range_field.h"
#include "core/dynamic_form/widgets/filter_fields/filter_field_shell.h"
#include "core/dynamic_form/widgets/filter_fields/filter_options_panel.h"
#include "core/dynamic_form/widgets/filter_fields/panel_placement.h"
#include "core/dynamic_form/widgets/filter_fields/filter_select_field.h"
#include "core/dynamic_form/widgets/filter_fields/filter_text_field.h"
#include "core/dynamic_form/widgets/paginated_select_field.h"
#include "core/helpers/clock.h"
#include "remote_options_fake.h"
#include "support/await.h"
#include "support/kit_settings_guard.h"
#include "support/painted_texts.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/toggles/app_pill_toggle.h"

namespace {

// Builds a field directly, without the JSON mapper. Members not set here, such as datatype and
// remote, keep their defaults until a caller fills them in.
DynamicFilterField field(const QString& key, DynamicFilterInput input, const QString& en, const QString& ar,
                         QList<DynamicFilterOption> options = {}, bool multiple = false) {
    DynamicFilterField f;
    f.key = key;
    f.input = input;
    f.labels = {{QStringLiteral("en"), en}, {QStringLiteral("ar"), ar}};
    f.options = std::move(options);
    f.multiple = multiple;
    return f;
}

DynamicFilterOption opt(const QString& value, const QString& en, const QString& ar) {
    return DynamicFilterOption{value, en, ar, std::nullopt};
}

// The choice that decides which other fields are shown. Its "all" option stands for no
// restriction: choosing it leaves no order_type key in the draft.
DynamicFilterField leadingField() {
    DynamicFilterField f = field(QStringLiteral("order_type"), DynamicFilterInput::select, QStringLiteral("Order Type"),
                                 QStringLiteral("نوع الطلب"),
                                 {opt(QStringLiteral("all"), QStringLiteral("All"), QStringLiteral("الكل")),
                                  opt(QStringLiteral("order"), QStringLiteral("Orders"), QStringLiteral("الطلبات")),
                                  opt(QStringLiteral("sub_order"), QStringLiteral("Sub Orders"), QStringLiteral("الطلبات الفرعية"))});
    f.datatype = QStringLiteral("string");
    return f;
}

// One field of each input kind, so a sheet built from this list has a select, a text and a date
// range editor. The select takes several values, which is why its stored value is an array.
QList<DynamicFilterField> orderFields() {
    return {field(QStringLiteral("filters[order_status]"), DynamicFilterInput::select, QStringLiteral("Order Status"),
                  QStringLiteral("حالة الطلب"),
                  {opt(QStringLiteral("pending"), QStringLiteral("Pending"), QStringLiteral("قيد الانتظار")),
                   opt(QStringLiteral("processing"), QStringLiteral("Processing"), QStringLiteral("قيد التجهيز"))},
                  true),
            field(QStringLiteral("reference"), DynamicFilterInput::text, QStringLiteral("Reference"), QStringLiteral("المرجع")),
            field(QStringLiteral("created_at"), DynamicFilterInput::dateRange, QStringLiteral("Created"), QStringLiteral("الإنشاء"))};
}

// Shares no key with orderFields(), so a value that survives a switch between the two lists can be
// recognised by its key.
QList<DynamicFilterField> subOrderFields() {
    return {field(QStringLiteral("filters[sub_order_status]"), DynamicFilterInput::select, QStringLiteral("Sub Order Status"),
                  QStringLiteral("حالة الطلب الفرعي"),
                  {opt(QStringLiteral("pending"), QStringLiteral("Pending"), QStringLiteral("قيد الانتظار"))}, true),
            field(QStringLiteral("waybill"), DynamicFilterInput::text, QStringLiteral("Waybill"), QStringLiteral("بوليصة الشحن"))};
}

QList<DynamicFilterField> forLeading(const std::optional<QString>& v) {
    // An empty optional is unequal to any text, so no choice falls through both tests just as
    // "all" does and gets the three order fields followed by the two sub-order fields.
    if (v == u"order") return orderFields();
    if (v == u"sub_order") return subOrderFields();
    return orderFields() + subOrderFields();
}

// The returned callback keeps the raw pointer, so the vector must still exist whenever the sheet
// is applied. The leading field is passed apart from the others, which come from fieldsForLeading.
DynamicFilterSheet::Options leadingOptions(FilterValues values, std::vector<FilterValues>* applied) {
    DynamicFilterSheet::Options o;
    o.title = QStringLiteral("Filter Orders");
    o.titleAr = QStringLiteral("تصفية الطلبات");
    o.values = std::move(values);
    o.leadingField = leadingField();
    o.fieldsForLeading = forLeading;
    o.onApply = [applied](const FilterValues& v) { applied->push_back(v); };
    return o;
}

class DynamicFilterSheetTest : public ::testing::Test {
protected:
    // Light theme and English; a test that needs another language makes its own window.
    DynamicFilterSheetTest() : themed(GalleryCase{false, "en"}) {
        themed.window().resize(1000, 900);
        themed.window().show();
    }
    // Places a sheet in the themed scope, from which it takes its language, and lets pending
    // layout work run before the test looks at it. The tests do not delete the returned sheet
    // themselves.
    DynamicFilterSheet* make(DynamicFilterSheet::Options options) {
        auto* sheet = new DynamicFilterSheet(std::move(options));
        themed.scope().setChild(sheet);
        QApplication::processEvents();
        return sheet;
    }
    ThemedWindow themed;
    std::vector<FilterValues> applied;
};

TEST_F(DynamicFilterSheetTest, TheLeadingChoiceShowsItsFieldsAndDropsEveryOtherKey) {
    // "never_shown" belongs to no field. It is there to show that opening and applying the sheet
    // keeps a key no editor covers, and that only a change of the leading choice drops it.
    const FilterValues values{{QStringLiteral("order_type"), QStringLiteral("sub_order")},
                              {QStringLiteral("filters[sub_order_status]"), QJsonArray{QStringLiteral("pending")}},
                              {QStringLiteral("never_shown"), 3}};
    auto* sheet = make(leadingOptions(values, &applied));
    ASSERT_NE(sheet->leadingSwitcher(), nullptr);
    EXPECT_EQ(sheet->leadingSwitcher()->value().toString(), u"sub_order");
    ASSERT_EQ(sheet->shownFields().size(), 2);
    EXPECT_EQ(sheet->shownFields()[0].key, u"filters[sub_order_status]");
    sheet->apply();
    EXPECT_EQ(applied.back(), values);  // nothing edited: the values as they came

    // The draft is cut down to the leading key alone: the sub-order status and "never_shown" both
    // go, although nobody cleared them.
    sheet->setLeading(QStringLiteral("order"));
    EXPECT_EQ(sheet->draft(), (FilterValues{{QStringLiteral("order_type"), QStringLiteral("order")}}));
    EXPECT_EQ(sheet->shownFields().first().key, u"filters[order_status]");
    sheet->setLeading(QStringLiteral("all"));
    // "all" is stored as the absence of the key, so the draft is empty while the switcher still
    // reads "all". A stored "all" would make an unfiltered sheet look filtered.
    EXPECT_TRUE(sheet->draft().isEmpty());
    EXPECT_EQ(sheet->leadingSwitcher()->value().toString(), u"all");
}

TEST_F(DynamicFilterSheetTest, ResetEmptiesTheDraftAndEveryEditorFollows) {
    const FilterValues values{{QStringLiteral("reference"), QStringLiteral("R-1")},
                              {QStringLiteral("filters[order_status]"), QJsonArray{QStringLiteral("pending")}}};
    DynamicFilterSheet::Options o;
    o.title = QStringLiteral("Filter Orders");
    o.fields = orderFields();
    o.values = values;
    o.onApply = [this](const FilterValues& v) { applied.push_back(v); };
    auto* sheet = make(o);
    // The cast gives null for an editor of another type, so the check below covers the kind of
    // editor as well as its presence.
    auto* text = dynamic_cast<FilterTextField*>(sheet->editorFor(QStringLiteral("reference")));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->edit()->text(), u"R-1");
    // The pointer taken before the reset is read after it, so reset() has to empty the existing
    // editors in place and not put new ones in their stead.
    sheet->reset();
    EXPECT_TRUE(text->edit()->text().isEmpty());
    EXPECT_EQ(dynamic_cast<FilterSelectField*>(sheet->editorFor(QStringLiteral("filters[order_status]")))->chips().size(), 0);
    sheet->apply();
    // Nothing was applied before this point, so back() is valid only because apply() reports even
    // an empty draft.
    EXPECT_TRUE(applied.back().isEmpty());
    // An empty date list counts as nothing.
    sheet->set(QStringLiteral("created_at"), QJsonArray{QStringLiteral("2025-01-01")});
    auto* dates = dynamic_cast<FilterDateRangeField*>(sheet->editorFor(QStringLiteral("created_at")));
    ASSERT_NE(dates, nullptr);
    // A result without dates makes the editor report an empty array; the sheet removes the key
    // instead of storing that array.
    dates->applyPicked(DatePickerResult{});
    EXPECT_FALSE(sheet->draft().contains(QStringLiteral("created_at")));
}

TEST_F(DynamicFilterSheetTest, TypedTextStaysWithItsFieldWhenTheLeadingChoiceChanges) {
    auto* sheet = make(leadingOptions({}, &applied));
    auto* reference = dynamic_cast<FilterTextField*>(sheet->editorFor(QStringLiteral("reference")));
    ASSERT_NE(reference, nullptr);
    // Real key events are used because the draft has to follow what is typed, before any apply().
    QTest::keyClicks(reference->edit(), QStringLiteral("R-9"));
    EXPECT_EQ(sheet->draft().value(QStringLiteral("reference")), QJsonValue(QStringLiteral("R-9")));
    sheet->setLeading(QStringLiteral("sub_order"));
    QApplication::processEvents();
    // Both fields are text fields, so an editor reused for the new list would carry "R-9" over to
    // the waybill. The editor is looked up again, and the old pointer is not touched after the
    // switch.
    auto* waybill = dynamic_cast<FilterTextField*>(sheet->editorFor(QStringLiteral("waybill")));
    ASSERT_NE(waybill, nullptr);
    EXPECT_TRUE(waybill->edit()->text().isEmpty());
    EXPECT_EQ(sheet->editorFor(QStringLiteral("reference")), nullptr);
    EXPECT_FALSE(sheet->draft().contains(QStringLiteral("reference")));
}

TEST_F(DynamicFilterSheetTest, CaptionsFollowTheLanguageWithFallbacks) {
    auto* sheet = make(DynamicFilterSheet::Options{});
    // No labels at all gives an empty caption, not an error.
    EXPECT_EQ(sheet->fieldLabel({}), u"");
    EXPECT_EQ(sheet->fieldLabel({{QStringLiteral("ar"), QStringLiteral("الحالة")}}), u"الحالة");
    // The caption language comes from the window a sheet sits in, so the Arabic half needs a
    // window of its own.
    ThemedWindow arabic(GalleryCase{false, "ar"});
    ASSERT_TRUE(arabic.ready());
    auto* ar = new DynamicFilterSheet(DynamicFilterSheet::Options{});
    arabic.scope().setChild(ar);
    EXPECT_EQ(ar->fieldLabel({{QStringLiteral("en"), QStringLiteral("Status")}}), u"Status");
    // Only a missing entry falls back to the other language. An Arabic entry that is present but
    // empty is taken as it is, so the caption is empty although an English one exists.
    EXPECT_EQ(ar->fieldLabel({{QStringLiteral("en"), QStringLiteral("Status")}, {QStringLiteral("ar"), QString()}}), u"");
}

TEST_F(DynamicFilterSheetTest, ABuilderThatGivesNothingLeavesTheDefaultEditorAndDatesHaveNoCaption) {
    DynamicFilterSheet::Options o;
    o.fields = orderFields();
    int asked = 0;
    // Returning null means that the builder has no editor for this field, and the sheet then makes
    // its usual one.
    o.fieldBuilder = [&asked](const DynamicFilterField&, const QJsonValue&, FilterEditor::OnChanged) -> FilterEditor* {
        ++asked;
        return nullptr;
    };
    auto* sheet = make(o);
    // Once for each of the three fields: building the sheet must not ask twice.
    EXPECT_EQ(asked, 3);
    EXPECT_NE(dynamic_cast<FilterSelectField*>(sheet->editorFor(QStringLiteral("filters[order_status]"))), nullptr);
    QStringList captions;
    for (QWidget* w : sheet->findChildren<QWidget*>())
        if (auto* label = dynamic_cast<FilterFieldLabel*>(w)) captions.append(label->caption());
    // Three fields but two captions, as the date range adds no FilterFieldLabel.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Order Status"), QStringLiteral("Reference")}));
}

// The paginated select with seeds, an error and "Load more".
// A shown options panel changes its shape over 200 ms; one that appears stands at once, and
// under reduced motion every change is at once.
TEST(FilterOptionsPanelTest, AShownPanelsShapeChangesOverItsTime) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        // Declared before the window, so the setting outlasts the panel's window in each turn of
        // the loop.
        ReduceMotionGuard motion{reduced};
        QWidget window;
        window.resize(600, 800);
        window.show();
        auto* panel = new FilterOptionsPanel(&window, false, false, {});
        auto rows = [](int n) {
            QList<OptionRow> list;
            for (int i = 0; i < n; ++i) list.append(OptionRow{QStringLiteral("Option %1").arg(i), {}, false});
            return list;
        };
        panel->setRows(rows(6));
        PanelPlacement placement;
        placement.maxHeight = 320;
        placement.width = 260;
        placement.anchor = QPointF(20, 40);
        panel->place(placement);
        // Read straight after place(), since a panel that has just appeared takes its full height
        // without a transition.
        const int tall = panel->height();
        panel->setRows(rows(1));
        // contentHeight() is the height the new rows call for, whatever height the panel has at
        // this moment.
        const int shortHeight = panel->contentHeight();
        ASSERT_LT(shortHeight, tall);
        if (!reduced) {
            // No event has run since setRows(), so the panel must still be at its old height; a
            // panel that jumped would fail here.
            EXPECT_EQ(panel->height(), tall);
            // One second leaves ample room for the 200 ms change on a slow machine.
            ASSERT_TRUE(test_support::waitUntil([&] { return panel->height() == shortHeight; }, std::chrono::seconds(1)));
        }
        // Under reduced motion this is reached without any waiting, which is what proves that the
        // change was immediate.
        EXPECT_EQ(panel->height(), shortHeight);
    }
}

// An option's caption and subtitle start at the row's start edge in either language, and a cut
// caption ends in its ellipsis at its own end: a Latin one on its right, an Arabic one on its left.
TEST(FilterOptionsPanelTest, ItsCaptionsStartAtTheRowsStartAndACutOneEndsInItsEllipsisAtItsOwnEnd) {
    const QString latin = QStringLiteral("Olaya Street branch of the Riyadh central kitchen and its cold store");
    const QString arabic = QStringLiteral("فرع شارع العليا التابع للمطبخ المركزي في الرياض ومستودع التبريد الملحق به");
    // Short and long captions in both scripts, with and without a subtitle. The two long ones do
    // not fit a panel 260 wide and are the ones that get cut.
    const QList<OptionRow> rows{{QStringLiteral("Olaya"), QStringLiteral("Riyadh"), false},
                                {QStringLiteral("العليا"), {}, true},
                                {latin, {}, false},
                                {arabic, QStringLiteral("جدة"), true}};
    for (const char* language : {"en", "ar"})
        for (const bool multiple : {false, true}) {
            SCOPED_TRACE(std::string(language) + (multiple ? " multiple" : " single"));
            ThemedWindow themed{GalleryCase{false, language}};
            ASSERT_TRUE(themed.ready());
            themed.window().resize(600, 800);
            themed.window().show();
            auto* panel = new FilterOptionsPanel(&themed.scope(), multiple, false, {});
            panel->setRows(rows);
            PanelPlacement placement;
            placement.maxHeight = 400;
            placement.width = 260;
            placement.anchor = QPointF(20, 40);
            panel->place(placement);
            auto* list = panel->findChild<QListView*>();
            ASSERT_NE(list, nullptr);
            // Stops the test here on a mismatch, because the loop uses the same index for the
            // model and for the rows.
            ASSERT_EQ(list->model()->rowCount(), rows.size());
            const bool rtl = QString::fromLatin1(language) == QLatin1String("ar");
            for (int row = 0; row < rows.size(); ++row) {
                const OptionRow& option = rows.at(row);
                SCOPED_TRACE(option.caption.left(8).toStdString());
                const QModelIndex index = list->model()->index(row, 0);
                const QRect rect = list->visualRect(index);
                const std::vector<test_support::PaintedRun> runs = test_support::paintedItem(list, index);
                for (const QString& text : {option.caption, option.subtitle}) {
                    // A cut caption is not painted in full, so it cannot be found by its whole
                    // text; the check after this loop handles it.
                    if (text.isEmpty() || text == latin || text == arabic) continue;
                    const std::vector<test_support::PaintedRun> line = test_support::lineOf(runs, text);
                    ASSERT_EQ(line.size(), 1u) << text.toStdString();
                    // The middle of a short text lies in the half of the row where it starts: left
                    // in English, right in Arabic. The window's language decides this and not the
                    // script, so "Olaya" must lie on the right in an Arabic window.
                    const double middle = (line.front().left + line.front().right) / 2;
                    if (rtl) EXPECT_GT(middle, rect.center().x()) << text.toStdString();
                    else EXPECT_LT(middle, rect.center().x()) << text.toStdString();
                }
                if (option.caption == latin || option.caption == arabic) {
                    // The first word is enough to find the line, since the cut removes the
                    // caption's tail.
                    std::vector<test_support::PaintedRun> caption = test_support::lineOf(runs, option.caption.section(u' ', 0, 0));
                    // Here the script decides and not the window: the Latin caption ends on the
                    // right even in an Arabic window.
                    EXPECT_EQ(test_support::ellipsisSide(caption), option.caption == latin ? Qt::AlignRight : Qt::AlignLeft);
                }
            }
        }
}

class FilterGalleryTest : public ::testing::Test {
protected:
    ReduceMotionGuard still{true};  // pictures of where each panel comes to rest
    // The macro has to be a string literal, because it is joined to the folder name at compile
    // time.
    static QString artifacts() { return QStringLiteral(VANTO_TEST_ARTIFACTS "/dynamic_form"); }
    static void expectClean(const QWidget& widget, const GalleryCase& c, const QString& what) {
        // The problems are joined and compared with an empty text, so a failure prints all of them
        // and not just their number.
        EXPECT_EQ(test_support::galleryProblems(widget, c.arabic()).join(u'\n').toStdString(), "")
            << what.toStdString() << (c.dark ? " dark " : " light ") << c.language;
    }
};

TEST_F(FilterGalleryTest, ThePaginatedSelectWithSeedsAnErrorAndLoadMore) {
    for (const GalleryCase& c : allGalleryCases()) {
        ThemedWindow themed(c);
        ASSERT_TRUE(themed.ready());
        themed.window().resize(1200, 700);
        themed.window().show();
        ManualClock clock;
        FakeOptionsSource source;
        auto* host = new QWidget;
        auto* row = new QHBoxLayout(host);
        row->setContentsMargins(20, 20, 20, 20);
        row->setSpacing(40);
        std::vector<PaginatedSelectField*> fields;
        // The three selects differ on purpose: the first has seed options and one choice, the
        // second has no seeds, and the third has seeds, takes several values and starts with 1 and
        // 2 chosen.
        for (int i = 0; i < 3; ++i) {
            DynamicFilterField f = field(QStringLiteral("driver%1").arg(i), DynamicFilterInput::select, QStringLiteral("Driver"),
                                         QStringLiteral("السائق"),
                                         i == 1 ? QList<DynamicFilterOption>{}
                                                : namedOptions(1, 3, c.arabic() ? QStringLiteral("سائق") : QStringLiteral("Driver")),
                                         i == 2);
            DynamicFilterRemote remote;
            remote.fullUrl = QStringLiteral("https://tenant.example/api/drivers");
            remote.allowSearch = true;
            remote.hasMoreOptions = true;
            f.remote = remote;
            auto* select = new PaginatedSelectField(f, i == 2 ? QJsonValue(QJsonArray{1, 2}) : QJsonValue(), {}, source.fetcher(), clock);
            fields.push_back(select);
            row->addWidget(select, 1, Qt::AlignTop);
        }
        themed.scope().setChild(host);
        QApplication::processEvents();
        // Opening them in this order sets the numbers used below: request 0 belongs to the first
        // select, 1 to the second and 2 to the third.
        for (PaginatedSelectField* select : fields) select->toggleOpen();
        // Seeds while page 1 loads; a failed first page without options; "Load more".
        source.answer(2, RemoteOptionsPage{namedOptions(1, 6, c.arabic() ? QStringLiteral("سائق") : QStringLiteral("Driver")), true});
        QApplication::processEvents();
        // The first select is still waiting for its page, but has seeds to show, so it has a thin
        // progress line above usable options.
        EXPECT_TRUE(fields[0]->panel()->thinProgressShown());
        EXPECT_EQ(fields[2]->panel()->footer(), FilterOptionsPanel::Footer::loadMore);
        for (PaginatedSelectField* select : fields) expectClean(*select->panel(), c, QStringLiteral("paginated select panel"));
        themed.window().grab().save(c.artifactPath(artifacts(), QStringLiteral("paginated_select")));
        // With no seeds to fall back on, the failure takes over the body of the second panel.
        source.answer(1, std::unexpected(Failure::of(QStringLiteral("down"), QStringLiteral("down"))));
        // An empty page that says more will follow still has to offer "Load more"; otherwise the
        // rest could not be reached.
        source.answer(0, RemoteOptionsPage{{}, true});
        QApplication::processEvents();
        EXPECT_EQ(fields[0]->panel()->footer(), FilterOptionsPanel::Footer::loadMore);
        EXPECT_EQ(fields[1]->panel()->body(), FilterOptionsPanel::Body::error);
        for (PaginatedSelectField* select : fields) expectClean(*select->panel(), c, QStringLiteral("paginated select answered"));
        themed.window().grab().save(c.artifactPath(artifacts(), QStringLiteral("paginated_select_answered")));
        // Closed while this case's window still exists, before the next case builds its own.
        for (PaginatedSelectField* select : fields) select->close();
    }
}

// Layout and picture checks; the typed reference is data.
void expectSheetClean(const QWidget& sheet, bool arabic, bool dark, const QString& what) {
    const test_support::PictureCase picture{arabic, dark, {QStringLiteral("R-1042")}};
    EXPECT_EQ(test_support::galleryProblems(sheet, picture).join(u'\n').toStdString(), "")
        << what.toStdString() << (dark ? " dark " : " light ") << (arabic ? "ar" : "en");
}

// The sheet with its leading choice, a multiple select, a text and a date range, in each case and
// once more after the language changes while it is open.
TEST_F(FilterGalleryTest, TheSheetInEachLanguageAndThemeAndAfterALanguageChange) {
    for (const GalleryCase& c : allGalleryCases()) {
        ThemedWindow themed(c);
        ASSERT_TRUE(themed.ready());
        themed.window().resize(1000, 900);
        themed.window().show();
        std::vector<FilterValues> applied;
        const FilterValues values{{QStringLiteral("order_type"), QStringLiteral("order")},
                                  {QStringLiteral("filters[order_status]"), QJsonArray{QStringLiteral("pending")}},
                                  {QStringLiteral("reference"), QStringLiteral("R-1042")}};
        auto* sheet = new DynamicFilterSheet(leadingOptions(values, &applied));
        themed.scope().setChild(sheet);
        QApplication::processEvents();
        expectSheetClean(*sheet, c.arabic(), c.dark, QStringLiteral("filter sheet"));
        themed.window().grab().save(c.artifactPath(artifacts(), QStringLiteral("filter_sheet")));
        const QString other = c.arabic() ? QStringLiteral("en") : QStringLiteral("ar");
        // Changes the language under the open sheet. The same sheet is checked again afterwards,
        // so its texts and layout direction have to follow without a rebuild by the caller.
        themed.scope().setLocale(QLocale(other));
        ASSERT_TRUE(test_support::waitUntil([&] { return themed.scope().languageCode() == other; }));
        // While the fade widget exists it could still show the old look, so the picture waits
        // until it is gone.
        ASSERT_TRUE(test_support::waitUntil(
            [&] { return themed.window().findChildren<QWidget*>(QStringLiteral("themeChangeFade")).isEmpty(); }));
        QApplication::processEvents();
        // The expected language is now the opposite of the case's, while the theme stays as it
        // was.
        expectSheetClean(*sheet, !c.arabic(), c.dark, QStringLiteral("filter sheet after a language change"));
        // The case still names the starting language, so the picture for an English case shows the
        // sheet in Arabic.
        themed.window().grab().save(c.artifactPath(artifacts(), QStringLiteral("filter_sheet_switched")));
    }
}

}  // namespace
