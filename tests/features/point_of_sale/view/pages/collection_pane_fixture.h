#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <stdexcept>
#include <vector>

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/components/database/daos/session_dao.h"
#include "features/point_of_sale/data/services/near_pay_service_impl.h"
#include "features/point_of_sale/data/services/receipt_data_builder.h"
#include "features/point_of_sale/support/pos_order_fixture.h"
#include "features/point_of_sale/view/pages/collection_tab.h"
#include "features/point_of_sale/view/pages/payment_collection_pane.h"
#include "support/fake_near_pay_service.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/display/kit_text.h"

namespace collection_pane_fixture {

using namespace std::chrono_literals;
using test_support::await;

// The text must parse, as the optional is dereferenced unchecked.
inline Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// The widgets of a type (the painted ones have no meta-object of their own).
template <class W>
std::vector<W*> all(QWidget* root) {
    std::vector<W*> found;
    // Searches for plain widgets and then tests the C++ type, because a class without its own
    // meta-object cannot be told from its base by findChildren. The root itself is not included.
    for (QWidget* w : root->findChildren<QWidget*>())
        if (auto* typed = dynamic_cast<W*>(w)) found.push_back(typed);
    return found;
}

// Hidden widgets of the same name are passed over. A widget is visible when its parents are shown
// too, so before show() this gives nullptr.
template <class W>
W* shown(QWidget* root, const char* name) {
    for (W* w : root->findChildren<W*>(QString::fromLatin1(name)))
        if (w->isVisible()) return w;
    return nullptr;
}

// The pane over a real cart holder, terminal holder and order store (temporary database).
class PaymentCollectionPaneTest : public PosOrderFixture {
protected:
    PaymentCollectionPaneTest() : sessions(&temp.db().sessionDao(), [](SessionDao*) {}) {
        // The motion setting is shared by the whole process, so the old value is kept for the
        // destructor to restore.
        reduceMotionBefore = AppMotion::reduceMotion();
        AppMotion::setReduceMotion(true);
        fake = std::make_shared<FakeNearPayService>(clock);
        OrderFinalizer::Dependencies deps;
        deps.sessions = sessions;
        deps.createOrder = useCase;
        auto snapshots = std::make_shared<FunctionSnapshotSource>(AppSessionSnapshotPtr());
        // Reads trustedNow at each call, so a test can change the time after construction.
        deps.receipts = std::make_shared<ReceiptDataBuilder>(snapshots, [this] { return trustedNow; });
        deps.pdf = [this](ReceiptData) -> QCoro::Task<PrintableDocument> {
            // Counted before the failure, so pdfs holds attempts and not finished documents.
            ++pdfs;
            if (pdfFails) throw std::runtime_error("fonts missing");
            co_return PrintableDocument{QByteArray("%PDF"), {}};
        };
        deps.snapshots = snapshots;
        deps.trustedNow = [this] { return trustedNow; };
        deps.completeTab = [this](qint64 tabId, std::shared_ptr<const ReceiptData> receipt) {
            orders.add(PosOrdersCollectionComplete{std::move(receipt), tabId});
        };
        finalizer = std::make_shared<OrderFinalizer>(std::move(deps));
        QObject::connect(&nearPayFake(), &BlocBase::stateChanged, [this] { terminalStates.push_back(nearPay->state()); });
    }
    ~PaymentCollectionPaneTest() override {
        // The pane holds raw pointers to the cart, the terminal holder and the clock, and its
        // dialog callback writes to dialogTabs. It must go while these members still exist.
        pane.reset();
        AppMotion::setReduceMotion(reduceMotionBefore);
    }

    // Creates the holder on first use and returns the same one afterwards. After
    // useShippedTerminal() this is the holder over the shipped service, not the fake.
    NearPayBloc& nearPayFake() {
        if (!nearPay) nearPay = std::make_unique<NearPayBloc>(fake, &orders, clock);
        return *nearPay;
    }
    // Call before show(), since a pane keeps a pointer to the holder that is replaced here. The
    // recording has to be connected again, as the old connection ends with the old holder.
    void useShippedTerminal() {
        shipped = std::make_shared<NearPayServiceImpl>();
        nearPay = std::make_unique<NearPayBloc>(shipped, &orders, clock);
        QObject::connect(nearPay.get(), &BlocBase::stateChanged, [this] { terminalStates.push_back(nearPay->state()); });
    }
    void openSession() {
        auto row = db::PosSessionsCompanion::insert(QDateTime::currentDateTimeUtc(), QStringLiteral("open"));
        row.id = 7;
        await(sessions->upsertRemoteSession(row));
    }
    void settle() {
        for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
    }
    // One jump and then a settle: a wait that starts on waking begins at the new time, so chained
    // waits need a call each.
    void advance(std::chrono::milliseconds by) {
        clock.advance(by);
        settle();
    }

    void collect(const char* total, std::vector<std::tuple<const char*, const char*, const char*>> tenders) {
        startCollection(orders, total, tenders);
        settle();
    }
    PaymentCollectionPane::Dependencies dependencies() {
        PaymentCollectionPane::Dependencies deps;
        deps.orders = &orders;
        deps.nearPay = &nearPayFake();
        // The pane must get the same service the terminal holder uses, so both follow shipped.
        deps.terminal = shipped ? std::static_pointer_cast<NearPayServiceContract>(shipped) : fake;
        deps.finalizer = finalizer;
        deps.clock = &clock;
        if (!realScreens) {
            // Records the tab it was asked about and answers at once with dialogAnswer, which is
            // nullopt unless a test sets it.
            deps.cancelDialog = [this](QWidget*, SectionState tab) -> QCoro::Task<std::optional<CancelDialogResult>> {
                dialogTabs.push_back(tab);
                co_return dialogAnswer;
            };
        }
        return deps;
    }
    PaymentCollectionPane& show(int width = 1200) {
        // The new pane is built before the assignment destroys an earlier one, so both exist for a
        // moment.
        pane = std::make_unique<PaymentCollectionPane>(dependencies());
        pane->resize(width, 800);
        pane->show();
        settle();
        return *pane;
    }
    const SectionState& tab() const { return orders.state().activeTab(); }
    // An empty result means the text is hidden or absent, or is itself empty.
    QString message() const {
        auto* text = shown<KitText>(pane.get(), "collectionMessage");
        return text ? text->text() : QString();
    }
    QString title() const {
        auto* text = shown<KitText>(pane.get(), "collectionTitle");
        return text ? text->text() : QString();
    }
    void press(const char* name) {
        auto* button = shown<AppActionButton>(pane.get(), name);
        // A failed assertion leaves this method but not the calling test, which goes on without
        // the press.
        ASSERT_NE(button, nullptr) << name;
        button->click();
        settle();
    }
    // False also when the button is missing or hidden, so it does not prove that a disabled button
    // is on screen.
    bool pressable(const char* name) const {
        auto* button = shown<AppActionButton>(pane.get(), name);
        return button && button->acceptsPress();
    }

    std::shared_ptr<SessionDao> sessions;
    PosOrdersBloc orders;
    std::shared_ptr<FakeNearPayService> fake;
    std::shared_ptr<NearPayServiceImpl> shipped;
    std::unique_ptr<NearPayBloc> nearPay;
    std::shared_ptr<OrderFinalizer> finalizer;
    std::unique_ptr<PaymentCollectionPane> pane;
    std::vector<NearPayState> terminalStates;
    std::vector<SectionState> dialogTabs;
    std::optional<CancelDialogResult> dialogAnswer;
    int pdfs = 0;
    bool pdfFails = false;
    // Read when the dependencies are built, so set it before show().
    bool realScreens = false;  // the cancellation dialog and success pane the pane makes itself
    bool reduceMotionBefore = false;
};

}  // namespace collection_pane_fixture
