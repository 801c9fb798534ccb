/*
 * Tests the order details page and the helpers that turn a stored order back into a receipt.
 * Orders are written to a temporary database through the use case, and the page watches them
 * there, so its order, lines and tenders arrive some time after it is built; a test waits for them
 * before it reads a label or prints. Printing goes to a callback that keeps the receipt data for
 * inspection, and a refused reprint shows up as an error bar with no call to it. The remaining
 * tests replace a local order by its server copy under an open page and draw the gallery.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <QDialog>
#include <QLabel>
#include <limits>

#include "features/point_of_sale/support/pos_order_fixture.h"
#include "features/point_of_sale/view/pages/order_details_page.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "features/point_of_sale/view/pages/order_reprint.h"
#include "features/point_of_sale/view/widgets/modals/tenders_modal.h"
#include "features/point_of_sale/view/widgets/table/pos_order_items_table.h"
#include "features/point_of_sale/support/gallery_texts.h"
#include "support/gallery_check.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/feedback/snack_bar.h"
#include "ui_kit/widgets/table/pos_data_grid.h"
#include "support/themed_window.h"

using test_support::await;
using test_support::waitUntil;
using namespace std::chrono_literals;

namespace {

// Adds sample orders and label lookup to the shared order fixture, which supplies the use case and
// the database.
class OrderDetailsPageTest : public PosOrderFixture {
protected:
    // Stores an order of two lines and returns its local id. The order's own totals are left as
    // params() fills them and do not follow from these lines, so a check on a total and a check on
    // a line rest on different numbers.
    qint64 sale(std::vector<TenderEntity> tenders = {}) {
        auto p = params({line(1, "10.00", "15", 3, "10", QStringLiteral("{\"en\":\"Green tea\",\"ar\":\"شاي أخضر\"}")),
                         line(2, "12.50", "15", 2, "0", QStringLiteral("{\"en\":\"Espresso\",\"ar\":\"إسبريسو\"}"))},
                        std::move(tenders));
        p.referenceNumber = QStringLiteral("20260315-RIY01-000042");
        p.qrCodeData = QStringLiteral("STORED-QR");
        return await(useCase->call(p)).value();
    }
    // Four tenders, of which three count: the last card is declined. The spaces around the second
    // Cash and the approval code are deliberate, as stored text may carry them. The amounts come
    // to 85 with the declined card and to 80 without it.
    static std::vector<TenderEntity> threeTenders() {
        auto card = tender(QStringLiteral("Card"), "20", TenderStatus::approved);
        card.approvalCode = QStringLiteral(" 123456 ");
        return {tender(QStringLiteral("Cash"), "50"), tender(QStringLiteral(" Cash "), "10"), card,
                tender(QStringLiteral("Card"), "5", TenderStatus::declined)};
    }
    // A missing label yields a marker text instead of a null access, so the comparison fails with
    // a readable message.
    static QString text(const QWidget& page, const char* name) {
        auto* label = page.findChild<QLabel*>(QString::fromLatin1(name));
        // As read: without the isolates that keep each value in its own direction.
        return label ? QString(label->text()).remove(QRegularExpression(QStringLiteral("[\\x{2066}-\\x{2069}]"))) : QStringLiteral("<none>");
    }
    static void settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
};

TEST_F(OrderDetailsPageTest, ShowsTheCardsOfAStoredOrder) {
    const qint64 id = sale(threeTenders());
    std::optional<ReceiptData> printed;
    OrderDetailsPage page(*useCase, id, std::nullopt,
                          {.printReceipt = [&](QWidget*, ReceiptData data) { printed = std::move(data); }});
    page.resize(1300, 800);
    EXPECT_TRUE(page.showsNoOrder());  // until the database answers
    // The three parts may arrive in separate turns, so the wait names each of them; an order alone
    // does not mean that its lines are there.
    ASSERT_TRUE(waitUntil([&] { return page.order() && page.lines().size() == 2 && page.tenders().size() == 4; }));
    settle();
    EXPECT_FALSE(page.showsNoOrder());
    // Counts quantities and not lines: 3 teas and 2 espressos.
    EXPECT_EQ(text(page, "itemCount"), QStringLiteral("Items: 5"));
    // The total through the money helper, the riyal sign after it.
    auto* total = page.findChild<SarPrice*>(QStringLiteral("orderTotalAmount"));
    ASSERT_NE(total, nullptr);
    // The trailing space belongs to the amount's text and keeps it apart from the riyal sign.
    EXPECT_EQ(total->amountText(), QStringLiteral("105.00 "));
    EXPECT_EQ(text(page, "orderTotalLabel"), QStringLiteral("Order Total: "));
    // The two Cash tenders become one entry once trimmed, and the two cards another.
    EXPECT_EQ(text(page, "paymentMethods"), QStringLiteral("Cash, Card"));
    EXPECT_EQ(text(page, "customerName"), QStringLiteral("Full name: Not Provided"));
    EXPECT_TRUE(text(page, "orderStatus").contains(QStringLiteral("Status: Completed")));

    page.printReceipt();
    ASSERT_TRUE(printed.has_value());
    EXPECT_EQ(printed->qrData, QStringLiteral("STORED-QR"));
    EXPECT_EQ(printed->invoiceNumber, QStringLiteral("20260315-RIY01-000042"));
    // The tenders that count come to 80 against a total of 105, so no change is due.
    EXPECT_EQ(printed->change, Money());
    ASSERT_EQ(printed->items.size(), 2u);
    EXPECT_EQ(printed->items[0].name, QStringLiteral("Green tea"));
    // The unit price includes tax but not the discount: 10.00 plus 15% is 11.50.
    EXPECT_EQ(printed->items[0].unitPrice, *Money::parse(u"11.5"));
    // Discount first, then tax: 3 x 10.00 is 30.00, less 10% is 27.00, plus 15% is 31.05.
    EXPECT_EQ(printed->items[0].lineTotal, *Money::parse(u"31.05"));
    // The declined card is left out.
    EXPECT_EQ(printed->tenders.size(), 3u);
    // Comes from the order and is not summed from the lines, which would give 27 + 25 = 52.
    EXPECT_EQ(printed->taxableAmount, *Money::parse(u"90"));
}

TEST_F(OrderDetailsPageTest, StatusesAndMethodsReadAsShown) {
    QWidget w;
    // Stored statuses vary in case, spacing and wording. Two spellings lead to In Progress, and
    // one that is not known is shown as it stands.
    EXPECT_EQ(localizedOrderStatus(&w, QStringLiteral(" Completed ")), QStringLiteral("Completed"));
    EXPECT_EQ(localizedOrderStatus(&w, QStringLiteral("in_progress")), QStringLiteral("In Progress"));
    EXPECT_EQ(localizedOrderStatus(&w, QStringLiteral("On Process")), QStringLiteral("In Progress"));
    EXPECT_EQ(localizedOrderStatus(&w, QStringLiteral("refunded")), QStringLiteral("refunded"));
    // With false as the last argument even a declined tender reads as Completed; true lets its
    // real status through.
    EXPECT_EQ(localizedTenderStatus(&w, TenderStatus::declined, false), QStringLiteral("Completed"));
    EXPECT_EQ(localizedTenderStatus(&w, TenderStatus::declined, true), QStringLiteral("Declined"));
    EXPECT_EQ(uniqueTenderMethods(threeTenders()), (QStringList{"Cash", "Card"}));

    PosOrderEntity order;
    order.totalDue = *Money::parse(u"12");
    // An order without tenders still prints one payment row: the whole amount due under the
    // fallback method name.
    const auto tenders = order_reprint::receiptTenders(order, {}, QStringLiteral("Not Provided"));
    ASSERT_EQ(tenders.size(), 1u);
    EXPECT_EQ(tenders[0].method, QStringLiteral("Not Provided"));
    EXPECT_EQ(tenders[0].amount, *Money::parse(u"12"));
}

TEST_F(OrderDetailsPageTest, AReprintWithoutLinesIsRefused) {
    auto p = params({});
    const qint64 id = await(useCase->call(p)).value();
    bool printed = false;
    OrderDetailsPage page(*useCase, id, std::nullopt, {.printReceipt = [&](QWidget*, ReceiptData) { printed = true; }});
    // There is no line count to wait for here, since an empty list looks the same before and after
    // the lines are loaded. The settle that follows gives them time to arrive.
    ASSERT_TRUE(waitUntil([&] { return page.order().has_value(); }));
    settle();
    EXPECT_TRUE(page.itemsTable()->showsEmpty());
    EXPECT_EQ(text(page, "paymentMethods"), QStringLiteral("Cash"));
    page.printReceipt();
    EXPECT_FALSE(printed);
    const auto bars = SnackBar::shownIn(&page);
    // An ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_TRUE(bars.front()->isError());
    EXPECT_EQ(bars.front()->messageText()->text(), QStringLiteral("No order items found"));
    SnackBar::clear(&page);
}

// An order stored without its QR payload gets one encoded at the reprint; a seller name the code
// cannot hold is shown as the encoder's error, and nothing prints with an empty code.
TEST_F(OrderDetailsPageTest, AReprintWhoseQrCannotBeEncodedShowsTheEncodersError) {
    const qint64 id = await(useCase->call(params({line(1, "10.00", "15", 1, "0", QStringLiteral("{\"en\":\"Tea\"}"))}))).value();
    // As an earlier release stored it: without its payload.
    await(temp.db().customStatement(QStringLiteral("UPDATE orders SET pos_order_qr_code = NULL WHERE id = ?"), {id}));
    // Shared with the page through the callback below, so a change to the tenant made later in the
    // test shows at the next print without a new page.
    auto session = std::make_shared<AppSessionSnapshot>();
    TenantEntity tenant;
    tenant.companyNameAr = QStringLiteral("شركة");
    tenant.vatNumber = QStringLiteral("300000000000003");
    session->activeTenant = tenant;
    std::optional<ReceiptData> printed;
    OrderDetailsPage page(*useCase, id, std::nullopt,
                          {.session = [&session] { return session; },
                           .printReceipt = [&](QWidget*, ReceiptData data) { printed = std::move(data); }});
    ASSERT_TRUE(waitUntil([&] { return page.order() && page.lines().size() == 1; }));
    settle();

    page.printReceipt();
    ASSERT_TRUE(printed.has_value());
    EXPECT_FALSE(printed->qrData.isEmpty());  // encoded anew from today's seller
    // Cleared so that a receipt found after the second print can only come from that print.
    printed.reset();

    // The limit counts bytes and not characters: 130 letters would fit, but each takes two bytes.
    session->activeTenant->companyNameAr = QString(130, QChar(0x0634));  // 260 bytes in UTF-8
    page.printReceipt();
    EXPECT_FALSE(printed.has_value());
    const auto bars = SnackBar::shownIn(&page);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_TRUE(bars.front()->isError());
    EXPECT_EQ(bars.front()->messageText()->text(), QStringLiteral("E-invoice QR field 1 is 260 bytes; at most 255 fit."));
    SnackBar::clear(&page);
}

// A stored file can hold amounts whose difference Money cannot keep: the reprint is refused,
// nothing throws.
TEST_F(OrderDetailsPageTest, AReprintBeyondMoneysRangeIsRefused) {
    PosOrderEntity order;
    // Each amount fits in 64 bits on its own. Subtracting the negative discount adds the two,
    // which gives about twice the largest value and cannot be held.
    order.subtotal = Money::fromMicros(std::numeric_limits<qint64>::max() - 1);
    order.discountAmount = Money::fromMicros(-(std::numeric_limits<qint64>::max() - 1));
    // Calls the builder directly, as the refusal depends on the amounts alone and needs neither a
    // page nor a database.
    const auto built = order_reprint::buildReceiptData(order, {}, {}, nullptr, QStringLiteral("Not Provided"));
    // Has to stop the test on failure, since error() may not be read from a result that holds a
    // value.
    ASSERT_FALSE(built.has_value());
    EXPECT_EQ(built.error().en, QStringLiteral("This order's amounts are too large to print."));
}

TEST_F(OrderDetailsPageTest, AnOrderReconciledWhileOpenStaysOnScreen) {
    const qint64 id = sale(threeTenders());
    // Local orders have negative ids, and the first in a new database is -1. The statements below
    // name that id outright, so the test stops here if it differs.
    ASSERT_EQ(id, -1);
    OrderDetailsPage page(*useCase, id, std::nullopt, {});
    ASSERT_TRUE(waitUntil([&] { return page.order() && page.lines().size() == 2; }));
    // What the id reconciler does in one transaction: the server's copy replaces the local rows.
    await(temp.db().run([](db::DbConnection& c) {
        // One transaction, so that a watching query cannot see the state between two steps, such
        // as an order whose lines have already moved away.
        c.transaction([](db::DbConnection& t) {
            // The copy goes in first and the old row goes last, so lines and tenders have an order
            // to point to at each step.
            t.execute(QStringLiteral("INSERT INTO orders (id, uuid, status, reference_number, total_price, send_to_pos) "
                                     "SELECT 500, 'server-uuid', status, reference_number, total_price, 1 FROM orders WHERE id = -1"));
            t.execute(QStringLiteral("UPDATE order_items SET order_id = 500 WHERE order_id = -1"));
            t.execute(QStringLiteral("UPDATE order_tenders SET order_id = 500 WHERE order_id = -1"));
            t.execute(QStringLiteral("DELETE FROM orders WHERE id = -1"));
            // Records that local id -1 is now 500. The page was opened with -1 and has to follow
            // this entry to find the order again.
            SyncDao::setBackendId(t, QStringLiteral("500"), QStringLiteral("order"), QStringLiteral("-1"));
            // Raw statements are followed by an announcement of the tables they touched, so that
            // the queries watching them run again. A table left out here could leave the page with
            // old data.
            for (const char* table : {"orders", "order_items", "order_tenders", "id_map"}) t.announce(QString::fromLatin1(table));
        });
    }));
    // The server copy's order and its lines come from two queries, which may arrive a turn apart.
    ASSERT_TRUE(waitUntil([&] { return page.order() && page.order()->id == 500 && page.lines().size() == 2; }));
    settle();
    EXPECT_FALSE(page.showsNoOrder());
    // The page has taken over the new id, although it was built with -1.
    EXPECT_EQ(page.orderId(), 500);
    EXPECT_EQ(page.lines().size(), 2u);
    EXPECT_EQ(page.order()->referenceNumber, QStringLiteral("20260315-RIY01-000042"));
}

TEST_F(OrderDetailsPageTest, Gallery) {
    const qint64 id = sale(threeTenders());
    for (const GalleryCase& c : allGalleryCases()) {
        // Two widths, so that both a roomy and a cramped layout are checked for each case.
        for (const auto& [stem, width] : {std::pair{"wide", 1400}, std::pair{"narrow", 760}}) {
            ThemedWindow themed(c);
            ASSERT_TRUE(themed.ready());
            QWidget& window = themed.window();
            window.resize(width, 900);
            window.show();
            auto* page = new OrderDetailsPage(*useCase, id, std::nullopt, {});
            themed.scope().setChild(page);
            ASSERT_TRUE(waitUntil([&] { return page->order() && page->lines().size() == 2 && page->tenders().size() == 4; }));
            settle();
            settle();
            const QStringList problems = test_support::galleryProblems(window, c.picture(kServerTexts + kStoredMethods));
            EXPECT_TRUE(problems.isEmpty()) << stem << " " << c.language << (c.dark ? " dark" : " light") << ":\n"
                                            << problems.join(QLatin1Char('\n')).toStdString();
            ASSERT_TRUE(window.grab().toImage().save(
                c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS), QStringLiteral("order_details_") + stem)));
            // The tenders picture's file name carries no width, so it is taken once per case; a
            // second one would overwrite it.
            if (QByteArray(stem) == "wide") {
                page->openTenders();
                settle();
                QWidget* tenders = window.findChild<QWidget*>(QStringLiteral("tendersModal"));
                ASSERT_NE(tenders, nullptr);
                // The sum and each tender through the money helper, the riyal sign after them.
                auto* sum = tenders->findChild<SarPrice*>(QStringLiteral("tendersTotal"));
                ASSERT_NE(sum, nullptr);
                // 50 + 10 + 20 + 5: the modal counts the declined card as well, unlike the
                // receipt, which leaves it out.
                EXPECT_EQ(sum->amountText().trimmed(), QStringLiteral("85.00"));
                QStringList amounts;
                for (SarPrice* each : tenders->findChildren<SarPrice*>(QStringLiteral("tenderAmount")))
                    amounts << each->amountText().trimmed();
                // Also fixes the order of the rows, which is that of the stored tenders.
                EXPECT_EQ(amounts, (QStringList{"50.00", "10.00", "20.00", "5.00"}));
                ModalRoute* sheet = ModalRoute::enclosing(tenders);
                ASSERT_NE(sheet, nullptr);
                // Motion is not switched off in this test, so the sheet is given up to three
                // seconds to come to rest; a picture taken earlier could catch it half open.
                ASSERT_TRUE(waitUntil([&] { return !sheet->isTransitioning(); }, 3s));
                settle();
                // Checks the sheet by itself, since the page behind it was checked above.
                const QStringList sheetProblems = test_support::galleryProblems(*sheet, c.picture(kServerTexts + kStoredMethods));
                EXPECT_TRUE(sheetProblems.isEmpty()) << sheetProblems.join(QLatin1Char('\n')).toStdString();
                ASSERT_TRUE(sheet->grab().toImage().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS), QStringLiteral("tenders_modal"))));
                sheet->pop();
                settle();
            }
        }
    }
}

}  // namespace
