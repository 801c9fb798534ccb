/*
 * Drives a scanner bloc wired to a fake catalog, an orders bloc and a hand-moved clock, and checks
 * how a raw scan turns into a quantity in the open order. A scan goes in as an event; the bloc
 * cleans the code, looks it up, emits searching and then an outcome, and a found item lands in the
 * orders bloc. Tests compare the emitted states with the catalog's lookups and the order's
 * quantities. Time moves through the clock, and queued events have to be settled before anything
 * is checked.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <map>

#include "core/helpers/clock.h"
#include "features/point_of_sale/view/pos_scanner_bloc.h"
#include "features/point_of_sale/support/fake_barcode_catalog.h"

using namespace std::chrono_literals;

namespace {

// Gives the same field values for the same arguments, so a test can build the item again and
// compare it with the one carried in a found state.
PosItemEntity item(qint64 id, const char* barcode) {
    PosItemEntity entity;
    entity.id = id;
    entity.name = QStringLiteral("{\"en\":\"Item %1\"}").arg(id);
    entity.price = Money::fromMicros(5'000'000);
    entity.barcode = QString::fromLatin1(barcode);
    return entity;
}

class PosScannerBlocTest : public ::testing::Test {
protected:
    PosScannerBlocTest() {
        catalog->items = {{QStringLiteral("1234"), item(1, "1234")}, {QStringLiteral("5678"), item(2, "5678")}};
        // One order tab is opened and settled before listening starts, so scans have somewhere to
        // add items and `states` begins empty.
        orders.add(PosOrdersCreateNewOrder{});
        settle();
        connect();
    }
    void connect() {
        QObject::connect(&scanner, &BlocBase::stateChanged, [this] { states.push_back(scanner.state()); });
    }
    // Handling one event may post another, so the queue is run several times; this does not move
    // the manual clock.
    void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    void scan(const QString& code) {
        scanner.add(PosScannerBarcodeReceived{code});
        settle();
    }
    void advance(std::chrono::milliseconds by) {
        clock.advance(by);
        settle();
    }
    qint64 quantityOf(qint64 itemId) const { return orders.getItemQty(itemId); }

    // Member order matters: the catalog and the scanner are handed the clock, and the scanner also
    // takes the catalog and the orders, so these have to exist first.
    ManualClock clock;
    std::shared_ptr<FakeBarcodeCatalog> catalog = std::make_shared<FakeBarcodeCatalog>(&clock);
    PosOrdersBloc orders;
    PosScannerBloc scanner{std::make_shared<WatchCatalogUseCase>(catalog), orders, clock};
    std::vector<PosScannerState> states;
};

TEST_F(PosScannerBlocTest, CleansTheCodeAndAddsOneUnit) {
    const QString noBreak = QString(QChar(0x00A0));
    // Spaces, tabs, line ends, escape and no-break spaces go wherever they stand, inside the code
    // too; a scan made of nothing else cleans to an empty string.
    const std::vector<std::pair<QString, QString>> cleaned = {
        {QStringLiteral("12 34\r\n"), QStringLiteral("1234")},
        {QStringLiteral("\t5 6 7 8\x1b"), QStringLiteral("5678")},
        {noBreak + QStringLiteral("ab") + noBreak, QStringLiteral("ab")},
        {QStringLiteral(" \t\r\n"), QString()},
    };
    for (const auto& [raw, code] : cleaned) EXPECT_EQ(PosScannerBloc::normalizeBarcode(raw), code);

    scan(QStringLiteral("12 34\r\n"));
    EXPECT_EQ(catalog->lookups, (std::vector<QString>{QStringLiteral("1234")}));
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0], PosScannerState(PosScannerSearching{QStringLiteral("1234")}));
    EXPECT_EQ(states[1], PosScannerState(PosScannerFound{item(1, "1234")}));
    EXPECT_EQ(quantityOf(1), 1);

    // Neither a blank scan nor one of 129 characters reaches the catalog or emits a state, so both
    // counts stay where the first scan left them.
    scan(QStringLiteral(" \r\n"));
    scan(QString(129, u'9'));
    EXPECT_EQ(catalog->lookups.size(), 1u);
    EXPECT_EQ(states.size(), 2u);
}

TEST_F(PosScannerBlocTest, OnlyARepeatOfTheLastCodeWaitsOutTheCooldown) {
    scan(QStringLiteral("1234"));
    advance(500ms);
    // This repeat comes 500 ms after the accepted scan, inside the cooldown, and leaves the
    // quantity at 1.
    scan(QStringLiteral("1234"));
    EXPECT_EQ(quantityOf(1), 1);
    scan(QStringLiteral("5678"));  // another product at 500 ms
    EXPECT_EQ(quantityOf(2), 1);
    advance(450ms);
    scan(QStringLiteral("5678"));  // 450 ms after its own acceptance
    EXPECT_EQ(quantityOf(2), 1);
    scan(QStringLiteral("1234"));  // 950 ms after the first
    EXPECT_EQ(quantityOf(1), 2);
    // The second accepted 1234 raised the existing line to 2 instead of adding a third line.
    EXPECT_EQ(orders.state().activeTab().lineCount(), 2);

    // A wall clock set back an hour drops nothing.
    advance(950ms);
    // A cooldown taken as the difference of two wall times would be about an hour negative here
    // and would drop the next scan.
    clock.setNow(clock.now().addSecs(-3600));
    scan(QStringLiteral("1234"));
    EXPECT_EQ(quantityOf(1), 3);
}

TEST_F(PosScannerBlocTest, UnknownCodesFailuresAndNoOpenOrder) {
    scan(QStringLiteral("99 99"));
    // The state carries the cleaned code, 9999, not the scanned text with its space.
    EXPECT_EQ(scanner.state(), PosScannerState(PosScannerNotFound{QStringLiteral("9999")}));

    catalog->fails = true;
    scan(QStringLiteral("5678"));
    // A failed lookup gives its own text for both languages, and nothing is added to the order.
    EXPECT_EQ(scanner.state(), PosScannerState(PosScannerError{QStringLiteral("database is locked"),
                                                               QStringLiteral("database is locked")}));
    EXPECT_EQ(quantityOf(2), 0);

    catalog->fails = false;
}

TEST_F(PosScannerBlocTest, AnItemFoundWithNoOpenOrderIsAnError) {
    // The fixture's orders already hold a tab, so this case needs an orders bloc and a scanner of
    // its own. The catalog does know 1234, so the error comes from the missing tab and not from
    // the lookup.
    PosOrdersBloc noTabs;
    PosScannerBloc lonely(std::make_shared<WatchCatalogUseCase>(catalog), noTabs, clock);
    lonely.add(PosScannerBarcodeReceived{QStringLiteral("1234")});
    settle();
    ASSERT_FALSE(noTabs.state().hasTabs());
    EXPECT_EQ(lonely.state(), PosScannerState(PosScannerError{QStringLiteral("No open order"),
                                                               QStringLiteral("لا يوجد طلب مفتوح")}));
}

TEST_F(PosScannerBlocTest, OpenedAndDismissedActDuringALookup) {
    scanner.add(PosScannerOpened{});
    settle();
    EXPECT_EQ(scanner.state(), PosScannerState(PosScannerWaiting{}));
    // The lookup now stays pending until the manual clock has moved 200 ms, which leaves room to
    // dismiss in between.
    catalog->delay = 200ms;
    scan(QStringLiteral("1234"));
    scanner.add(PosScannerDismissed{});
    settle();
    EXPECT_EQ(scanner.state(), PosScannerState(PosScannerIdle{}));
    // Dismissing does not cancel the lookup: once it ends, its result replaces the idle state.
    advance(200ms);
    EXPECT_EQ(scanner.state(), PosScannerState(PosScannerFound{item(1, "1234")}));
    // One handler is passed for each state, in a fixed order; the found handler gets the item
    // itself.
    const QString shown = when(
        scanner.state(), [] { return QStringLiteral("idle"); }, [] { return QStringLiteral("waiting"); },
        [](const QString&) { return QStringLiteral("searching"); },
        [](const PosItemEntity& i) { return QStringLiteral("found %1").arg(i.id); },
        [](const QString&) { return QStringLiteral("not found"); }, [](const QString& m) { return m; });
    EXPECT_EQ(shown, QStringLiteral("found 1"));
}

TEST_F(PosScannerBlocTest, TextFormsGiveCodesByLength) {
    // The event holds the raw scan, so the length counts the space, the carriage return and the
    // line feed: 4 digits + 3 = 7.
    EXPECT_EQ(describe(PosScannerEvent(PosScannerBarcodeReceived{QStringLiteral("12 34\r\n")})),
              QStringLiteral("PosScannerEvent.barcodeReceived(barcode: <7 chars>)"));
    EXPECT_EQ(describe(PosScannerState(PosScannerNotFound{QStringLiteral("9999")})),
              QStringLiteral("PosScannerState.notFound(barcode: <4 chars>)"));
    EXPECT_EQ(describe(PosScannerState(PosScannerWaiting{})), QStringLiteral("PosScannerState.waiting()"));
}

}  // namespace
