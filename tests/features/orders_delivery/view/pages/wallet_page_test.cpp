/*
 * Covers the wallet page from the wording of its rows and tracker up to loading, paging, failing
 * and changing layout. The first two tests feed plain values to the text builders; the others open
 * the page on a stage and answer its requests from a test tenant. Opening a page asks for the
 * first history page, and further ones follow from scrolling or from a list too short to scroll.
 * The load-more delay runs on the world's clock, which the tests advance by hand. The bloc and its
 * request counts belong to the world, so they live on when a test opens a second page.
 */
#include <gtest/gtest.h>

#include <QScrollBar>

#include "features/orders_delivery/view/delivery_view_world.h"
#include "features/orders_delivery/view/pages/wallet_page.h"
#include "features/orders_delivery/view/widgets/wallet/wallet_amount_tile.h"
#include "features/orders_delivery/view/widgets/wallet/wallet_header.h"
#include "features/orders_delivery/view/widgets/wallet/wallet_transaction_list.h"
#include "ui_kit/widgets/app_pagination_scroll_controller.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"

namespace {

using namespace delivery;
using namespace delivery_view;
namespace p = driver_payloads;

// The text without its direction marks.
QString plain(QString text) {
    // These four are Unicode's directional isolates: left-to-right, right-to-left, first strong
    // and the closing pop. They are invisible but would make a comparison with typed text fail.
    for (const QChar mark : {QChar(0x2066), QChar(0x2067), QChar(0x2068), QChar(0x2069)}) text.remove(mark);
    return text;
}

QJsonArray transactions(int from, int count) {
    QJsonArray rows;
    // Numbers run from the start up to, but not including, from + count: transactions(4, 3) gives
    // 4, 5 and 6.
    for (int i = from; i < from + count; ++i) rows.append(p::transaction(i));
    return rows;
}

QString nextPage(int page) {
    // The server's link to a further page is an absolute URL; its query, such as page=2, is what
    // the next request has to carry.
    return DriverTenant::baseUrl() + u'/' + ApiRoutes::driver_wallet() + QStringLiteral("?page=") + QString::number(page);
}

class WalletPageTest : public ::testing::Test {
protected:
    WalletView* open(QSize size = {1400, 900}) {
        // Each opening gets a new stage, which replaces the former one, so earlier page and view
        // pointers must not be used after a second call.
        stage = std::make_unique<Stage>(GalleryCase{false, "en"}, size);
        page = stage->put(new WalletPage(WalletPageDeps{world.bloc.get(), &world.clock, [this] { ++pops; }, [this] { ++transfers; }}));
        view = page->content();
        QApplication::processEvents();
        return view;
    }
    int walletRequests() const { return world.requestsTo(ApiRoutes::driver_wallet()); }
    // Waits for exactly n rows in a visible list with no further page under way. The last
    // condition matters after a failed page, where the row count is right before the request has
    // even ended.
    bool loadedRows(int n) {
        return test_support::waitUntil([&] {
            return view->list() && view->list()->isVisible() && view->list()->rows()->transactionCount() == n &&
                   !world.state().wallet.transactions.isLoadingMore();
        });
    }
    QScrollBar* bar() const { return view->list()->verticalScrollBar(); }
    // Scrolls the history to an offset and lets the load-more delay pass.
    void scrollTo(int offset) {
        bar()->setValue(offset);
        QApplication::processEvents();
        // Moves the world's clock instead of sleeping. Without this step the delayed load-more
        // would stay pending and a check that nothing was asked would prove nothing.
        world.clock.advance(std::chrono::milliseconds(500));
        world.settle();
    }

    // Comes before the stage so that it is destroyed last: the page on the stage points to this
    // bloc and clock.
    DeliveryWorld world;
    std::unique_ptr<Stage> stage;
    WalletPage* page = nullptr;
    WalletView* view = nullptr;
    int pops = 0;
    int transfers = 0;
};

TEST(TransactionRowTextTest, CreditsAndHandOversInBothLanguages) {
    // The other transactions are copies of this one with one or two fields changed, so a
    // difference in the texts comes from those fields. Without an order id the title carries no
    // number.
    Transaction credit{QStringLiteral("Store 3"), QStringLiteral("credit"), 1, QStringLiteral("cash"), std::nullopt,
                       QDateTime(QDate(2026, 1, 5), QTime(22, 30)), QStringLiteral("25.00")};
    Transaction withOrder = credit;
    withOrder.orderId = QStringLiteral("57");
    Transaction handOver = credit;
    handOver.type = QStringLiteral("debit");
    Transaction byCard = withOrder;
    byCard.accountType = QStringLiteral("card");
    Transaction byOther = withOrder;
    byOther.accountType = QStringLiteral("voucher");
    struct Case {
        Transaction t;
        bool arabic;
        QString title, subtitle, amount;
        bool credit;
    };
    // An account type without a translation is shown as it came, as with voucher. A hand-over has
    // a space where a credit has its plus sign, hence the expected " 25.00".
    const QList<Case> cases{
        {credit, false, "Order payment", "Cash payment", "+ 25.00", true},
        {credit, true, "دفعة الطلب", "الدفع عبر نقدا", "+ 25.00", true},
        {withOrder, false, "Order #57 payment", "Cash payment", "+ 25.00", true},
        {withOrder, true, "دفعة الطلب #57", "الدفع عبر نقدا", "+ 25.00", true},
        {byCard, false, "Order #57 payment", "Card payment", "+ 25.00", true},
        {byCard, true, "دفعة الطلب #57", "الدفع عبر بطاقة", "+ 25.00", true},
        {byOther, true, "دفعة الطلب #57", "الدفع عبر voucher", "+ 25.00", true},
        {handOver, false, "Transfered to Store 3", "Collected from Cash", " 25.00", false},
        {handOver, true, "التحويل إلى Store 3", "محصّل من نقدا", " 25.00", false},
    };
    for (const Case& c : cases) {
        const TransactionRowText row = TransactionRowText::of(c.t, c.arabic);
        EXPECT_EQ(plain(row.title), c.title);
        EXPECT_EQ(plain(row.subtitle), c.subtitle);
        EXPECT_EQ(plain(row.amount), c.amount);
        EXPECT_EQ(row.credit, c.credit);
        // The month comes first: 5 January 2026 reads 01-05-2026.
        EXPECT_EQ(plain(row.date), QStringLiteral("01-05-2026"));
        EXPECT_TRUE(row.amount.startsWith(QChar(0x2066)));  // a left-to-right run in Arabic lines
    }
}

TEST(WalletTrackerTextTest, WholePercentAndRemaining) {
    // The parse result is dereferenced unchecked, so the table below may hold only well-formed
    // amounts.
    auto money = [](const char* t) { return *Money::parse(QString::fromLatin1(t)); };
    struct Case {
        const char *total, *collected, *inactive;
        QString percent, remaining, ofTotal;
    };
    // A total of 0 gives 0% and no division by zero. Collecting 150 of 100 shows 150%, uncapped,
    // while the remainder stops at 0.00. The inactive amount counts on both sides: 90 + 10 makes
    // the total 100, and 40 + 10 collected makes 50%.
    const QList<Case> cases{
        {"0", "0", "0", "0%", "Remaining Amount: 0.00", "of 0.00"},
        {"100", "57", "0", "57%", "Remaining Amount: 43.00", "of 100.00"},
        {"100", "150", "0", "150%", "Remaining Amount: 0.00", "of 100.00"},
        {"90", "40", "10", "50%", "Remaining Amount: 50.00", "of 100.00"},
    };
    for (const Case& c : cases) {
        const WalletTrackerText t = WalletTrackerText::of(WalletBalance{money(c.total), money(c.collected), money(c.inactive)}, false);
        EXPECT_EQ(plain(t.percent), c.percent) << c.total << " " << c.collected;
        EXPECT_EQ(plain(t.remaining), c.remaining);
        EXPECT_EQ(plain(t.ofTotal), c.ofTotal);
    }
}

TEST_F(WalletPageTest, OpeningLoadsTheFirstPageAndShowsBalanceTilesAndRows) {
    QJsonArray rows = transactions(1, 2);
    QJsonObject debit = p::transaction(3, QStringLiteral("40.00"));
    debit["type"] = QStringLiteral("debit");
    rows.append(debit);
    // The null link marks the last page, so no load-more row is expected. The 12.5 comes back in
    // the cash tile.
    world.tenant.setWalletPage(p::walletPage(rows, QJsonValue::Null, 12.5));
    open();
    EXPECT_TRUE(view->isWideLayout());
    ASSERT_TRUE(loadedRows(3));
    EXPECT_EQ(walletRequests(), 1);
    EXPECT_EQ(plain(view->balanceText()->text()), QStringLiteral("150.10"));
    EXPECT_EQ(plain(*view->cashTile()->value()), QStringLiteral("12.5"));
    EXPECT_EQ(plain(*view->cardTile()->value()), QStringLiteral("50.0"));
    const WalletTransactionModel* model = view->list()->rows();
    EXPECT_EQ(plain(model->rowText(0).title), QStringLiteral("Order payment"));
    EXPECT_EQ(plain(model->rowText(0).amount), QStringLiteral("+ 25.00"));
    EXPECT_EQ(plain(model->rowText(2).amount), QStringLiteral(" 40.00"));
    EXPECT_FALSE(model->hasMoreRow());
    EXPECT_EQ(plain(view->trackerPercent()->text()), QStringLiteral("0%"));  // no orders: a total of 0
    press(view->transferButton());
    EXPECT_EQ(transfers, 1);

    // A second opening reloads.
    open();
    ASSERT_TRUE(test_support::waitUntil([&] { return walletRequests() == 2; }));
}

TEST_F(WalletPageTest, EmptyAndFailedHistories) {
    world.tenant.setWalletPage(p::walletPage({}));
    open();
    ASSERT_TRUE(test_support::waitUntil([&] { return view->feedback() != nullptr; }));
    auto* empty = view->feedback()->findChild<AppFeedbackState*>();
    // findChild searches descendants but not the widget itself, so the cast covers a feedback
    // widget that is the state widget.
    if (!empty) empty = dynamic_cast<AppFeedbackState*>(view->feedback());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->messageText()->text(), QStringLiteral("No wallet transactions yet"));
    EXPECT_EQ(empty->retryLink(), nullptr);
    EXPECT_FALSE(empty->stateColor() == QColor());

    world.tenant.answer(ApiRoutes::driver_wallet(), 500, R"({"message":"Server down"})");
    view->reload();
    // The feedback of the empty history may still be up, so its presence alone would end the wait
    // too early; the error state has to be there as well.
    ASSERT_TRUE(test_support::waitUntil([&] { return world.state().wallet.transactions.asError() && view->feedback(); }));
    auto* error = view->feedback()->findChild<AppFeedbackState*>();
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(error->messageText()->text().isEmpty());
    ASSERT_NE(error->retryLink(), nullptr);
    // The shimmers give way to the missing-value mark beside the error state.
    EXPECT_TRUE(view->balanceText()->isVisible());
    EXPECT_EQ(view->balanceText()->text(), QStringLiteral("—"));
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("walletBalanceRiyal"))->isVisible());
    EXPECT_EQ(view->cardTile()->value(), std::optional<QString>(QStringLiteral("—")));
    EXPECT_EQ(view->cashTile()->value(), std::optional<QString>(QStringLiteral("—")));
    const int before = walletRequests();
    // Replaces the failing answer before the click, so the retry brings rows. One click may cost
    // one request and no more.
    world.tenant.setWalletPage(p::walletPage(transactions(1, 2)));
    QTest::mouseClick(error->retryLink(), Qt::LeftButton, {}, error->retryLink()->rect().center());
    ASSERT_TRUE(loadedRows(2));
    EXPECT_EQ(walletRequests(), before + 1);
}

TEST_F(WalletPageTest, ScrollingToTheEndAsksOncePerDelayAndNotWithin85Pixels) {
    world.tenant.setWalletPage(p::walletPage(transactions(1, 20), nextPage(2)));
    open({1400, 700});
    ASSERT_TRUE(loadedRows(20));
    EXPECT_TRUE(view->list()->rows()->hasMoreRow());
    world.settle();
    // The steps below reach back to end - 300, which has to be a real position well over 85 px
    // from the bottom.
    ASSERT_GT(bar()->maximum(), 400);
    EXPECT_EQ(walletRequests(), 1);  // it scrolls: nothing asked by itself
    // Further pages fail: the rows stay, silently.
    world.tenant.answer(ApiRoutes::driver_wallet(), 500, "{}");
    const int end = bar()->maximum();
    scrollTo(end);
    ASSERT_TRUE(test_support::waitUntil([&] { return walletRequests() == 2; }));
    // The 20 rows are still there once the failed request is over, so the failure cost the list
    // nothing.
    ASSERT_TRUE(loadedRows(20));
    EXPECT_EQ(world.tenant.requests().back().query, QStringLiteral("page=2"));
    // Back and forth within 85 px of the last request sends nothing.
    scrollTo(end - 60);
    scrollTo(end);
    EXPECT_EQ(walletRequests(), 2);
    EXPECT_EQ(view->feedback(), nullptr);  // no error shown for a further page
    // The bottom is where the last request was made: the same extent asks nothing more.
    scrollTo(end - 300);
    scrollTo(end);
    EXPECT_EQ(walletRequests(), 2);

    // A pull (refresh) starts afresh: the last request's offset is 0 again.
    world.tenant.setWalletPage(p::walletPage(transactions(1, 20), nextPage(2)));
    view->reload();
    ASSERT_TRUE(loadedRows(20));
    EXPECT_EQ(view->pagination()->lastTriggerOffset(), 0);
}

TEST_F(WalletPageTest, AHistoryThatFitsTheScreenAsksOncePerPageWhileMoreExist) {
    world.tenant.setWalletPage(p::walletPage(transactions(1, 3), nextPage(2)));
    // Queued answers go out in order: rows 1 to 3 with a link, then rows 4 to 6 without one. A
    // third request would fall back to the standing page and show up in the count.
    world.tenant.server().onNext("GET", u'/' + ApiRoutes::driver_wallet(),
                                 reply(200, p::text(p::walletPage(transactions(1, 3), nextPage(2)))));
    world.tenant.server().onNext("GET", u'/' + ApiRoutes::driver_wallet(),
                                 reply(200, p::text(p::walletPage(transactions(4, 3), QJsonValue::Null, 100.1, 2))));
    open({1400, 1000});
    ASSERT_TRUE(loadedRows(6));
    world.settle();
    // With a range of 0 no scrolling can happen, so page 2 was asked for by the view itself.
    EXPECT_EQ(bar()->maximum(), 0);
    EXPECT_EQ(walletRequests(), 2);  // page 2 asked once, page 3 never (none exists)
    EXPECT_FALSE(view->list()->rows()->hasMoreRow());
}

TEST_F(WalletPageTest, AFailedFurtherPageOfAShortListIsNotAskedAgainByItself) {
    world.tenant.server().onNext("GET", u'/' + ApiRoutes::driver_wallet(),
                                 reply(200, p::text(p::walletPage(transactions(1, 3), nextPage(2)))));
    world.tenant.answer(ApiRoutes::driver_wallet(), 500, "{}");
    open({1400, 1000});
    ASSERT_TRUE(test_support::waitUntil([&] { return walletRequests() == 2; }));
    // Longer than the 500 ms that scrollTo lets pass, so a repeat by timer would have been sent by
    // now.
    world.clock.advance(std::chrono::milliseconds(600));
    world.settle();
    EXPECT_EQ(walletRequests(), 2);
    EXPECT_EQ(view->list()->rows()->transactionCount(), 3);
    // The link to page 2 is kept after the failure, so the list still says that more exists.
    EXPECT_TRUE(view->list()->rows()->hasMoreRow());
}

TEST_F(WalletPageTest, CompactLayoutFollowsTheHeaderAndEmptiesUnderAnotherRoute) {
    world.tenant.setWalletPage(p::walletPage(transactions(1, 20), nextPage(2)));
    // One pixel below the 920 at which the wide layout starts.
    open({919, 900});
    EXPECT_FALSE(view->isWideLayout());
    ASSERT_NE(view->header(), nullptr);
    ASSERT_TRUE(loadedRows(20));
    EXPECT_EQ(view->header()->foldFraction(), 0.0) << bar()->value();  // the list at its top: the header open
    // The header already shows this very wallet state, so it sees no reason to build itself again.
    EXPECT_FALSE(view->header()->shouldRebuild(world.state().wallet));
    press(view->header()->transferButton());
    EXPECT_EQ(transfers, 1);
    // Hiding the page stands for another route covering it. The body is hidden with it, but the
    // model keeps its 20 rows for the return.
    page->hide();
    EXPECT_TRUE(view->body()->isHidden());
    page->show();
    QApplication::processEvents();
    EXPECT_FALSE(view->body()->isHidden());
    EXPECT_EQ(view->list()->rows()->transactionCount(), 20);

    // Crossing 920 changes the layout.
    stage->window().resize(1400, 900);
    // The switch may rebuild the list, so loadedRows looks it up through the view again and does
    // not rely on an earlier pointer.
    ASSERT_TRUE(test_support::waitUntil([&] { return view->isWideLayout(); }));
    ASSERT_TRUE(loadedRows(20));
}

}  // namespace
