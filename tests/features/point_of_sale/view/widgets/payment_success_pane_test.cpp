/*
 * Tests what the payment success pane shows and does: its texts and breakdown rows, automatic and
 * manual printing, function keys, closing the order's tab, live language and theme switches, and
 * contrast. The fixture tests put panes into one plain window with a fake printer and read back
 * texts, toasts, print counts and bloc events. The switch and look tests use a ThemedWindow with a
 * wide and a narrow pane side by side, and compare them with fixed expected texts or with pixels
 * of a grabbed picture. Bloc events and widget updates go through the event loop, so tests let it
 * run before they check.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/state/bloc_observer.h"
#include "core/services/printing/thermal_printer_service_contract.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "features/point_of_sale/view/widgets/payment_success_pane.h"
#include "features/point_of_sale/support/payment_items.h"
#include "support/await.h"
#include "support/icon_text_columns.h"
#include "support/kit_settings_guard.h"
#include "support/picture_ink.h"
#include "support/themed_window.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"

using test_support::waitUntil;

namespace {

using payment_items::m;

// The receipt printer: a saved configuration or none, and a count of what it printed.
class FakePrinterService final : public ThermalPrinterServiceContract {
public:
    QCoro::Task<std::vector<DiscoveredPrinter>> listAvailablePrinters() override { co_return {}; }
    // Counts this path alone. The dialog and test prints below succeed without touching the count,
    // so prints shows how many receipts went straight to the printer.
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
    // Returns the stored value by reference, so a test that changes saved directly is seen by the
    // next read, without going through saveConfig.
    const std::optional<PrinterConfig>& config() const override { return saved; }

    std::optional<PrinterConfig> saved;
    int prints = 0;
};

// Keeps the type name of each bloc event reported to it, in order, so a test can count how often
// an action was really sent.
class EventCounter final : public BlocObserver {
public:
    void onEvent(const BlocBase&, const QString& eventType, const QString&) override { types.append(eventType); }
    QStringList types;
};

// Builds a receipt from plain strings, without checking that the tenders less the change give the
// total. That is up to the caller.
std::shared_ptr<const ReceiptData> receipt(const char* total, std::vector<std::pair<const char*, const char*>> tenders,
                                           const char* change = "0") {
    auto data = std::make_shared<ReceiptData>();
    data->total = m(total);
    for (const auto& [method, amount] : tenders) data->tenders.push_back(ReceiptTender{QString::fromLatin1(method), m(amount), {}, {}});
    data->change = m(change);
    return data;
}

// The fake printer ignores the content, so a bare header is enough. What counts for the pane is
// whether a document is there at all.
PrintableDocument pdf() { return PrintableDocument{QByteArray("%PDF-1.4"), {}}; }

// Gives each test a themed window, a fake printer without a configuration, and a bloc with two
// open orders. The panes are opened for tab "1".
class PaymentSuccessPaneTest : public ::testing::Test {
protected:
    PaymentSuccessPaneTest() {
        // The theme has to be on the window before a pane is built inside it, since the pane looks
        // up its colours and language from its surroundings.
        holder.provideOn(&window);
        new QVBoxLayout(&window);
        window.resize(900, 800);
        orders.add(PosOrdersCreateNewOrder{});
        // The second order is what should remain after the first one's tab is closed.
        orders.add(PosOrdersCreateNewOrder{});
        settle();
    }
    // Several rounds, because handling one event may queue the next.
    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }
    // Adds a pane below those already there; earlier panes stay alive and visible. Print counts
    // and toasts therefore add up over all panes of a test. The window owns each pane.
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
            // The cast is unchecked, so the object name must belong to toast overlays alone.
            auto* t = static_cast<ToastOverlay*>(w);
            // Error toasts get a suffix, so comparing the text also checks the kind of toast.
            texts << t->text() + (t->isError() ? QStringLiteral(" (error)") : QString());
        }
        return texts;
    }
    // Sends the key straight to the widget, so the result does not depend on which widget has the
    // focus. A key that nobody handles passes up the parents and ends up ignored, which is how
    // accepted becomes false.
    static void press(QWidget* w, int key, bool autoRepeat = false, bool* accepted = nullptr) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(w, &event);
        if (accepted) *accepted = event.isAccepted();
    }

    // Declared first, so it is in force before the window or a pane is built and is lifted last.
    ReduceMotionGuard motion{true};
    QWidget window;
    KitThemeHolder holder;
    FakePrinterService printer;
    PosOrdersBloc orders;
};

TEST_F(PaymentSuccessPaneTest, NamesEachMethodOnceAndShowsTheChange) {
    auto* pane = show(receipt("115", {{"Cash", "50"}, {"Card", "40"}, {"Cash", "29.50"}}, "4.50"), pdf());
    // Cash was tendered twice but is named once, in the order the methods first appear. The amount
    // is wrapped to read left to right.
    EXPECT_EQ(pane->subtitleText(), bidi::ltr(QStringLiteral("115.00")) + QStringLiteral(" collected via Cash + Card"));
    // Unlike the subtitle, the breakdown keeps one row per tender, so both cash payments are
    // listed. The change comes last as a negative: 50 + 40 + 29.50 - 4.50 = 115.
    EXPECT_EQ(pane->breakdownTexts(),
              (QStringList{QStringLiteral("Cash 50.00"), QStringLiteral("Card 40.00"), QStringLiteral("Cash 29.50"),
                           QStringLiteral("Change -4.50")}));
    EXPECT_DOUBLE_EQ(pane->checkScale(), 1.0) << "no animation under reduce motion";

    // Change defaults to 0 here, and a zero change adds no row.
    auto* exact = show(receipt("80", {{"Cash", "80"}}), std::nullopt, true);
    EXPECT_EQ(exact->breakdownTexts(), QStringList{QStringLiteral("Cash 80.00")}) << "no change row when paid exactly";
}

TEST_F(PaymentSuccessPaneTest, PrintsOnItsOwnOnlyWithAnEnabledPrinterAndBytes) {
    show(receipt("80", {{"Cash", "80"}}), pdf());
    settle();
    EXPECT_EQ(printer.prints, 0);
    EXPECT_TRUE(toasts().isEmpty()) << "no printer: nothing printed, nothing said";

    // The last value is the enabled flag. A printer that is saved but switched off must not print
    // by itself.
    printer.saved = PrinterConfig{QStringLiteral("Receipts"), QStringLiteral("usb://1"), QStringLiteral("usb"), false};
    show(receipt("80", {{"Cash", "80"}}), pdf());
    settle();
    EXPECT_EQ(printer.prints, 0) << "a printer that is not enabled waits for the action";

    // Changed in place while the earlier panes are still shown. The count staying at 0 below also
    // shows that they do not start printing late.
    printer.saved->enabled = true;
    show(receipt("80", {{"Cash", "80"}}), std::nullopt);
    settle();
    EXPECT_EQ(printer.prints, 0) << "no receipt bytes";

    // The one pane that has both an enabled printer and a document when it opens.
    show(receipt("80", {{"Cash", "80"}}), pdf());
    ASSERT_TRUE(waitUntil([&] { return printer.prints == 1; }));
    // Runs the loop again after the first print, so a second one that comes late would still be
    // caught.
    settle();
    EXPECT_EQ(printer.prints, 1);
}

TEST_F(PaymentSuccessPaneTest, FunctionKeysRunTheActionsOnKeyDownOnly) {
    auto* pane = show(receipt("80", {{"Cash", "80"}}), pdf());
    // The pane should take the focus when shown. Where the platform does not activate the window
    // this cannot happen, so an inactive window also ends the wait.
    ASSERT_TRUE(waitUntil([&] { return pane->hasFocus() || QApplication::focusWidget() == pane || !pane->isActiveWindow(); }));
    bool accepted = false;
    press(pane, Qt::Key_F1, false, &accepted);
    EXPECT_TRUE(accepted);
    ASSERT_TRUE(waitUntil([&] { return !toasts().isEmpty(); }));
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("Printer not configured (error)")});

    // Still not enabled: automatic printing needs the flag, but the key is an explicit request and
    // prints without it.
    printer.saved = PrinterConfig{QStringLiteral("Receipts"), QStringLiteral("usb://1"), QStringLiteral("usb"), false};
    // Sent as an auto-repeat, as when the key is held down. One long press must not give a pile of
    // receipts.
    press(pane, Qt::Key_F1, true);
    settle();
    EXPECT_EQ(printer.prints, 0) << "a held key does not repeat";
    press(pane, Qt::Key_F1);
    ASSERT_TRUE(waitUntil([&] { return printer.prints == 1; }));

    // These keys just show a notice bearing the action's title. None of them reaches the printer,
    // which the final count of 1 confirms.
    const std::pair<int, const char*> notices[] = {
        {Qt::Key_F2, "Print Invoice"}, {Qt::Key_F3, "Email Receipt"}, {Qt::Key_F4, "WhatsApp Receipt"}};
    for (const auto& [k, title] : notices) {
        press(pane, k);
        settle();
        // The whole text must match, so an error toast with the same title would fail because of
        // its suffix.
        EXPECT_TRUE(toasts().contains(QString::fromLatin1(title))) << title;
    }
    const int before = int(toasts().size());
    // Keys the pane has no action for must be left unaccepted, so that other widgets can still use
    // them.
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
    // Set before the pane is built, so that every event from here on is recorded.
    BlocObserver::setGlobal(counter);
    auto* pane = show(receipt("80", {{"Cash", "80"}}), std::nullopt);
    pane->newOrderButton()->click();
    // The second click comes before the event loop has run again, so the pane itself has to
    // remember that the order is already being closed.
    pane->newOrderButton()->click();
    settle();
    // The observer is global, so it is removed before the assertions: a failing ASSERT leaves the
    // test at once and would let it watch later tests.
    BlocObserver::setGlobal(nullptr);
    EXPECT_EQ(counter->types.count(QStringLiteral("PosOrdersRemoveTab")), 1) << counter->types.join(u',').toStdString();
    ASSERT_EQ(orders.state().tabs.size(), 1u);
    // Order 1 was closed, so the second order is the one left.
    EXPECT_EQ(orders.state().tabs[0].order.id, 2);
}

TEST_F(PaymentSuccessPaneTest, NarrowTilesKeepTheirShortSubtitlesInArabic) {
    // The language is set on the theme holder and on the window, both before the pane is built, so
    // it starts out in Arabic.
    holder.setLocale(QLocale(QLocale::Arabic));
    window.setLocale(QLocale(QLocale::Arabic));
    auto* pane = show(receipt("80", {{"Cash", "80"}}), std::nullopt, true);
    QStringList texts;
    for (auto* w : pane->actionButton(PaymentSuccessPane::Action::printInvoice)->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<KitText*>(w)) texts << t->text();
    // Title first, then subtitle. The title is translated while the short subtitle stays in
    // English.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("طباعة فاتورة"), QStringLiteral("A4 Tax")}));
}

// The tender methods are stored as "Cash" and "Card"; an Arabic pane names them in Arabic.
TEST_F(PaymentSuccessPaneTest, ArabicPaneNamesTheTenderMethodsInArabic) {
    holder.setLocale(QLocale(QLocale::Arabic));
    window.setLocale(QLocale(QLocale::Arabic));
    // The receipt still holds the stored English names, so the translation must happen when the
    // pane shows them.
    auto* pane = show(receipt("115", {{"Cash", "80"}, {"Card", "35"}}), std::nullopt, false);
    EXPECT_EQ(pane->subtitleText(), bidi::ltr(QStringLiteral("115.00")) + QStringLiteral(" تم تحصيله عبر نقدي + بطاقة"));
    EXPECT_EQ(pane->breakdownTexts(), (QStringList{QStringLiteral("نقدي 80.00"), QStringLiteral("بطاقة 35.00")}));
}

// What the pane shows in one language: title, subtitle, the two headings, each tile's title and
// subtitle (wide, then narrow), the breakdown rows and New Order.
struct PaneTexts {
    // The field next is the heading above the action tiles, not a following step.
    QString title, subtitle, breakdown, next;
    // Tile lists alternate title and subtitle for the four actions, eight texts in all, in the
    // order tileTexts reads them.
    QStringList wideTiles, narrowTiles, rows;
    QString newOrder;
};

// Written out in full rather than looked up, so a wrong or missing translation cannot match
// itself. The texts belong to one receipt: 115 paid with 50 cash, 40 card and 29.50 cash, with
// 4.50 change. Narrow tiles keep three short English subtitles in both languages, while the
// WhatsApp tile has the same translated subtitle at either width.
PaneTexts expectedTexts(bool arabic) {
    if (arabic)
        return {QStringLiteral("اكتمل الدفع"),
                bidi::ltr(QStringLiteral("115.00")) + QStringLiteral(" تم تحصيله عبر نقدي + بطاقة"),
                QStringLiteral("تفاصيل الدفع"),
                QStringLiteral("ماذا بعد؟"),
                {QStringLiteral("طباعة إيصال"), QStringLiteral("إيصال حراري للعميل"), QStringLiteral("طباعة فاتورة"),
                 QStringLiteral("فاتورة ضريبية A4 مع تفاصيل الدفع"), QStringLiteral("إرسال إيصال بالبريد"),
                 QStringLiteral("إرسال نسخة رقمية للعميل"), QStringLiteral("إرسال عبر واتساب"), QStringLiteral("إرسال نسخة رقمية للعميل")},
                {QStringLiteral("طباعة إيصال"), QStringLiteral("Thermal receipt"), QStringLiteral("طباعة فاتورة"), QStringLiteral("A4 Tax"),
                 QStringLiteral("إرسال إيصال بالبريد"), QStringLiteral("Digital Copy"), QStringLiteral("إرسال عبر واتساب"),
                 QStringLiteral("إرسال نسخة رقمية للعميل")},
                {QStringLiteral("نقدي 50.00"), QStringLiteral("بطاقة 40.00"), QStringLiteral("نقدي 29.50"), QStringLiteral("الباقي المسترد -4.50")},
                QStringLiteral("طلب جديد")};
    return {QStringLiteral("Payment Complete"),
            bidi::ltr(QStringLiteral("115.00")) + QStringLiteral(" collected via Cash + Card"),
            QStringLiteral("Payment Breakdown"),
            QStringLiteral("What's next?"),
            {QStringLiteral("Print Receipt"), QStringLiteral("Thermal receipt for customer"), QStringLiteral("Print Invoice"),
             QStringLiteral("Full A4 tax invoice with split details"), QStringLiteral("Email Receipt"),
             QStringLiteral("Send digital copy to customer"), QStringLiteral("WhatsApp Receipt"), QStringLiteral("Send digital copy to customer")},
            {QStringLiteral("Print Receipt"), QStringLiteral("Thermal receipt"), QStringLiteral("Print Invoice"), QStringLiteral("A4 Tax"),
             QStringLiteral("Email Receipt"), QStringLiteral("Digital Copy"), QStringLiteral("WhatsApp Receipt"),
             QStringLiteral("Send digital copy to customer")},
            {QStringLiteral("Cash 50.00"), QStringLiteral("Card 40.00"), QStringLiteral("Cash 29.50"), QStringLiteral("Change -4.50")},
            QStringLiteral("New Order")};
}

// The name must belong to a KitText inside the pane: the cast is not checked, and an unknown name
// gives null, which the callers use without testing.
KitText* kitText(QWidget* pane, const char* name) {
    return static_cast<KitText*>(pane->findChild<QWidget*>(QString::fromLatin1(name)));
}

// Walks the actions by number, so it relies on the enum starting at 0 and running receipt,
// invoice, email, WhatsApp. Another order in the enum would shift every expected tile text.
QStringList tileTexts(PaymentSuccessPane* pane) {
    QStringList texts;
    for (int i = 0; i < 4; ++i)
        for (auto* w : pane->actionButton(PaymentSuccessPane::Action(i))->findChildren<QWidget*>())
            if (auto* t = dynamic_cast<KitText*>(w)) texts << t->text();
    return texts;
}

// Every text of the pane in the language and the direction it is switched to, each row laid out
// for that direction, and the colours of the theme it is switched to.
TEST(PaymentSuccessPaneSwitchTest, ALanguageOrThemeSwitchWhileShownIsFollowed) {
    ReduceMotionGuard motion{true};
    for (const LiveSwitch& s : liveSwitchCases()) {
        const std::string where = s.describe();
        PosOrdersBloc orders;  // outlives the panes
        orders.add(PosOrdersCreateNewOrder{});
        ThemedWindow themed(s.from);
        ASSERT_TRUE(themed.ready()) << where;
        auto* page = new QWidget(&themed.scope());
        auto* row = new QHBoxLayout(page);
        auto* wide = new PaymentSuccessPane(orders, receipt("115", {{"Cash", "50"}, {"Card", "40"}, {"Cash", "29.50"}}, "4.50"),
                                            std::nullopt, QStringLiteral("1"), QStringLiteral("RUH-20260101-000042"), false, nullptr, page);
        auto* narrow = new PaymentSuccessPane(orders, receipt("115", {{"Cash", "50"}, {"Card", "40"}, {"Cash", "29.50"}}, "4.50"),
                                              std::nullopt, QStringLiteral("1"), QStringLiteral("RUH-20260101-000042"), true, nullptr, page);
        row->addWidget(wide);
        row->addWidget(narrow);
        themed.scope().setChild(page);
        themed.window().resize(1000, 940);
        themed.window().show();
        QApplication::processEvents();
        // Makes sure the panes really started in the old language. Otherwise matching texts after
        // the switch would not show that anything was followed.
        ASSERT_EQ(wide->breakdownTexts(), expectedTexts(s.from.arabic()).rows) << where;

        ASSERT_TRUE(themed.switchTo(s.to.language, s.to.dark)) << where;
        QApplication::processEvents();
        const PaneTexts want = expectedTexts(s.to.arabic());
        for (PaymentSuccessPane* pane : {wide, narrow}) {
            const std::string which = where + (pane->isNarrow() ? ", narrow" : ", wide");
            EXPECT_EQ(kitText(pane, "successTitle")->text(), want.title) << which;
            EXPECT_EQ(pane->subtitleText(), want.subtitle) << which;
            // The accessor and the label on screen are checked separately, since one could be up
            // to date while the other still holds the old language.
            EXPECT_EQ(kitText(pane, "successSubtitle")->text(), want.subtitle) << which;
            EXPECT_EQ(kitText(pane, "successBreakdownHeading")->text(), want.breakdown) << which;
            EXPECT_EQ(kitText(pane, "successNextHeading")->text(), want.next) << which;
            EXPECT_EQ(tileTexts(pane), pane->isNarrow() ? want.narrowTiles : want.wideTiles) << which;
            EXPECT_EQ(pane->breakdownTexts(), want.rows) << which;
            EXPECT_EQ(pane->newOrderButton()->text(), want.newOrder) << which;
            EXPECT_EQ(pane->newOrderButton()->height(), pane->isNarrow() ? 52 : 60) << which;
            // No row of the label may be cut off in the new language. The cast relies on the
            // button being a QPushButton.
            EXPECT_EQ(test_support::labelRowsCut(*static_cast<QPushButton*>(pane->newOrderButton())), 0) << which;

            // Right to left in Arabic: each row's name at the right, its amount at the left.
            EXPECT_EQ(pane->layoutDirection(), s.to.arabic() ? Qt::RightToLeft : Qt::LeftToRight) << which;
            const auto names = pane->findChildren<QWidget*>(QStringLiteral("successBreakdownName"));
            const auto amounts = pane->findChildren<QWidget*>(QStringLiteral("successBreakdownAmount"));
            // Three tenders and the change. The loop below pairs names and amounts by index, so
            // the counts have to agree first.
            ASSERT_EQ(names.size(), 4) << which;
            ASSERT_EQ(amounts.size(), 4) << which;
            for (qsizetype i = 0; i < names.size(); ++i) {
                // Left edges measured in the pane's own coordinates, so that widgets with
                // different parents can be compared.
                const int name = names[i]->mapTo(pane, QPoint()).x();
                const int amount = amounts[i]->mapTo(pane, QPoint()).x();
                // Comparing the two booleans covers both directions: the name must be right of the
                // amount in Arabic and must not be in English.
                EXPECT_EQ(name > amount, s.to.arabic()) << which << ", row " << i;
            }
            EXPECT_EQ(test_support::iconBesideTextProblem(*pane->newOrderButton(), s.to.arabic()), "") << which;

            // The change row and the reference pill in the colours of the new theme.
            const ColorScheme& scheme = ctx::colorScheme(pane);
            // The change is the last row, so the last amount is the one in the error colour.
            EXPECT_EQ(static_cast<SarPrice*>(amounts.back())->textColor(), scheme.error) << which;
            EXPECT_TRUE(pane->findChild<QWidget*>(QStringLiteral("successReference"))->styleSheet().contains(scheme.surfaceContainerHigh.name()))
                << which;
        }
        // Takes the page out of the scope before the next pass builds its own window.
        themed.scope().setChild(nullptr);
    }
}

// Paints one colour the theme never gives, so what a pane lets through is plain to see.
class Ground final : public QWidget {
public:
    // Fully opaque, so it can be compared directly with the rgb() value of a grabbed pixel.
    static constexpr QRgb kColor = 0xFF7A2E5C;
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgb(kColor)); }
};

// In both themes, each breakdown dot reads 3:1 or more on the box just above it, and the scroll
// content lets what stands behind the pane show through its empty rows.
TEST(PaymentSuccessPaneLookTest, DotsStandOutAndTheHostGroundShowsThrough) {
    ReduceMotionGuard motion{true};
    for (const GalleryCase& c : allGalleryCases()) {
        const std::string where = std::string(c.dark ? "dark " : "light ") + c.language;
        PosOrdersBloc orders;
        orders.add(PosOrdersCreateNewOrder{});
        ThemedWindow themed(c);
        ASSERT_TRUE(themed.ready()) << where;
        // Stands in for the host page behind the panes, so any place where a pane paints nothing
        // shows this colour.
        auto* ground = new Ground(&themed.scope());
        auto* row = new QHBoxLayout(ground);
        std::vector<PaymentSuccessPane*> panes;
        for (const bool narrow : {false, true}) {
            auto* pane = new PaymentSuccessPane(orders, receipt("115", {{"Cash", "50"}, {"Card", "40"}, {"Cash", "29.50"}}, "4.50"),
                                                std::nullopt, QStringLiteral("1"), QStringLiteral("RUH-20260101-000042"), narrow,
                                                nullptr, ground);
            // Fixed sizes keep the layout the same in each case. The height leaves free space
            // under the scroll content, which the last check needs.
            pane->setFixedSize(narrow ? 400 : 480, 900);
            row->addWidget(pane);
            panes.push_back(pane);
        }
        themed.scope().setChild(ground);
        themed.window().resize(1000, 940);
        themed.window().show();
        QApplication::processEvents();
        for (PaymentSuccessPane* pane : panes) {
            const std::string which = where + (pane->isNarrow() ? ", narrow" : ", wide");
            // Grabs the pane's area from the window rather than the pane alone, so that the ground
            // behind it is in the picture too.
            const QImage picture = themed.window().grab(QRect(pane->mapTo(&themed.window(), QPoint()), pane->size())).toImage();
            const qreal ratio = picture.devicePixelRatio();
            // Points are in the pane's coordinates but the picture is in device pixels. At a ratio
            // of 2, the point (10, 20) is read at pixel (20, 40).
            auto at = [&](QPoint p) { return picture.pixelColor((QPointF(p) * ratio).toPoint()); };

            const auto dots = pane->findChild<QWidget*>(QStringLiteral("successBreakdown"))->findChildren<QWidget*>(QStringLiteral("appDot"));
            // One dot per breakdown row, the change row included.
            ASSERT_EQ(dots.size(), 4) << which;
            for (QWidget* dot : dots) {
                const QRect box(dot->mapTo(pane, QPoint()), dot->size());
                // The dot's colour is taken at its centre and the box's colour 3 pixels above its
                // top edge, clear of the smoothed rim. For a dot whose top is at 100, that is y =
                // 97.
                const QColor ink = at(box.center()), beside = at(QPoint(box.center().x(), box.top() - 3));
                // 3:1 is the WCAG minimum for graphics that carry meaning. The ratio is measured
                // on painted pixels, so it covers what is really drawn and not just the theme's
                // values.
                EXPECT_GE(WcagContrast::ratio(ink, beside), 3.0) << which << " " << ink.name().toStdString() << " on "
                                                                 << beside.name().toStdString();
            }

            auto* scroll = pane->findChild<QWidget*>(QStringLiteral("successScroll"));
            const QRect area(scroll->mapTo(pane, QPoint()), scroll->size());
            // Half way across and 8 pixels above the lower edge of the scroll area, below the last
            // of the content. If the content grew down to this point, the check would read a
            // widget instead of the ground.
            const QPoint empty(area.center().x(), area.bottom() - 8);
            // An exact match is needed: even a faint fill by the scroll area or its content would
            // change the colour.
            EXPECT_EQ(at(empty).rgb(), Ground::kColor) << which << " " << at(empty).name().toStdString();
        }
        themed.scope().setChild(nullptr);
    }
}

}  // namespace
