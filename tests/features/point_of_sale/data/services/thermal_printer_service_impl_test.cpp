/*
 * Checks how receipts and test pages travel from a saved printer configuration through
 * ThermalPrinterServiceImpl to a print platform, and how the outcome reaches the cashier as a
 * toast. The base fixture keeps preferences in a temporary directory, records platform calls in a
 * fake and drives time-outs with a manual clock. A service reads its configuration when it is
 * built, so tests that save through configs_ do so before calling service(). The derived fixture
 * adds a visible widget that toasts attach to. Tests set the fake's outcome, hang or throw
 * switches between prints to steer the next answer.
 */
#include "features/point_of_sale/data/services/thermal_printer_service_impl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QWidget>

#include "core/helpers/clock.h"
#include "core/services/printing/pdf_file_printer.h"
#include "features/point_of_sale/data/services/receipt_pdf_service.h"
#include "features/point_of_sale/view/helpers/pos_receipt_actions.h"
#include "core/state/scope.h"
#include "features/point_of_sale/support/fake_print_platform.h"
#include "support/await.h"
#include "support/pdf_probe.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"

using test_support::await;
using namespace std::chrono_literals;

namespace {

// The bytes are only a marker and the painter draws nothing, which is enough while the fake
// platform stands in for a printer.
PrintableDocument someReceipt() {
    return PrintableDocument{QByteArrayLiteral("%PDF-receipt"), [](QPagedPaintDevice&) {}};
}

// Replays a page painter into memory so that its output can be read as a PDF. No page size is set
// here, so the size a test later measures comes from the painter itself.
QByteArray paintToPdf(const PagePainter& paint) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // At 720 dots per inch one PDF point is 10 dots, because a point is 1/72 inch; small text
        // and page sizes lose little to rounding.
        writer.setResolution(720);
        paint(writer);
    }
    return bytes;
}

class ThermalPrinterServiceImplTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file lives in a directory made for this one fixture object, so each test starts with
        // no saved printer. The datasource needs the opened store, hence the order of these two
        // lines.
        store_ = await(PreferencesStore::open(Clock::system(), dir_.filePath(QStringLiteral("prefs.json"))));
        configs_ = std::make_shared<PrinterConfigDatasource>(store_);
    }

    // Builds a fresh service on the shared datasource, platform and clock. Calling it again acts
    // like a restart: only what was written to the store is seen by the new object.
    std::unique_ptr<ThermalPrinterServiceImpl> service() {
        return std::make_unique<ThermalPrinterServiceImpl>(configs_, platform_, clock_);
    }

    // Runs the task while the manual clock moves by the given step until it completes.
    template <class T>
    T awaitAdvancing(QCoro::Task<T> task, std::chrono::milliseconds step) {
        std::optional<T> out;
        // The lambda captures nothing and takes the task and the target as parameters, which are
        // kept in the coroutine frame while it is suspended. The target points at the local above,
        // which the loop below keeps in scope.
        auto runner = [](QCoro::Task<T> inner, std::optional<T>* value) -> QCoro::Task<> {
            *value = co_await std::move(inner);
        };
        // A QCoro task starts running as soon as it is created, so a task that is already finished
        // fills the result here and the clock never moves.
        QCoro::Task<> running = runner(std::move(task), &out);
        // The limit of 200 rounds stops a task that never completes from hanging the run. With a
        // 500 ms step that is at most 100 seconds of manual time.
        for (int i = 0; i < 200 && !out; ++i) {
            // Events run first so the task can reach its timed wait before the clock moves, and
            // again after the step so that whatever the step released can finish.
            QCoreApplication::processEvents();
            clock_.advance(step);
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(out.has_value());
        return std::move(*out);
    }

    // The defaults describe an enabled system printer; tests override just the part they are
    // about. The name stays Front Desk, which later shows up in messages and recorded calls.
    PrinterConfig config(QString url = QStringLiteral("Star_TSP100"), QString kind = QStringLiteral("system"),
                         bool enabled = true) {
        return PrinterConfig{.name = QStringLiteral("Front Desk"), .url = url, .connectionType = kind, .enabled = enabled};
    }

    QTemporaryDir dir_;
    std::shared_ptr<PreferencesStore> store_;
    std::shared_ptr<PrinterConfigDatasource> configs_;
    std::shared_ptr<FakePrintPlatform> platform_ = std::make_shared<FakePrintPlatform>();
    ManualClock clock_;
};

TEST_F(ThermalPrinterServiceImplTest, ReadsTheSavedPrinterAtConstructionAndKeepsChangesInStore) {
    await(configs_->save(config()));
    auto printers = service();
    ASSERT_TRUE(printers->config());
    EXPECT_EQ(printers->config()->name, QStringLiteral("Front Desk"));

    await(printers->clearConfig());
    EXPECT_FALSE(printers->config());
    // A second service reads the store again, which proves that the clearing was saved and not
    // just dropped from the first object's memory.
    EXPECT_FALSE(service()->config());

    await(printers->saveConfig(config(QStringLiteral("10.0.0.7"), QStringLiteral("network"))));
    EXPECT_EQ(service()->config(), printers->config());
    // Reloading must give back what was just saved, so the stored copy and the one in memory
    // agree.
    printers->loadConfig();
    EXPECT_EQ(printers->config()->connectionType, QStringLiteral("network"));
}

TEST_F(ThermalPrinterServiceImplTest, ListsOnlyAvailablePrintersInOrderAndGivesUpAfterFiveSeconds) {
    // B sits between the two available printers, so the result shows both that it is filtered out
    // and that A and C keep their order.
    platform_->printers = {{.url = QStringLiteral("a"), .name = QStringLiteral("A")},
                           {.url = QStringLiteral("b"), .name = QStringLiteral("B"), .isAvailable = false},
                           {.url = QStringLiteral("c"), .name = QStringLiteral("C")}};
    auto printers = service();
    const std::vector<DiscoveredPrinter> found = await(printers->listAvailablePrinters());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], (DiscoveredPrinter{QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("system")}));
    EXPECT_EQ(found[1].url, QStringLiteral("c"));

    platform_->hangList = true;
    auto late = printers->listAvailablePrinters();
    // Lets the listing get as far as its time-out wait while the clock still stands at zero;
    // otherwise the steps below would not count towards the five seconds.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    clock_.advance(4900ms);
    QCoreApplication::processEvents();
    // The clock stands at 4900 ms and the first step brings it to 5000 ms, where the listing gives
    // up with an empty list.
    EXPECT_TRUE(awaitAdvancing(std::move(late), 100ms).empty());
    // Whole seconds are compared, so 5000 to 5999 ms passes. A listing that had given up by 4900
    // ms would leave the clock there and yield 4.
    EXPECT_EQ(clock_.elapsed().count() / 1000, 5);
}

TEST_F(ThermalPrinterServiceImplTest, ReceiptNeedsAnEnabledPrinterAndNeverFallsBackToTheDialog) {
    EXPECT_EQ(await(service()->printReceipt(someReceipt())), PrintResult::notConfigured());
    // A disabled printer counts the same as none at all for receipts, and the platform is not
    // called in either case.
    await(configs_->save(config(QStringLiteral("Star_TSP100"), QStringLiteral("system"), false)));
    EXPECT_EQ(await(service()->printReceipt(someReceipt())), PrintResult::notConfigured());
    EXPECT_TRUE(platform_->calls.empty());

    await(configs_->save(config()));
    EXPECT_EQ(await(service()->printReceipt(someReceipt())), (PrintResult{true, std::nullopt}));
    platform_->directOutcome = DirectPrintOutcome::failed;
    EXPECT_EQ(await(service()->printReceipt(someReceipt())), (PrintResult{false, std::nullopt}));
    // The two entries are the successful print and the failed one. The failure adds no dialog
    // entry, unlike the test page, which does open the dialog after a failed direct print.
    EXPECT_EQ(platform_->calls,
              (std::vector<QString>{QStringLiteral("direct:Star_TSP100:Front Desk:Receipt"),
                                    QStringLiteral("direct:Star_TSP100:Front Desk:Receipt")}));
}

TEST_F(ThermalPrinterServiceImplTest, DirectPrintFaultsBecomeResults) {
    await(configs_->save(config()));
    auto printers = service();

    platform_->directOutcome = DirectPrintOutcome::noSuchPrinter;
    // The message uses the configured display name and not the printer's address.
    EXPECT_EQ(await(printers->printReceipt(someReceipt())),
              (PrintResult{false, QStringLiteral("Printer Front Desk is not available")}));

    // An exception from the platform has to come back as an unsuccessful result. If it escaped,
    // the await itself would throw and end the test.
    platform_->throwOnPrint = true;
    EXPECT_EQ(await(printers->printReceipt(someReceipt())).success, false);
    platform_->throwOnPrint = false;

    // Silent printer: after 10 s the cashier hears it may still print.
    platform_->hangPrint = true;
    const PrintResult late = awaitAdvancing(printers->printReceipt(someReceipt()), 500ms);
    EXPECT_EQ(late, (PrintResult{false, ThermalPrinterServiceImpl::timedOutText()}));
    // Steps of 500 ms reach the limit after twenty rounds; the lower bound proves that the service
    // did not give up early.
    EXPECT_GE(clock_.elapsed(), std::chrono::milliseconds(10000));
}

TEST_F(ThermalPrinterServiceImplTest, AReceiptChosenToGoToAPdfFileIsWrittenThereWhole) {
    ReceiptData data;
    data.sellerNameEn = QStringLiteral("Palm Bakery");
    data.invoiceNumber = QStringLiteral("20261227-RIY01D2-000001");
    data.dateTime = QDateTime(QDate(2026, 12, 27), QTime(9, 30), Qt::LocalTime);
    // Two at 11.50 make the line total of 23, which is also used for the subtotal, taxable amount
    // and total, so the figures agree.
    data.items.push_back({QStringLiteral("Cardamom tea"), 2, *Money::parse(QStringLiteral("11.5")), *Money::parse(QStringLiteral("23"))});
    data.subtotal = data.taxableAmount = data.total = *Money::parse(QStringLiteral("23"));
    ReceiptPdfService receipts;
    const PrintableDocument receipt = await(receipts.generate(data));
    const QString path = dir_.filePath(QStringLiteral("receipt.pdf"));
    // The connection type file together with an address built by PdfFilePrinter sends the receipt
    // to a path instead of a device. It must be saved before the service is built, because the
    // service reads it at construction.
    await(configs_->save(config(PdfFilePrinter::urlFor(path), QStringLiteral("file"))));
    // The real Qt platform is used in place of the fake, since the point is the file that ends up
    // on disk.
    auto printers = std::make_unique<ThermalPrinterServiceImpl>(configs_, std::make_shared<QtPrintPlatform>(), clock_);
    EXPECT_EQ(await(printers->printReceipt(receipt)), (PrintResult{true, std::nullopt}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = PdfProbe(file.readAll()).allText();
    // The amount is searched for as 23.00 although it was parsed from 23, so the two printed
    // decimals are covered too.
    for (const char* shown : {"20261227-RIY01D2-000001", "Cardamom tea", "23.00"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown << "\n" << text.toStdString();
}

// Plain IPv4 and IPv6 addresses reach the platform, while text with shell characters and an empty
// address end as a failed result with no platform call. The third case begins with a valid
// address, so matching only the start of the text would wrongly let it pass.
TEST_F(ThermalPrinterServiceImplTest, NetworkAddressIsCheckedBeforeAnyPrint) {
    const struct {
        QString url;
        bool reachesPlatform;
    } cases[] = {{QStringLiteral("192.168.1.50"), true},
                 {QStringLiteral("fe80::1"), true},
                 {QStringLiteral("10.0.0.1; rm -rf /"), false},
                 {QStringLiteral("$(reboot)"), false},
                 {QString(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        // The fake's call list outlives each round, so it is emptied to make the expected count 0
        // or 1 per case.
        platform_->calls.clear();
        await(configs_->save(config(c.url, QStringLiteral("network"))));
        const PrintResult result = await(service()->printReceipt(someReceipt()));
        EXPECT_EQ(platform_->calls.size(), c.reachesPlatform ? 1u : 0u);
        EXPECT_EQ(result.success, c.reachesPlatform);
    }
}

TEST_F(ThermalPrinterServiceImplTest, TestPagePrintsDirectlyEvenWhenDisabledElseOpensTheDialog) {
    EXPECT_EQ(await(service()->testPrint()), PrintResult::notConfigured());
    EXPECT_TRUE(platform_->calls.empty());

    // Disabled on purpose: printReceipt refuses such a printer, but a test page must still go to
    // it.
    await(configs_->save(config(QStringLiteral("Star_TSP100"), QStringLiteral("usb"), false)));
    EXPECT_EQ(await(service()->testPrint()), (PrintResult{true, std::nullopt}));
    ASSERT_EQ(platform_->calls.size(), 1u);

    const PdfProbe page(paintToPdf(platform_->lastPaint));
    ASSERT_TRUE(page.isValid());
    EXPECT_EQ(page.pageCount(), 1);
    // In points this is 80 mm by 120 mm: 80 / 25.4 * 72 = 226.77 and 120 / 25.4 * 72 = 340.16. One
    // point of slack absorbs rounding.
    EXPECT_NEAR(page.pageSize(0).width(), 226.77, 1);
    EXPECT_NEAR(page.pageSize(0).height(), 340.16, 1);
    const QString text = page.text(0);
    for (const QString& part : {QStringLiteral("Test Print"), QStringLiteral("Printer: Front Desk"),
                                QStringLiteral("Connection: usb"), QStringLiteral("2026-01-01T"),
                                QStringLiteral("If you see this, printing works!")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
    // Extraction order stands for the order on the page: the title must come before the closing
    // line.
    EXPECT_LT(text.indexOf(QStringLiteral("Test Print")), text.indexOf(QStringLiteral("If you see this")));

    platform_->calls.clear();
    platform_->directOutcome = DirectPrintOutcome::failed;
    EXPECT_EQ(await(service()->testPrint()), (PrintResult{false, std::nullopt}));  // dialog cancelled
    // The direct attempt is recorded first, so the last entry shows that the dialog followed it.
    EXPECT_EQ(platform_->calls.back(), QStringLiteral("dialog:Receipt"));
    platform_->dialogPrints = true;
    EXPECT_EQ(await(service()->testPrint()), (PrintResult{true, std::nullopt}));
}

// Adds a shown top-level widget for toasts to attach to. The widget is destroyed in TearDown,
// before the members of the base fixture go away.
class PosReceiptActionsTest : public ThermalPrinterServiceImplTest {
protected:
    void SetUp() override {
        ThermalPrinterServiceImplTest::SetUp();
        screen_ = std::make_unique<QWidget>();
        screen_->resize(500, 400);
        screen_->show();
    }
    void TearDown() override { screen_.reset(); }

    // The text and error flag of the newest toast on the screen.
    std::pair<QString, bool> lastToast() const {
        // Children are listed in the order they were added, so the last overlay is the newest.
        // With no toast the result is an empty text and a false flag.
        const QList<ToastOverlay*> toasts = screen_->window()->findChildren<ToastOverlay*>();
        if (toasts.isEmpty()) return {};
        return {toasts.last()->text(), toasts.last()->isError()};
    }

    std::unique_ptr<QWidget> screen_;
};

TEST_F(PosReceiptActionsTest, TellsTheCashierHowThePrintWent) {
    auto printers = service();
    // The widget is given a raw pointer, so the service must outlive its use through the screen.
    // Later saveConfig calls change this same object, so it need not be provided again.
    Scope::provide<ThermalPrinterServiceContract>(screen_.get(), printers.get());

    await(PosReceiptActions::printReceipt(screen_.get(), someReceipt()));
    EXPECT_EQ(lastToast(), std::make_pair(QStringLiteral("Printer not configured"), true));

    await(printers->saveConfig(config(QStringLiteral("Star_TSP100"), QStringLiteral("usb"), false)));
    await(PosReceiptActions::printReceipt(screen_.get(), someReceipt()));
    // A disabled printer has its own wording, different from the one shown when nothing has been
    // saved.
    EXPECT_EQ(lastToast(), std::make_pair(QStringLiteral("No printer configured"), true));

    await(printers->saveConfig(config()));
    // The printer is now usable but there is no receipt, which gives the same toast as a missing
    // configuration and makes no platform call.
    await(PosReceiptActions::printReceipt(screen_.get(), std::nullopt));
    EXPECT_EQ(lastToast(), std::make_pair(QStringLiteral("Printer not configured"), true));
    EXPECT_TRUE(platform_->calls.empty());

    await(PosReceiptActions::printReceipt(screen_.get(), someReceipt()));
    EXPECT_EQ(lastToast(), std::make_pair(QStringLiteral("Print Receipt"), false));

    platform_->directOutcome = DirectPrintOutcome::failed;
    await(PosReceiptActions::printReceipt(screen_.get(), someReceipt()));
    EXPECT_EQ(lastToast(), std::make_pair(QStringLiteral("Print failed"), true));

    platform_->hangPrint = true;
    // The action returns no value, while awaitAdvancing stores a result in an optional; the
    // wrapper therefore returns a bool that nobody reads.
    awaitAdvancing(
        [](QWidget* screen) -> QCoro::Task<bool> {
            co_await PosReceiptActions::printReceipt(screen, someReceipt());
            co_return true;
        }(screen_.get()),
        1s);
    EXPECT_EQ(lastToast(), std::make_pair(ThermalPrinterServiceImpl::timedOutText(), true));
}

TEST_F(PosReceiptActionsTest, ScreenClosedBeforeTheAnswerShowsNothing) {
    await(configs_->save(config()));
    auto printers = service();
    platform_->hangPrint = true;
    QWidget* gone = screen_.get();
    // This overload gets the service directly, so nothing has to be provided on the widget.
    auto printing = PosReceiptActions::printReceipt(gone, printers.get(), someReceipt());
    // Lets the print start and hang before the widget is destroyed, so that the answer arrives for
    // a screen that no longer exists.
    QCoreApplication::processEvents();
    screen_.reset();
    awaitAdvancing(
        [](QCoro::Task<> inner) -> QCoro::Task<bool> {
            co_await std::move(inner);
            co_return true;
        }(std::move(printing)),
        1s);
    // The time-out has passed by now. Looking through the remaining top-level windows shows that
    // the toast was not put on another one instead.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_TRUE(w->findChildren<ToastOverlay*>().isEmpty());
}

}  // namespace
