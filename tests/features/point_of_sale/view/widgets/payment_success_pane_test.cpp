#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "core/state/bloc_observer.h"
#include "core/services/printing/thermal_printer_service_contract.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "features/point_of_sale/view/widgets/payment_success_pane.h"
#include "features/point_of_sale/support/payment_items.h"
#include "support/await.h"
#include "support/kit_settings_guard.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"

using test_support::waitUntil;

namespace {

using payment_items::m;

// The receipt printer: a saved configuration or none, and a count of what it printed.
class FakePrinterService final : public ThermalPrinterServiceContract {
public:
    QCoro::Task<std::vector<DiscoveredPrinter>> listAvailablePrinters() override { co_return {}; }
    QCoro::Task<PrintResult> printReceipt(PrintableDocument) override {
        ++prints;
        co_return PrintResult{true};
    }
    QCoro::Task<PrintResult> printViaDialog(PrintableDocument) override { co_return PrintResult{true}; }
    QCoro::Task<PrintResult> testPrint() override { co_return PrintResult{true}; }
    void loadConfig() override {}
    QCoro::Task<> saveConfig(PrinterConfig config) override {
        saved = config;
        co_return;
    }
    QCoro::Task<> clearConfig() override {
        saved.reset();
        co_return;
    }
    const std::optional<PrinterConfig>& config() const override { return saved; }

    std::optional<PrinterConfig> saved;
    int prints = 0;
};

class EventCounter final : public BlocObserver {
public:
    void onEvent(const BlocBase&, const QString& eventType, const QString&) override { types.append(eventType); }
    QStringList types;
};

std::shared_ptr<const ReceiptData> receipt(const char* total, std::vector<std::pair<const char*, const char*>> tenders,
                                           const char* change = "0") {
    auto data = std::make_shared<ReceiptData>();
    data->total = m(total);
    for (const auto& [method, amount] : tenders) data->tenders.push_back(ReceiptTender{QString::fromLatin1(method), m(amount), {}, {}});
    data->change = m(change);
    return data;
}

PrintableDocument pdf() { return PrintableDocument{QByteArray("%PDF-1.4"), {}}; }

class PaymentSuccessPaneTest : public ::testing::Test {
protected:
    PaymentSuccessPaneTest() {
        holder.provideOn(&window);
        new QVBoxLayout(&window);
        window.resize(900, 800);
        orders.add(PosOrdersCreateNewOrder{});
        orders.add(PosOrdersCreateNewOrder{});
        settle();
    }
    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }
    PaymentSuccessPane* show(std::shared_ptr<const ReceiptData> data, std::optional<PrintableDocument> bytes,
                             bool narrow = false) {
        auto* pane = new PaymentSuccessPane(orders, std::move(data), std::move(bytes), QStringLiteral("1"),
                                            QStringLiteral("REF-20260101-000001"), narrow, &printer, &window);
        window.layout()->addWidget(pane);
        window.show();
        settle();
        return pane;
    }
    QStringList toasts() {
        QStringList texts;
        // ToastOverlay has no meta-object of its own: find it by name.
        for (auto* w : window.findChildren<QWidget*>(QStringLiteral("toastOverlay"))) {
            auto* t = static_cast<ToastOverlay*>(w);
            texts << t->text() + (t->isError() ? QStringLiteral(" (error)") : QString());
        }
        return texts;
    }
    static void press(QWidget* w, int key, bool autoRepeat = false, bool* accepted = nullptr) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(w, &event);
        if (accepted) *accepted = event.isAccepted();
    }

    ReduceMotionGuard motion{true};
    QWidget window;
    KitThemeHolder holder;
    FakePrinterService printer;
    PosOrdersBloc orders;
};

TEST_F(PaymentSuccessPaneTest, NamesEachMethodOnceAndShowsTheChange) {
    auto* pane = show(receipt("115", {{"Cash", "50"}, {"Card", "40"}, {"Cash", "29.50"}}, "4.50"), pdf());
    EXPECT_EQ(pane->subtitleText(), QStringLiteral("115.00 collected via Cash + Card"));
    EXPECT_EQ(pane->breakdownTexts(),
              (QStringList{QStringLiteral("Cash 50.00"), QStringLiteral("Card 40.00"), QStringLiteral("Cash 29.50"),
                           QStringLiteral("Change -4.50")}));
    EXPECT_DOUBLE_EQ(pane->checkScale(), 1.0) << "no animation under reduce motion";

    auto* exact = show(receipt("80", {{"Cash", "80"}}), std::nullopt, true);
    EXPECT_EQ(exact->breakdownTexts(), QStringList{QStringLiteral("Cash 80.00")}) << "no change row when paid exactly";
}

TEST_F(PaymentSuccessPaneTest, PrintsOnItsOwnOnlyWithAnEnabledPrinterAndBytes) {
    show(receipt("80", {{"Cash", "80"}}), pdf());
    settle();
    EXPECT_EQ(printer.prints, 0);
    EXPECT_TRUE(toasts().isEmpty()) << "no printer: nothing printed, nothing said";

    printer.saved = PrinterConfig{QStringLiteral("Receipts"), QStringLiteral("usb://1"), QStringLiteral("usb"), false};
    show(receipt("80", {{"Cash", "80"}}), pdf());
    settle();
    EXPECT_EQ(printer.prints, 0) << "a printer that is not enabled waits for the action";

    printer.saved->enabled = true;
    show(receipt("80", {{"Cash", "80"}}), std::nullopt);
    settle();
    EXPECT_EQ(printer.prints, 0) << "no receipt bytes";

    show(receipt("80", {{"Cash", "80"}}), pdf());
    ASSERT_TRUE(waitUntil([&] { return printer.prints == 1; }));
    settle();
    EXPECT_EQ(printer.prints, 1);
}

TEST_F(PaymentSuccessPaneTest, FunctionKeysRunTheActionsOnKeyDownOnly) {
    auto* pane = show(receipt("80", {{"Cash", "80"}}), pdf());
    ASSERT_TRUE(waitUntil([&] { return pane->hasFocus() || QApplication::focusWidget() == pane || !pane->isActiveWindow(); }));
    bool accepted = false;
    press(pane, Qt::Key_F1, false, &accepted);
    EXPECT_TRUE(accepted);
    ASSERT_TRUE(waitUntil([&] { return !toasts().isEmpty(); }));
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("Printer not configured (error)")});

    printer.saved = PrinterConfig{QStringLiteral("Receipts"), QStringLiteral("usb://1"), QStringLiteral("usb"), false};
    press(pane, Qt::Key_F1, true);
    settle();
    EXPECT_EQ(printer.prints, 0) << "a held key does not repeat";
    press(pane, Qt::Key_F1);
    ASSERT_TRUE(waitUntil([&] { return printer.prints == 1; }));

    const std::pair<int, const char*> notices[] = {
        {Qt::Key_F2, "Print Invoice"}, {Qt::Key_F3, "Email Receipt"}, {Qt::Key_F4, "WhatsApp Receipt"}};
    for (const auto& [k, title] : notices) {
        press(pane, k);
        settle();
        EXPECT_TRUE(toasts().contains(QString::fromLatin1(title))) << title;
    }
    const int before = int(toasts().size());
    for (int k : {int(Qt::Key_F5), int(Qt::Key_Return)}) {
        press(pane, k, false, &accepted);
        EXPECT_FALSE(accepted) << k;
    }
    settle();
    EXPECT_EQ(int(toasts().size()), before);
    EXPECT_EQ(printer.prints, 1);
}

TEST_F(PaymentSuccessPaneTest, TwoTapsOnNewOrderCloseTheTabOnce) {
    auto counter = std::make_shared<EventCounter>();
    BlocObserver::setGlobal(counter);
    auto* pane = show(receipt("80", {{"Cash", "80"}}), std::nullopt);
    pane->newOrderButton()->click();
    pane->newOrderButton()->click();
    settle();
    BlocObserver::setGlobal(nullptr);
    EXPECT_EQ(counter->types.count(QStringLiteral("PosOrdersRemoveTab")), 1) << counter->types.join(u',').toStdString();
    ASSERT_EQ(orders.state().tabs.size(), 1u);
    EXPECT_EQ(orders.state().tabs[0].order.id, 2);
}

TEST_F(PaymentSuccessPaneTest, NarrowTilesKeepTheirShortSubtitlesInArabic) {
    holder.setLocale(QLocale(QLocale::Arabic));
    window.setLocale(QLocale(QLocale::Arabic));
    auto* pane = show(receipt("80", {{"Cash", "80"}}), std::nullopt, true);
    QStringList texts;
    for (auto* w : pane->actionButton(PaymentSuccessPane::Action::printInvoice)->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<KitText*>(w)) texts << t->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("طباعة فاتورة"), QStringLiteral("A4 Tax")}));
}

// The tender methods are stored as "Cash" and "Card"; an Arabic pane names them in Arabic.
TEST_F(PaymentSuccessPaneTest, ArabicPaneNamesTheTenderMethodsInArabic) {
    holder.setLocale(QLocale(QLocale::Arabic));
    window.setLocale(QLocale(QLocale::Arabic));
    auto* pane = show(receipt("115", {{"Cash", "80"}, {"Card", "35"}}), std::nullopt, false);
    EXPECT_EQ(pane->subtitleText(), QStringLiteral("115.00 تم تحصيله عبر نقدي + بطاقة"));
    EXPECT_EQ(pane->breakdownTexts(), (QStringList{QStringLiteral("نقدي 80.00"), QStringLiteral("بطاقة 35.00")}));
}

}  // namespace
