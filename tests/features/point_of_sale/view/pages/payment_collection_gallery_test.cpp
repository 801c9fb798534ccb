/*
 * Draws the collection pane in each of its main states, once per gallery case of language and
 * theme, saves the pictures and checks the window for layout and text problems. A Collection is
 * brought to the wanted state through cart events and terminal scripts before shoot() builds a
 * pane on it and grabs the window. The pane keeps pointers into its Collection, so shoot() removes
 * the pane before the Collection goes out of scope. The clock is never advanced here, which keeps
 * passing states on screen long enough to be drawn.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "features/point_of_sale/view/pages/payment_collection_pane.h"
#include "features/point_of_sale/view/pages/collection_tab.h"
#include "features/point_of_sale/support/gallery_texts.h"
#include "support/fake_near_pay_service.h"
#include "support/gallery_check.h"
#include "support/themed_window.h"
#include "ui_kit/layout/app_motion.h"

using namespace std::chrono_literals;

namespace {

// One collection in one state: its own cart, terminal and holders.
struct Collection {
    // The order of these members matters: the terminal takes the clock, and the last member takes
    // all three before it. They are destroyed in reverse, so nothing is left holding a dead
    // reference.
    ManualClock clock;
    PosOrdersBloc orders;
    std::shared_ptr<FakeNearPayService> fake = std::make_shared<FakeNearPayService>(clock);
    NearPayBloc nearPay{fake, &orders, clock};

    // Handling one event can queue another, so several passes are made. The number is fixed, so a
    // terminal that never answers cannot hang it.
    void settle() {
        for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
    }
    // Takes at most four tenders, one for each id below. The step says how many steps to move
    // past: 0 stays on the first tender, 1 shows the second.
    void collect(const char* total, std::vector<std::pair<const char*, const char*>> tenders, int step = 0) {
        std::vector<std::tuple<const char*, const char*, const char*>> named;
        static const char* ids[] = {"t1", "t2", "t3", "t4"};
        for (std::size_t i = 0; i < tenders.size(); ++i) named.emplace_back(tenders[i].first, tenders[i].second, ids[i]);
        startCollection(orders, total, named);
        for (int i = 0; i < step; ++i) orders.add(PosOrdersAdvanceCollectionStep{});
        settle();
    }
    // The pane gets addresses of this object's members, so it must be deleted before the
    // Collection is.
    PaymentCollectionPane* pane(QWidget* parent) {
        PaymentCollectionPane::Dependencies deps;
        deps.orders = &orders;
        deps.nearPay = &nearPay;
        deps.terminal = fake;
        deps.clock = &clock;
        return new PaymentCollectionPane(std::move(deps), parent);
    }
};

class PaymentCollectionGalleryTest : public ::testing::TestWithParam<GalleryCase> {
protected:
    // Reduced motion is a process-wide setting; the earlier value is kept so that TearDown can
    // give it back to the tests that follow.
    void SetUp() override {
        reduceBefore_ = AppMotion::reduceMotion();
        AppMotion::setReduceMotion(true);  // still pictures
    }
    void TearDown() override { AppMotion::setReduceMotion(reduceBefore_); }

    // With `switched`, the window shows another look first and is switched to the case's once the
    // pane shows.
    void shoot(ThemedWindow& themed, Collection& collection, QSize size, const QString& stem, bool switched = false) {
        QWidget& window = themed.window();
        window.resize(size);
        window.show();
        auto* pane = collection.pane(&themed.scope());
        themed.scope().setChild(pane);
        collection.settle();
        const GalleryCase c = GetParam();
        if (switched) {
            ASSERT_TRUE(themed.switchTo(c.language, c.dark));
            collection.settle();
        }
        const QString folder = QStringLiteral(VANTO_TEST_ARTIFACTS) + QStringLiteral("/collection");
        ASSERT_TRUE(window.grab().toImage().save(c.artifactPath(folder, stem)));
        // Checked after the picture is saved, so a failing case still leaves its picture to look
        // at.
        const QStringList problems = test_support::galleryProblems(window, c.picture(kServerTexts, kTenderNames));
        EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join(QLatin1Char('\n')).toStdString();
        // Clearing the child may or may not delete the pane. The QPointer turns null if it did,
        // and deleting null does nothing; otherwise the pane is deleted here.
        QPointer<PaymentCollectionPane> shownPane(pane);
        themed.scope().setChild(nullptr);
        delete shownPane.data();
    }

private:
    bool reduceBefore_ = false;
};

TEST_P(PaymentCollectionGalleryTest, CollectionStates) {
    ThemedWindow themed(GetParam());
    ASSERT_TRUE(themed.ready());
    const QSize wide(1280, 760);

    {
        // Cash, second of three steps.
        Collection cash;
        // The tenders come to 120 for 115 due, and one step forward makes the 50 cash tender the
        // current one.
        cash.collect("115", {{"Card", "40"}, {"Cash", "50"}, {"Cash", "30"}}, 1);
        shoot(themed, cash, wide, QStringLiteral("collection_cash"));
    }
    {
        // A card step while the terminal is still connecting.
        Collection waiting;
        waiting.fake->initializeSteps = {{true, FakeNearPayService::never}};
        waiting.collect("100", {{"Card", "60"}, {"Cash", "40"}});
        shoot(themed, waiting, wide, QStringLiteral("collection_card_waiting"));
    }
    {
        // The shipped outcome: the terminal cannot be set up.
        Collection error;
        error.fake->initializeSteps = {{false}};
        error.collect("100", {{"Card", "100"}});
        shoot(themed, error, wide, QStringLiteral("collection_error"));
    }
    {
        // A card approved, before the next step.
        Collection approved;
        // The approval would give way to the cash step after a delay, but this clock stands still,
        // so the approved state is what gets drawn.
        approved.fake->purchaseResults = {NearPayPurchase{true, {}, QStringLiteral("txn"), {}, {}, {}}};
        approved.collect("100", {{"Card", "40"}, {"Cash", "60"}});
        shoot(themed, approved, wide, QStringLiteral("collection_card_approved"));
    }
    for (const QSize size : {wide, QSize(420, 820)}) {
        // All collected: the success pane in the right pane, or alone when narrow.
        Collection done;
        // 80 + 39.50 = 119.50 against 115 due, which is the 4.50 change written into the receipt
        // below. The receipt is handed to the cart directly, so no sale has to be run or stored.
        done.collect("115", {{"Cash", "80"}, {"Card", "39.50"}});
        auto receipt = std::make_shared<ReceiptData>();
        receipt->invoiceNumber = QStringLiteral("20260315-RIY01-000001");
        receipt->total = *Money::parse(u"115");
        receipt->tenders = {ReceiptTender{QStringLiteral("Cash"), *Money::parse(u"80"), {}, {}},
                            ReceiptTender{QStringLiteral("Card"), *Money::parse(u"39.50"), {}, {}}};
        receipt->change = *Money::parse(u"4.50");
        done.orders.add(PosOrdersCollectionComplete{receipt, std::nullopt});
        done.settle();
        shoot(themed, done, size, size == wide ? QStringLiteral("collection_done_wide") : QStringLiteral("collection_done_narrow"));
    }
    {
        // The narrow sequential view with its progress dots.
        Collection narrow;
        // Two steps forward put the last of the three tenders, 20 + 50 + 50 = 120, on screen.
        narrow.collect("120", {{"Card", "20"}, {"Cash", "50"}, {"Cash", "50"}}, 2);
        shoot(themed, narrow, QSize(420, 820), QStringLiteral("collection_narrow_dots"));
    }
}

// Built in the other language and theme, then switched to the case's while the steps show: the
// pictures of the case's look.
TEST_P(PaymentCollectionGalleryTest, StatesSwitchedWhileShown) {
    const GalleryCase c = GetParam();
    const QSize wide(1280, 760);
    {
        // Both sides of the look are turned round: a dark Arabic case starts light and English.
        // Text or colour that is set only when a widget is made would then show up wrong in the
        // picture.
        ThemedWindow themed({!c.dark, c.arabic() ? "en" : "ar"});
        ASSERT_TRUE(themed.ready());
        Collection cash;
        cash.collect("115", {{"Card", "40"}, {"Cash", "50"}, {"Cash", "30"}}, 1);
        shoot(themed, cash, wide, QStringLiteral("collection_cash_switched"), true);
    }
    {
        // A second window is needed, because the first has already been switched to the case's own
        // look.
        ThemedWindow themed({!c.dark, c.arabic() ? "en" : "ar"});
        ASSERT_TRUE(themed.ready());
        Collection narrow;
        narrow.collect("120", {{"Card", "20"}, {"Cash", "50"}, {"Cash", "50"}}, 2);
        shoot(themed, narrow, QSize(420, 820), QStringLiteral("collection_narrow_dots_switched"), true);
    }
}

// Gives each case a readable test name such as dark_ar; the names must be unique and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllCases, PaymentCollectionGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
