/*
 * Tests the customers page with a fake repository, a clock moved by hand and a bootstrap phase set
 * by the test. The fixture seeds two customers and starts one bloc; each page is then built on
 * that shared bloc, so a query or list left by one page is still there for the next. Work that
 * waits on time ends when the clock is advanced, and its results arrive when the event loop is
 * turned, so the tests alternate the two before they read the model, the shown state or an answer.
 * The last test draws the page and its modals in each gallery case.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>

#include "app_setup/settings/settings_scope.h"
#include "core/helpers/detached.h"
#include "core/routing/app_router.h"
#include "features/point_of_sale/fake_customer_repository.h"
#include "features/point_of_sale/support/gallery_texts.h"
#include "features/point_of_sale/view/pages/customers_page.h"
#include "features/point_of_sale/view/pos_customers_bloc.h"
#include "features/point_of_sale/view/widgets/customer_card.h"
#include "features/point_of_sale/view/widgets/modals/pos_customer_modals.h"
#include "support/await.h"
#include "support/children_of_type.h"
#include "support/gallery_check.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

using test_support::waitUntil;

namespace {

// Reports a bootstrap phase to the page. The current phase goes out during the subscription
// itself, so a test sets it before it makes the page. The source captures this object by pointer,
// which must therefore stay in place while a page may still subscribe.
struct PhaseSource {
    std::function<void(const QString&)> listener;
    QString phase = QStringLiteral("completed");
    BootstrapPhaseSource source() {
        return [this](QObject*, std::function<void(const QString&)> onValue) {
            // A later subscription replaces the listener, so a phase sent by hand reaches the page
            // made last.
            listener = std::move(onValue);
            listener(phase);
            // This subscription has no tie to the stored listener, so call the listener only while
            // the page that gave it is alive.
            return db::WatchSubscription();
        };
    }
};

// Holds what the pages share. A page made here borrows the bloc, so it has to be gone before the
// fixture is.
class CustomersPageTest : public ::testing::Test {
protected:
    CustomersPageTest() {
        // Filled before the bloc starts, so that its first load finds both customers.
        repository->local = {customer(1, "Sara Ali", "0512345678"), customer(3, "Omar", "0500000000")};
        repository->serverDelay = 0ms;
        bloc.add(PosCustomersStarted{});
        settle();
    }
    void settle() {
        // Handling one event may post the next, so a single turn is too few. Five is a fixed
        // number, not a wait for a condition; use waitUntil where the number of turns is unknown.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    std::unique_ptr<CustomersPage> page(std::optional<QString> prefill) {
        auto p = std::make_unique<CustomersPage>(&bloc, prefill, phase.source(), clock);
        settle();
        // An advance of zero lets work that is due at once run. The settle before it gives that
        // work time to be scheduled, and the one after it delivers the result.
        clock.advance(0ms);
        settle();
        return p;
    }

    // The order of these members matters: the repository is built from the clock, and the bloc
    // from both. Destruction runs the other way, so the clock outlives its users.
    ManualClock clock;
    std::shared_ptr<FakeCustomerRepository> repository = std::make_shared<FakeCustomerRepository>(clock);
    PosCustomersBloc bloc{std::make_shared<PosCustomerUseCase>(repository), clock};
    PhaseSource phase;
};

TEST_F(CustomersPageTest, APrefillSearchesByPhoneKeyOrClears) {
    {
        auto p = page(QStringLiteral("  Sara "));
        EXPECT_EQ(p->searchText()->text(), QStringLiteral("Sara"));
        // A name has no phone key, so it stays in the field, trimmed, while the bloc's query is
        // left empty and both customers remain listed.
        EXPECT_TRUE(bloc.currentQuery().isEmpty());
        EXPECT_EQ(p->model()->rowCount(), 2);
    }
    auto p = page(QStringLiteral("0512345678"));
    // The key drops the leading zero: 0512345678 becomes 512345678, which matches Sara alone.
    EXPECT_EQ(bloc.currentQuery(), QStringLiteral("512345678"));
    // Compares the whole record, so the name prefill above must not have added an entry, not even
    // an empty one.
    EXPECT_EQ(repository->queries, (std::vector<QString>{QStringLiteral("512345678")}));
    EXPECT_EQ(p->model()->rowCount(), 1);
    EXPECT_EQ(p->shown(), CustomersPage::Shown::list);
}

TEST_F(CustomersPageTest, AnEmptyListShowsLoadingWhileBootstrappingWithAnEmptyField) {
    repository->local = {};
    repository->setLocal({});
    phase.phase = QStringLiteral("in_progress");
    auto p = page(std::nullopt);
    EXPECT_TRUE(p->isBootstrapping());
    EXPECT_EQ(p->shown(), CustomersPage::Shown::loading);
    // With text in the field an empty result is reported as such, even though the bootstrap is
    // still running.
    p->searchText()->setText(QStringLiteral("Nobody"));
    settle();
    EXPECT_EQ(p->shown(), CustomersPage::Shown::empty);
    // The phase ends before the field is cleared, so the empty state that follows is due to the
    // phase and no longer to the text.
    phase.listener(QStringLiteral("completed"));
    p->searchText()->setText(QString());
    settle();
    EXPECT_EQ(p->shown(), CustomersPage::Shown::empty);
}

TEST_F(CustomersPageTest, AddingRefusesAKnownPhoneAndReportsAFailedCreation) {
    auto p = page(std::nullopt);
    // The international form of Sara's 0512345678. It is refused as known, so numbers are matched
    // by key and not as typed.
    auto known = p->submitNewCustomer(QStringLiteral("+966512345678"), QStringLiteral("A"), QStringLiteral("B"), {});
    EXPECT_EQ(test_support::await(std::move(known)), std::optional<QString>(QStringLiteral("Customer already exists")));

    repository->createFails = true;
    // The outer optional tells whether the call has ended; the inner one holds the error text, or
    // nothing on success.
    std::optional<std::optional<QString>> answer;
    // A coroutine lambda keeps its captures in the lambda object, so this has to be a named local
    // that outlives the tasks it starts.
    auto run = [&]() -> QCoro::Task<> {
        answer = co_await p->submitNewCustomer(QStringLiteral("0577777777"), QStringLiteral("A"), QStringLiteral("B"),
                                               QString());
    };
    auto task = run();
    settle();
    EXPECT_FALSE(answer.has_value());  // no answer before the creation ends
    // The creation waits on the manual clock, so it cannot end before this step.
    clock.advance(10ms);
    settle();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, std::optional<QString>(QStringLiteral("Phone taken")));

    repository->createFails = false;
    // Without the reset the wait below would pass at once on the first run's answer.
    answer.reset();
    auto again = run();
    settle();
    clock.advance(10ms);
    settle();
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::nullopt);
    // Two seeded customers and the one just created; the refused and the failed attempts left no
    // row.
    EXPECT_EQ(p->model()->rowCount(), 3);
}

// A touch-only till leaves the page through its bar's back button.
TEST_F(CustomersPageTest, TheBackButtonLeavesThePage) {
    ThemedWindow themed(allGalleryCases().front());
    ASSERT_TRUE(themed.ready());
    auto* router = new AppRouter;
    // Without animation there is no transition to wait for before the route is checked.
    router->setAnimated(false);
    router->setPageBuilder(AppRoute::landing, [](const RouteMatch&) { return new QWidget; });
    router->setPageBuilder(AppRoute::customersPage, [this](const RouteMatch&) {
        return new CustomersPage(&bloc, std::nullopt, phase.source(), clock);
    });
    themed.scope().setChild(router);
    themed.window().resize(1000, 720);
    themed.window().show();
    // Puts a page underneath, so that the back button has somewhere to return to.
    router->go(AppRoute::landing);
    settle();
    // Detached, so that the test can go on and press the button while the push may still be
    // pending. The router is passed as a parameter because parameters are copied into the
    // coroutine's frame, while captures would die with this temporary lambda.
    detached([](AppRouter* r) -> QCoro::Task<> { co_await r->push(AppRoute::customersPage); }(router));
    settle();
    ASSERT_EQ(router->currentRoute(), AppRoute::customersPage);
    auto* back = test_support::firstChildOf<CustomersPage>(router)->findChild<QAbstractButton*>(QStringLiteral("appBarBack"));
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->isVisible());
    back->click();
    ASSERT_TRUE(waitUntil([&] { return router->currentRoute() == AppRoute::landing; }));
}

// The page (list, empty, loading) and the three customer modals, as a sheet and as a dialog.
TEST_F(CustomersPageTest, Gallery) {
    // Both guards pin settings that could otherwise differ between machines and change the
    // pictures.
    PrefersDarkGuard platformLight(false);
    ReduceMotionGuard motion(true);
    std::vector<PosCustomerEntity> many;
    // Even values of i get a mail address (c0, c2, c4) and odd ones none, so cards of both kinds
    // are drawn. The phones run from 0510000000 to 0510000005.
    for (int i = 0; i < 6; ++i)
        many.push_back(PosCustomerEntity{i + 1, QStringLiteral("Customer %1 عميل").arg(i + 1),
                                         QStringLiteral("05%1").arg(10000000 + i), i % 2 ? std::nullopt
                                                                                      : std::optional<QString>(QStringLiteral("c%1@shop.sa").arg(i))});
    for (const GalleryCase& c : allGalleryCases()) {
        ThemedWindow themed(c);
        ASSERT_TRUE(themed.ready());
        QWidget& window = themed.window();
        SettingsScope* scope = &themed.scope();
        // A failed ASSERT returns from this lambda and not from the test, so the remaining shots
        // are still taken.
        auto shot = [&](const QString& stem) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the replaced page
            QApplication::processEvents();
            const QStringList problems = test_support::galleryProblems(window, c.picture(kServerTexts + kStoredMethods));
            EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << " " << c.language << (c.dark ? " dark" : " light")
                                            << ":\n" << problems.join(QLatin1Char('\n')).toStdString();
            const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS), stem);
            ASSERT_TRUE(window.grab().toImage().save(path)) << path.toStdString();
        };
        window.resize(1000, 720);
        window.show();
        for (const auto& [stem, list, phaseText] :
             std::vector<std::tuple<QString, std::vector<PosCustomerEntity>, QString>>{
                 {QStringLiteral("customers_page_list"), many, QStringLiteral("completed")},
                 {QStringLiteral("customers_page_empty"), {}, QStringLiteral("completed")},
                 {QStringLiteral("customers_page_loading"), {}, QStringLiteral("in_progress")}}) {
            // The bloc outlives the pages, so the new list has to reach it before the next page is
            // drawn.
            repository->setLocal(list);
            settle();
            phase.phase = phaseText;
            scope->setChild(new CustomersPage(&bloc, std::nullopt, phase.source(), clock));
            shot(stem);
        }
        auto submit = [](QString, QString, QString, QString) -> QCoro::Task<std::optional<QString>> {
            co_return std::nullopt;
        };
        // The window's width decides the form: 1000 gives the dialog and 560 the sheet.
        for (const auto& [width, form] : std::vector<std::pair<int, const char*>>{{1000, "dialog"}, {560, "sheet"}}) {
            window.resize(width, 720);
            scope->setChild(new QWidget);
            QApplication::processEvents();
            QWidget* context = scope;
            // Pops routes from the top until none is left, so one modal cannot show in the next
            // one's picture. Popping may delete the route at once, which the QPointer reveals; a
            // route that is still alive has its closing transition cut short.
            auto closeAll = [&] {
                while (ModalHost* host = ModalHost::maybeOf(context)) {
                    QPointer<ModalRoute> top = host->top();
                    if (!top) break;
                    top->pop();
                    if (top) top->finishTransition();
                    QApplication::processEvents();
                }
            };
            PosSelectCustomerInput input;
            input.hasCustomer = true;
            input.customers = many;
            // The number of the first customer in the list, so the modal opens with a search that
            // has a match.
            input.prefillPhone = many[0].phoneNumber;
            input.clock = &clock;
            input.onContinue = [](QString, std::optional<PosCustomerEntity>) -> QCoro::Task<> { co_return; };
            auto select = PosSelectCustomerModal(context, input);
            shot(QStringLiteral("customer_select_%1").arg(QLatin1StringView(form)));
            closeAll();
            auto notFound = PosCustomerNotFoundModal(context, QStringLiteral("0512345678"), submit);
            shot(QStringLiteral("customer_not_found_%1").arg(QLatin1StringView(form)));
            closeAll();
            auto add = PosAddCustomerModal(context, submit);
            shot(QStringLiteral("customer_add_%1").arg(QLatin1StringView(form)));
            closeAll();
        }
        scope->setChild(new QWidget);
    }
}

}  // namespace
