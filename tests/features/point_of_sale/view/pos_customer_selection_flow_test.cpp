/*
 * Runs the customer selection dialogs on a real, shown window and checks which customer ends up on
 * the active order tab. The fixture puts the customers, orders and scanner blocs on the window and
 * feeds them from one fake repository and one hand-moved clock. A test starts the flow as a
 * coroutine, waits until the content of a dialog can be found by its object name, then types and
 * presses like a cashier. Time passes for the flow only through advance(), so a test decides on
 * which side of a time limit an event falls. The outcome is read from the orders bloc and, in some
 * tests, from the scanner's state.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>

#include "features/point_of_sale/fake_customer_repository.h"
#include "features/point_of_sale/view/pos_customer_selection_flow.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "features/point_of_sale/view/pos_scanner_bloc.h"
#include "core/state/scope.h"
#include "support/await.h"
#include "support/kit_settings_guard.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/input_field.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

using test_support::waitUntil;

namespace {

// The scanner's catalog is never asked here.
class NoCatalog final : public PosCatalogRepository {
public:
    // The watches and searches return an empty subscription and never call their callbacks, which
    // is enough to construct the scanner bloc.
    db::WatchSubscription watchRootCategories(QObject*, OnList<PosCategoryEntity>, OnError) override { return {}; }
    db::WatchSubscription watchSubcategories(qint64, QObject*, OnList<PosCategoryEntity>, OnError) override {
        return {};
    }
    db::WatchSubscription watchItemsByCategory(std::optional<qint64>, QObject*, OnItems,
                                               OnError) override {
        return {};
    }
    db::WatchSubscription searchItems(QString, QObject*, OnItems, OnError) override { return {}; }
    db::WatchSubscription searchItemsInCategory(QString, qint64, QObject*, OnItems, OnError) override {
        return {};
    }
    QCoro::Task<std::optional<PosItemEntity>> findByBarcode(QString) override { co_return std::nullopt; }
};

class PosCustomerSelectionFlowTest : public ::testing::Test {
protected:
    // The order matters: the repository is filled before PosCustomersStarted, and the blocs are
    // provided on the window before a flow can start from it. The new order is needed because
    // tabCustomer() reads the active tab. Customers 1 and 2 have the same phone number in two
    // spellings, 0512345678 and +966 512345678.
    PosCustomerSelectionFlowTest() {
        repository->local = {customer(1, "Sara Ali", "0512345678"), customer(2, "Sara Twin", "+966 512345678"),
                             customer(3, "Omar", "0500000000")};
        holder.provideOn(&window);
        Scope::provide<PosCustomersBloc>(&window, &customers);
        Scope::provide<PosOrdersBloc>(&window, &orders);
        Scope::provide<PosScannerBloc>(&window, &scanner);
        window.resize(1000, 800);
        window.show();
        customers.add(PosCustomersStarted{});
        orders.add(PosOrdersCreateNewOrder{});
        settle();
    }
    // Closes dialogs that a test left open, topmost first. The body of the destructor runs before
    // the members are destroyed, so the window, the blocs and the clock still exist while the
    // routes close.
    ~PosCustomerSelectionFlowTest() override {
        while (top()) closeTop();
    }
    // Pops the top route and ends its closing transition at once. The QPointer becomes null if
    // pop() already destroyed the route, so finishTransition() is called only on a route that
    // still exists.
    void closeTop() {
        QPointer<ModalRoute> route = top();
        if (!route) return;
        route->pop();
        if (route) route->finishTransition();
        settle();
    }
    // Handling one event can queue another, so a single pass may stop halfway through a chain.
    // Five passes follow such chains and still end if events keep coming.
    void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    void advance(std::chrono::milliseconds by) {
        clock.advance(by);
        settle();
    }
    // Null both when the window has no modal host and when the host has no open route, so callers
    // need only one check.
    ModalRoute* top() {
        ModalHost* host = ModalHost::maybeOf(&window);
        return host ? host->top() : nullptr;
    }
    // Searches only the top route and treats a closing one as gone. A null result therefore means
    // closed, closing or covered by another dialog, which is what the tests rely on when they wait
    // for a dialog to go away.
    QWidget* content(const char* name) {
        ModalRoute* route = top();
        return route && !route->isClosing() ? route->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
    }
    // Needs an open dialog, as top() is used without a check; the tests wait for content() first.
    // A failed ASSERT in this helper leaves only the helper, and the test itself runs on.
    void type(const char* field, const QString& text) {
        auto* input = dynamic_cast<InputField*>(top()->findChild<QWidget*>(QString::fromLatin1(field)));
        ASSERT_NE(input, nullptr) << field;
        input->lineEdit()->setText(text);
        settle();
    }
    void press(const char* button) {
        auto* b = qobject_cast<QAbstractButton*>(top()->findChild<QWidget*>(QString::fromLatin1(button)));
        ASSERT_NE(b, nullptr) << button;
        b->click();
        settle();
    }
    // Needs an existing tab; the constructor creates one.
    std::optional<PosCustomerEntity> tabCustomer() const { return orders.state().activeTab().order.selectedCustomer; }
    QCoro::Task<> tap() { return PosCustomerSelectionFlow::onSelectCustomerTap(&window, clock); }

    ReduceMotionGuard motion{true};
    // Declared before the repository and the blocs because it is passed to their constructors.
    // Members are destroyed in reverse order, so the clock goes after them.
    ManualClock clock;
    std::shared_ptr<FakeCustomerRepository> repository = std::make_shared<FakeCustomerRepository>(clock);
    PosCustomersBloc customers{std::make_shared<PosCustomerUseCase>(repository), clock};
    PosOrdersBloc orders;
    PosScannerBloc scanner{std::make_shared<WatchCatalogUseCase>(std::make_shared<NoCatalog>()), orders, clock};
    // Declared after the blocs, so it is destroyed before the objects whose pointers were provided
    // on it.
    QWidget window;
    KitThemeHolder holder;
};

TEST_F(PosCustomerSelectionFlowTest, AKnownPhoneSelectsAtOnce) {
    auto flow = tap();
    ASSERT_TRUE(waitUntil([&] { return content("posSelectCustomerContent") != nullptr; }));
    EXPECT_EQ(scanner.state(), PosScannerState(PosScannerIdle{}));
    // This is Omar's number in the local table, so the match needs no waiting and the test never
    // moves the clock.
    type("posCustomerPhone", QStringLiteral("0500000000"));
    press("posCustomerContinue");
    ASSERT_TRUE(waitUntil([&] { return tabCustomer().has_value(); }));
    EXPECT_EQ(tabCustomer()->id, 3);
    EXPECT_TRUE(waitUntil([&] { return content("posSelectCustomerContent") == nullptr; }));
    EXPECT_EQ(content("posCustomerNotFoundContent"), nullptr);
}

// Nobody has the typed number when Continue is pressed. If customer 7 appears after 300 ms the
// flow still selects him; if he appears after 500 ms, the not-found dialog is already due and the
// tab stays without a customer.
TEST_F(PosCustomerSelectionFlowTest, AMatchWithinTheWaitIsFoundALaterOneOpensNotFound) {
    for (const auto& [delay, found] : std::vector<std::pair<std::chrono::milliseconds, bool>>{{300ms, true},
                                                                                               {500ms, false}}) {
        // The second round must not inherit the customer selected in the first, nor the row of
        // customer 7 that would match at once.
        orders.add(PosOrdersClearCustomer{});
        repository->setLocal({customer(3, "Omar", "0500000000")});
        settle();
        auto flow = tap();
        ASSERT_TRUE(waitUntil([&] { return content("posSelectCustomerContent") != nullptr; }));
        type("posCustomerPhone", QStringLiteral("0577777777"));
        press("posCustomerContinue");
        advance(delay);
        repository->setLocal({customer(3, "Omar", "0500000000"), customer(7, "Late", "0577777777")});
        settle();
        advance(200ms);
        if (found) {
            ASSERT_TRUE(waitUntil([&] { return tabCustomer().has_value(); })) << delay.count();
            EXPECT_EQ(tabCustomer()->id, 7);
        } else {
            EXPECT_TRUE(waitUntil([&] { return content("posCustomerNotFoundContent") != nullptr; }));
            EXPECT_FALSE(tabCustomer().has_value());
            // Nothing else closes the not-found dialog in this round, so it is closed here before
            // the flow's task goes out of scope.
            closeTop();
        }
    }
}

// With the search "omar" in force, the customers bloc shows only matches of that query, and the
// new customer is not one of them. The flow must still select the created customer, and must leave
// the query as it was.
TEST_F(PosCustomerSelectionFlowTest, ACustomerCreatedWhileASearchIsInForceIsSelected) {
    repository->serverDelay = 0ms;
    customers.add(PosCustomersSearched{QStringLiteral("omar")});
    advance(0ms);
    auto flow = tap();
    ASSERT_TRUE(waitUntil([&] { return content("posSelectCustomerContent") != nullptr; }));
    type("posCustomerPhone", QStringLiteral("0566666666"));
    press("posCustomerContinue");
    advance(400ms);
    ASSERT_TRUE(waitUntil([&] { return content("posCustomerNotFoundContent") != nullptr; }));
    type("posCustomerFormFirstName", QStringLiteral("New"));
    type("posCustomerFormLastName", QStringLiteral("One"));
    press("posCustomerFormSubmit");
    // The fake repository finishes a creation on the manual clock, so the new customer exists only
    // after this step.
    advance(10ms);
    ASSERT_TRUE(waitUntil([&] { return tabCustomer().has_value(); }));
    EXPECT_EQ(tabCustomer()->phoneNumber, QStringLiteral("0566666666"));
    EXPECT_EQ(customers.currentQuery(), QStringLiteral("omar"));
}

TEST_F(PosCustomerSelectionFlowTest, AFailedCreationShowsItsTextAndKeepsTheModalOpen) {
    repository->createFails = true;
    auto flow = tap();
    ASSERT_TRUE(waitUntil([&] { return content("posSelectCustomerContent") != nullptr; }));
    type("posCustomerPhone", QStringLiteral("0566666666"));
    press("posCustomerContinue");
    advance(400ms);
    ASSERT_TRUE(waitUntil([&] { return content("posCustomerNotFoundContent") != nullptr; }));
    type("posCustomerFormFirstName", QStringLiteral("New"));
    type("posCustomerFormLastName", QStringLiteral("One"));
    press("posCustomerFormSubmit");
    advance(10ms);
    settle();
    // Since content() returns null for a closing route, this also proves that the dialog has not
    // begun to close.
    EXPECT_NE(content("posCustomerNotFoundContent"), nullptr);
    EXPECT_FALSE(tabCustomer().has_value());
}

TEST_F(PosCustomerSelectionFlowTest, ReopeningPreselectsTheTabsOwnCustomerAndUnselectClearsIt) {
    orders.add(PosOrdersSelectCustomer{repository->local[1]});  // the second Sara, sharing the key
    settle();
    {
        // The inner scope ends the first flow's task before the second one is started.
        auto flow = tap();
        ASSERT_TRUE(waitUntil([&] { return content("posSelectCustomerContent") != nullptr; }));
        // Nothing is typed: Continue confirms the preselected customer. A lookup by phone number
        // alone could return customer 1, who has the same number, so the expected id 2 shows that
        // the tab's own customer was kept.
        press("posCustomerContinue");
        ASSERT_TRUE(waitUntil([&] { return content("posSelectCustomerContent") == nullptr; }));
        EXPECT_EQ(tabCustomer()->id, 2);
    }
    auto flow = tap();
    ASSERT_TRUE(waitUntil([&] { return content("posSelectCustomerContent") != nullptr; }));
    press("posCustomerUnselect");
    ASSERT_TRUE(waitUntil([&] { return !tabCustomer().has_value(); }));
    // Unselecting clears the customer and sets the scanner waiting again, while it was idle during
    // the dialog.
    EXPECT_EQ(scanner.state(), PosScannerState(PosScannerWaiting{}));
}

TEST_F(PosCustomerSelectionFlowTest, TheHeaderCloseChangesNothing) {
    orders.add(PosOrdersSelectCustomer{repository->local[0]});
    settle();
    auto flow = tap();
    ASSERT_TRUE(waitUntil([&] { return content("posSelectCustomerContent") != nullptr; }));
    press("posStickyHeaderClose");
    ASSERT_TRUE(waitUntil([&] { return content("posSelectCustomerContent") == nullptr; }));
    EXPECT_EQ(tabCustomer()->id, 1);
    EXPECT_EQ(scanner.state(), PosScannerState(PosScannerIdle{}));
}

}  // namespace
