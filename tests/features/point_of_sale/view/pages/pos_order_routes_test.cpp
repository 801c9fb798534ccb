/*
 * Drives the order details page through a real router to check what Print Receipt does and what it
 * tells the cashier. Each test stores a sale through the use case, opens it by its route, triggers
 * the menu action and reads the toast that follows. Printing goes to a PDF file in a temporary
 * folder, so the result can be read back as text. The printer the tests configure is the same
 * object the page prints with, which is how a configuration saved by a test reaches the page.
 */
#include "features/point_of_sale/view/pages/pos_order_routes.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

#include "core/cache/preferences_store.h"
#include "core/routing/app_router.h"
#include "core/services/printing/pdf_file_printer.h"
#include "core/services/printing/printer_config_datasource.h"
#include "core/services/printing/print_platform.h"
#include "features/point_of_sale/application/reprint_receipt_use_case.h"
#include "features/point_of_sale/data/services/receipt_pdf_service.h"
#include "features/point_of_sale/data/services/thermal_printer_service_impl.h"
#include "features/point_of_sale/support/pos_order_fixture.h"
#include "features/point_of_sale/view/pages/order_details_page.h"
#include "features/point_of_sale/view/pages/pos_route_services.h"
#include "support/pdf_probe.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"

using test_support::await;
using test_support::waitUntil;

namespace {

// The order details route of a router in a themed window, over the order store, the reprint's
// documents and the receipt printer on the real printing platform, whose choice is kept in a
// preferences file of its own.
class PosOrderRoutesTest : public PosOrderFixture {
protected:
    // Built from the bottom up: the preferences file, the printer settings kept in it, the
    // printer, then the services the routes are installed with. The router gets its routes before
    // it goes into the window, and the tests navigate only after that.
    void SetUp() override {
        ASSERT_TRUE(window.ready());
        store = await(PreferencesStore::open(Clock::system(), dir.filePath(QStringLiteral("preferences.json"))));
        configs = std::make_shared<PrinterConfigDatasource>(store);
        printer = std::make_shared<ThermalPrinterServiceImpl>(configs, std::make_shared<QtPrintPlatform>(), clock);
        auto services = std::make_shared<PosRouteServices>();
        services->createOrder = useCase;
        services->activeSession = activeSession;
        services->reprint = std::make_shared<ReprintReceiptUseCase>(std::make_shared<ReceiptPdfService>());
        services->printer = printer;
        router = new AppRouter;
        installPosOrderRoutes(router, services);
        window.scope().setChild(router);
        window.window().resize(1400, 900);
        window.window().show();
    }

    // A stored sale, opened on its details page.
    OrderDetailsPage* openSale() {
        auto p = params({line(1, "10.00", "15", 2, "0", QStringLiteral("{\"en\":\"Cardamom tea\"}"))});
        p.referenceNumber = QStringLiteral("20260315-RIY01-000042");
        const qint64 id = await(useCase->call(p)).value();
        router->go(QStringLiteral("/landing/pos-landing/pos-order-details?id=%1").arg(id));
        auto* page = dynamic_cast<OrderDetailsPage*>(router->currentPage());
        // The cast gives null when the route shows another kind of page. The order and its single
        // line load after navigation, so the page is handed out once both are there; a timeout
        // gives null, which the callers assert against.
        if (!page || !waitUntil([&] { return page->order() && page->lines().size() == 1; })) return nullptr;
        return page;
    }

    // The menu's Print Receipt, then the toast that tells how it went.
    std::pair<QString, bool> printFromTheMenu(OrderDetailsPage& page) {
        // Toasts already on screen are counted first. The second print of a test then waits for
        // the count to grow and does not take the earlier toast for its answer.
        const int shown = int(window.window().findChildren<ToastOverlay*>().size());
        auto* more = page.findChild<QToolButton*>(QStringLiteral("moreActions"));
        // An empty pair equals none of the expected results, so a missing menu fails the caller's
        // comparison instead of crashing on a null pointer.
        if (!more || !more->menu()) return {};
        for (QAction* action : more->menu()->actions())
            if (action->text() == QStringLiteral("Print Receipt")) action->trigger();
        QList<ToastOverlay*> toasts;
        waitUntil([&] {
            toasts = window.window().findChildren<ToastOverlay*>();
            return int(toasts.size()) > shown;
        });
        if (toasts.isEmpty()) return {};
        return {toasts.last()->text(), toasts.last()->isError()};
    }

    PrinterConfig filePrinter(const QString& path) {
        return PrinterConfig{.name = QStringLiteral("Receipts file"), .url = PdfFilePrinter::urlFor(path),
                             .connectionType = QStringLiteral("file"), .enabled = true};
    }

    ThemedWindow window{{false, "en"}};
    // Declared ahead of the store, so the folder exists before the preferences file is opened in
    // it and is removed after the fixture's own handles are released.
    QTemporaryDir dir;
    std::shared_ptr<PreferencesStore> store;
    std::shared_ptr<PrinterConfigDatasource> configs;
    std::shared_ptr<ThermalPrinterServiceImpl> printer;
    AppRouter* router = nullptr;
};

TEST_F(PosOrderRoutesTest, PrintReceiptPrintsTheReprintOnTheConfiguredFilePrinter) {
    const QString path = dir.filePath(QStringLiteral("receipt.pdf"));
    await(printer->saveConfig(filePrinter(path)));
    OrderDetailsPage* page = openSale();
    ASSERT_NE(page, nullptr);
    auto* total = page->findChild<SarPrice*>(QStringLiteral("orderTotalAmount"));
    ASSERT_NE(total, nullptr);
    // The expected text ends in a blank, and the comparison includes it.
    EXPECT_EQ(total->amountText(), QStringLiteral("105.00 "));

    // The file is opened right after this toast, so the test also requires the PDF to be written
    // by the time success is told.
    EXPECT_EQ(printFromTheMenu(*page), std::make_pair(QStringLiteral("Print Receipt"), false));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = PdfProbe(file.readAll()).allText();
    for (const char* shown : {"20260315-RIY01-000042", "Cardamom tea"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown << "\n" << text.toStdString();
}

// "Printer not configured" only without a printer; a printer that fails says why.
TEST_F(PosOrderRoutesTest, PrintReceiptTellsWhyNothingPrinted) {
    OrderDetailsPage* page = openSale();
    ASSERT_NE(page, nullptr);
    // Nothing has been saved in this test's own preferences file yet, so there is no printer to
    // find.
    EXPECT_EQ(printFromTheMenu(*page), std::make_pair(QStringLiteral("Printer not configured"), true));

    const QString folder = dir.filePath(QStringLiteral("gone"));
    // The folder exists while the configuration is saved and is deleted afterwards. The printer is
    // then configured but has nowhere to write, which must give a different message from the one
    // above.
    ASSERT_TRUE(QDir().mkpath(folder));
    await(printer->saveConfig(filePrinter(folder + QStringLiteral("/receipt.pdf"))));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_EQ(printFromTheMenu(*page),
              std::make_pair(ThermalPrinterServiceImpl::notAvailableText(QStringLiteral("Receipts file")), true));
    // A failed print must not bring the folder and its file back.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/receipt.pdf")));
}

}  // namespace
