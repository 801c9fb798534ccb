/*
 * Checks the list of sub-orders, as table rows or compact tiles, and the section that shows a
 * sub-order's parent. The first test compares plain texts; the others call open for a language and
 * width, then place a section on the page and inspect or click it. A test that needs a second
 * window calls TearDown first, because open replaces the window and page without clearing the old
 * ones. Dates are judged against a fixed clock at 15:00 on 5 March 2026, which is what makes Today
 * and Yesterday predictable.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "features/orders_management/view/orders_view_fixtures.h"
#include "features/orders_management/view/utils/order_chip_styles.h"
#include "features/orders_management/view/widgets/detail/detail_sub_orders_section.h"
#include "features/orders_management/view/widgets/shared/order_chip.h"
#include "support/kit_settings_guard.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/display/kit_text.h"

using namespace orders_view_fixtures;

namespace {

// A section shown in a themed window of a width (wide tables from 920, tiles below).
class SubOrderSectionsTest : public ::testing::Test {
protected:
    // Makes the window and an empty page for place to fill. ASSERT_TRUE needs a function that
    // returns void, and when it fails it leaves this function only, not the calling test.
    void open(const char* language, int width) {
        themed_ = std::make_unique<ThemedWindow>(GalleryCase{false, language});
        ASSERT_TRUE(themed_->ready());
        page_ = new QWidget;
        column_ = new QVBoxLayout(page_);
        themed_->scope().setChild(page_);
        themed_->window().resize(width, 900);
        themed_->window().show();
    }
    template <class T>
    T* place(T* section) {
        // The layout makes page_ the owner, so the returned pointer is valid until TearDown. The
        // event passes let the section receive its width and settle on rows or tiles before a test
        // looks at it.
        column_->addWidget(section);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        return section;
    }
    // Detaches the page, deletes it and only then closes the window. Some tests call this between
    // two windows and gtest calls it again at the end, so each pointer is cleared and a second run
    // finds nothing to do.
    void TearDown() override {
        if (themed_) themed_->scope().setChild(nullptr);
        delete page_;
        page_ = nullptr;
        themed_.reset();
    }
    static QStringList textsOf(const QWidget* w) {
        QStringList texts;
        for (const KitText* t : childWidgetsOf<KitText>(w)) texts.append(t->text());
        return texts;
    }

    ReduceMotionGuard still_{true};
    // Sections receive a pointer to this clock, so it has to outlive them; TearDown deletes the
    // page while the clock still exists.
    ManualClock clock_{QDateTime(QDate(2026, 3, 5), QTime(15, 0))};
    std::unique_ptr<ThemedWindow> themed_;
    QWidget* page_ = nullptr;
    QVBoxLayout* column_ = nullptr;
};

// Checks the text helpers without a window: days are padded to two digits, and an invalid date or
// a missing place becomes a dash.
TEST(SubOrderRowsTest, DatesPlacesAndStatusLabels) {
    EXPECT_EQ(sub_order_rows::tableDate(QDateTime(QDate(2025, 3, 5), QTime(10, 0))), QStringLiteral("05 Mar 2025"));
    EXPECT_EQ(sub_order_rows::tableDate(QDateTime(QDate(2025, 12, 31), QTime(23, 0))), QStringLiteral("31 Dec 2025"));
    EXPECT_EQ(sub_order_rows::tableDate(QDateTime()), QStringLiteral("—"));

    auto sub = subOrder(77, QStringLiteral("pending"));
    subOf(sub).destination.name = BilingualMessage{QString(), QStringLiteral("مركز جدة")};
    EXPECT_EQ(sub_order_rows::fromName(*sub), QStringLiteral("Riyadh Store"));
    EXPECT_EQ(sub_order_rows::toName(*sub), QStringLiteral("—"));  // the Arabic name is not shown
    const auto main = mainOrder(9, QStringLiteral("pending"));
    EXPECT_EQ(sub_order_rows::fromName(*main), QStringLiteral("—"));
    EXPECT_EQ(sub_order_rows::toName(*main), QStringLiteral("—"));

    // The configuration knows a single status, so any other status has to take the fallback path.
    const OrderConfigEntity config({}, {OrderStatusDef{QStringLiteral("processing"), {QStringLiteral("Preparing"), QStringLiteral("يجهز")}, {}}},
                                   {}, {});
    // An absent and an empty status both give a dash even though a configuration is present. A
    // known status gives its name in the chosen language, and without a configuration the raw
    // status text is shown.
    struct Case {
        std::optional<QString> status;
        std::optional<OrderConfigEntity> config;
        bool arabic;
        QString label;
    } const cases[] = {
        {std::nullopt, config, false, QStringLiteral("—")},
        {QString(), config, false, QStringLiteral("—")},
        {QStringLiteral("processing"), config, false, QStringLiteral("Preparing")},
        {QStringLiteral("processing"), config, true, QStringLiteral("يجهز")},
        {QStringLiteral("on hold"), config, false, QStringLiteral("on hold")},  // unknown: the text itself
        {QStringLiteral("processing"), std::nullopt, false, QStringLiteral("processing")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sub_order_rows::parentStatusLabel(c.arabic, c.status, c.config), c.label) << c.status.value_or("none").toStdString();
    // An empty status must get the neutral colours, so the dash does not look like a real state.
    EXPECT_EQ(order_chip_styles::chipColorsForTone(chipToneForStatus(QString())),
              order_chip_styles::chipColorsForTone(OrderChipTone::neutral));
    EXPECT_EQ(sub_order_rows::parentReference(false, 9), QStringLiteral("#ORD-9"));
}

// At 1400 pixels the section is a table. Of rows 0, 1 and 2 only row 1 is tinted, and clicking its
// button has to hand over the sub-order with id 2.
TEST_F(SubOrderSectionsTest, WideTableTintsTheMiddleRowAndOpensBySubOrder) {
    open("en", 1400);
    QList<OrderPtr> opened;
    auto* section = place(new DetailSubOrdersSection({subOrder(1, QStringLiteral("pending")), subOrder(2, QStringLiteral("processing")),
                                                      subOrder(3, QStringLiteral("ready for pickup"))},
                                                     std::nullopt, false, [&](OrderPtr o) { opened.append(o); }, &clock_, page_));
    ASSERT_TRUE(section->isWideLayout());
    const QList<SubOrderRow*> rows = section->rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_FALSE(rows[0]->isTinted());
    EXPECT_TRUE(rows[1]->isTinted());
    EXPECT_FALSE(rows[2]->isTinted());
    const QStringList header = textsOf(section->content());
    for (const char* label : {"Order ID", "Creation Date", "Items", "From", "To", "Status", "Action"})
        EXPECT_TRUE(header.contains(QString::fromLatin1(label))) << label;
    // The sub-orders are created without a date, so the expected day is the default of the
    // fixture.
    EXPECT_TRUE(rows[0]->cellTexts().contains(bidi::ltr(QStringLiteral("05 Mar 2026"))));
    ASSERT_NE(rows[1]->openButton(), nullptr);
    QTest::mouseClick(rows[1]->openButton(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front()->id, 2);
}

// An empty callback means that nothing can be opened: table rows get no button, and tiles report
// that they do not open and must accept a click without calling the empty function.
TEST_F(SubOrderSectionsTest, WithoutOpeningThereIsNoEyeAndTilesIgnoreTaps) {
    for (const int width : {1400, 800}) {
        open("en", width);
        auto* section = place(new DetailSubOrdersSection({subOrder(1, QStringLiteral("pending")), subOrder(2, QStringLiteral("pending"))},
                                                         std::nullopt, true, {}, &clock_, page_));
        for (SubOrderRow* row : section->rows()) EXPECT_EQ(row->openButton(), nullptr);
        for (CompactSubOrderTile* tile : section->tiles()) {
            EXPECT_FALSE(tile->opens());
            QTest::mouseClick(tile, Qt::LeftButton);  // nothing to run
        }
        // One of the two lists may be empty at a given width, so its loop above checks nothing;
        // the sum proves that both sub-orders were shown as rows or tiles.
        EXPECT_EQ(section->rows().size() + section->tiles().size(), 2);
        TearDown();
    }
}

// In Arabic the table still shows English month and place names, so a destination with only an
// Arabic name becomes a dash. The second half checks the tiles' relative days in English.
TEST_F(SubOrderSectionsTest, ArabicKeepsEnglishPlacesAndMonthsAndTilesSayTodayOrYesterday) {
    open("ar", 1400);
    auto arabicOnly = subOrder(1, QStringLiteral("pending"), 9, QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
    subOf(arabicOnly).destination.name = BilingualMessage{QString(), QStringLiteral("مركز جدة")};
    auto* wide = place(new DetailSubOrdersSection({arabicOnly, mainOrder(4, QStringLiteral("pending"))}, std::nullopt, false, {},
                                                  &clock_, page_));
    const QList<SubOrderRow*> rows = wide->rows();
    ASSERT_EQ(rows.size(), 2);
    const QStringList first = rows[0]->cellTexts();
    EXPECT_TRUE(first.contains(bidi::ltr(QStringLiteral("05 Mar 2025"))));
    EXPECT_TRUE(first.contains(QStringLiteral("Riyadh Store")));
    EXPECT_TRUE(first.contains(QStringLiteral("—")));
    EXPECT_FALSE(first.contains(QStringLiteral("مركز جدة")));
    // Counts exactly two dashes, so the remaining cells of the main order must have a text.
    EXPECT_EQ(rows[1]->cellTexts().count(QStringLiteral("—")), 2);  // a main order: no From, no To
    TearDown();

    open("en", 800);
    // Against the clock at 15:00 on 5 March, the first date is six hours old and the second
    // thirty, which falls on the day before.
    auto* compact = place(new DetailSubOrdersSection({subOrder(1, QStringLiteral("pending"), 9, QDateTime(QDate(2026, 3, 5), QTime(9, 0))),
                                                      subOrder(2, QStringLiteral("pending"), 9, QDateTime(QDate(2026, 3, 4), QTime(9, 0)))},
                                                     std::nullopt, false, [](OrderPtr) {}, &clock_, page_));
    const QList<CompactSubOrderTile*> tiles = compact->tiles();
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_TRUE(textsOf(tiles[0]).contains(QStringLiteral("Today")));
    EXPECT_TRUE(textsOf(tiles[1]).contains(QStringLiteral("Yesterday")));
    EXPECT_TRUE(textsOf(tiles[0]).contains(QStringLiteral("Riyadh Store → Jeddah Hub")));
}

// Runs the parent section at both widths and checks its texts, its status chip and what it passes
// on when the parent is opened.
TEST_F(SubOrderSectionsTest, TheParentSectionShowsItsSummaryAndOpensWithTheEmbeddedParent) {
    for (const int width : {1400, 800}) {
        open("en", width);
        auto sub = subOrder(77, QStringLiteral("pending"));
        // This reference points into sub, so the edits below are in place before the section is
        // built from it.
        ParentOrderSummary& parent = *subOf(sub).parent;
        parent.status = QString();
        parent.quantity = 6;
        parent.source = OrderLocationEntity{3, BilingualMessage{QStringLiteral("Riyadh Store"), QStringLiteral("متجر الرياض")}};
        auto full = mainOrder(9, QStringLiteral("processing"));
        full->isFull = true;
        // The complete parent is embedded in the sub-order, and the callback must later receive
        // this very pointer together with the id 9.
        subOf(sub).parentOrder = full;
        std::vector<std::pair<int, OrderPtr>> opened;
        auto* section = place(new SubOrderParentSection(sub, std::nullopt, [&](int id, OrderPtr p) { opened.emplace_back(id, p); },
                                                        &clock_, page_));
        const QStringList texts = section->texts();
        EXPECT_TRUE(texts.contains(QStringLiteral("Main Order")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Riyadh Store")));
        EXPECT_TRUE(texts.contains(QStringLiteral("6")) || texts.contains(QStringLiteral("\u20666\u2069")) ||
                    texts.contains(QStringLiteral("\u200e6\u200e")))
            << texts.join(u'|').toStdString();
        OrderChip* chip = childWidgetOf<OrderChip>(section->content());
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->label(), QStringLiteral("—"));
        EXPECT_EQ(chip->look().colors, order_chip_styles::chipColorsForTone(OrderChipTone::neutral));
        // Below 920 pixels the parent is opened through a link, which is clicked here; in the wide
        // layout the test calls openParent directly.
        if (width < 920) {
            auto* link = childWidgetOf<AppTextLink>(section->content());
            ASSERT_NE(link, nullptr);
            EXPECT_EQ(link->label(), QStringLiteral("View Details"));
            QTest::mouseClick(link, Qt::LeftButton);
        } else {
            section->openParent();
        }
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened.front().first, 9);
        EXPECT_EQ(opened.front().second, full);
        TearDown();
    }
    open("en", 1400);
    // Without a parent the section builds no content at all, so content() is null.
    auto orphan = subOrder(78, QStringLiteral("pending"), std::nullopt);
    auto* none = place(new SubOrderParentSection(orphan, std::nullopt, [](int, OrderPtr) {}, &clock_, page_));
    EXPECT_EQ(none->content(), nullptr);
}

}  // namespace
