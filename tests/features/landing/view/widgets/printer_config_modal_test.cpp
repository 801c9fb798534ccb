/*
 * Opens the printer settings modal in a real window and checks what it shows against what reaches
 * a preferences file in a temporary folder. The fixture joins that file, a scripted printer
 * service and a manual clock, and open() brings the modal up and waits until its first listing is
 * done. Tests then act through the controller or through child widgets found by object name, and
 * read the results from the controller's state, the widgets and stored(). The scripted printers
 * have to be set before open(), since the listing happens there. Scripted delays pass when
 * advance() moves the clock.
 */
#include "features/landing/view/widgets/printer_config_modal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QTest>
#include <QUrl>
#include <set>

#include "core/cache/preferences_store.h"
#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "core/services/printing/printer_config_datasource.h"
#include "features/landing/api/printer_config_modal.h"
#include "features/landing/application/printer_config_controller.h"
#include "core/services/printing/thermal_printer_service_contract.h"
#include "support/await.h"
#include "support/posted_events.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/modals/bottom_sheet_presentation.h"
#include "ui_kit/widgets/modals/dialog_presentation.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

using test_support::await;
using test_support::waitUntil;
using namespace std::chrono_literals;

namespace {

// The printer service over a real preferences file: a scripted printer list, writes that take
// the time given for their url on a manual clock (or fail), and scripted test prints.
class ScriptedPrinterService final : public ThermalPrinterServiceContract {
public:
    ScriptedPrinterService(std::shared_ptr<PrinterConfigDatasource> store, Clock& clock)
        : store_(std::move(store)), clock_(clock) {}

    std::vector<DiscoveredPrinter> printers;
    // A url without an entry here is saved with no delay.
    std::map<QString, std::chrono::milliseconds> saveDelay;
    std::set<QString> failingUrls;
    std::chrono::milliseconds testDelay{100};
    PrintResult testResult{true, std::nullopt};
    // mostRunning keeps the highest number of saves that were in their delay at the same moment,
    // so a value of 1 shows that the writes were queued and not overlapped.
    int running = 0, mostRunning = 0, tests = 0;

    QCoro::Task<std::vector<DiscoveredPrinter>> listAvailablePrinters() override {
        std::vector<DiscoveredPrinter> listed = printers;  // a member named in co_return would be moved from
        co_return listed;
    }
    QCoro::Task<PrintResult> printReceipt(PrintableDocument) override { co_return PrintResult{}; }
    QCoro::Task<PrintResult> printViaDialog(PrintableDocument) override { co_return PrintResult{}; }
    QCoro::Task<PrintResult> testPrint() override {
        ++tests;
        // The result is read after the sleep, so a test that changes testResult while a print is
        // under way changes the outcome of that print.
        co_await clock_.sleep(testDelay);
        PrintResult result = testResult;
        co_return result;
    }
    void loadConfig() override { config_ = store_->load(); }
    QCoro::Task<> saveConfig(PrinterConfig config) override {
        // The count goes up before the delay and down before the scripted failure is thrown, so a
        // failed save does not leave it raised for the saves that follow.
        mostRunning = std::max(mostRunning, ++running);
        const auto delay = saveDelay.contains(config.url) ? saveDelay.at(config.url) : 0ms;
        // Skipping the sleep lets a save without a delay finish while the manual clock stands
        // still, which the tests that never call advance() for their saves rely on.
        if (delay > 0ms) co_await clock_.sleep(delay);
        --running;
        // Thrown before the store is touched, so after a failure both the preferences file and
        // config_ still hold the former choice.
        if (failingUrls.contains(config.url)) throw std::runtime_error("disk full");
        co_await store_->save(config);
        // Set after the store's save has ended without throwing, so config() does not run ahead of
        // the file.
        config_ = config;
    }
    QCoro::Task<> clearConfig() override {
        co_await store_->clear();
        config_.reset();
    }
    const std::optional<PrinterConfig>& config() const override { return config_; }

private:
    std::shared_ptr<PrinterConfigDatasource> store_;
    Clock& clock_;
    std::optional<PrinterConfig> config_;
};

DiscoveredPrinter sys(const char* url, const char* name) { return {QString::fromLatin1(url), QString::fromLatin1(name), "system"}; }

class PrinterModalTest : public ::testing::Test {
protected:
    PrinterModalTest() {
        store = await(PreferencesStore::open(clock, dir.filePath(QStringLiteral("preferences.json"))));
        configs = std::make_shared<PrinterConfigDatasource>(store);
        service = std::make_shared<ScriptedPrinterService>(configs, clock);
    }

    // Builds a new window of the given width and returns its modal once loading has ended, or null
    // when no route appeared, so callers assert on the pointer first. The window from an earlier
    // call is destroyed by the assignment to themed, so widgets and state references taken from it
    // must not be used afterwards.
    PrinterConfigModal* open(int width, const GalleryCase& c = {false, "en"}) {
        themed = std::make_unique<ThemedWindow>(c);
        themed->window().resize(width, 900);
        themed->window().show();
        // Opened the way other features open it.
        detached(showPrinterConfigModal(&themed->scope(), service, std::shared_ptr<Clock>(&clock, [](Clock*) {})));
        EXPECT_TRUE(waitUntil([&] { return route() != nullptr; }));
        if (!route()) return nullptr;
        // Ends the entry transition, so the tests do not meet a modal that is still on its way in.
        route()->finishTransition();
        auto* modal = route()->findChild<PrinterConfigModal*>();
        // The listing is asynchronous, and reading the printers before loading clears could see an
        // unfinished list.
        EXPECT_TRUE(waitUntil([&] { return !modal->controller().state().loading; }));
        return modal;
    }
    // Gives null when there is no window yet, no modal host in it, or no route on the host, which
    // lets waitUntil poll it from the start.
    ModalRoute* route() {
        ModalHost* host = themed ? ModalHost::maybeOf(&themed->scope()) : nullptr;
        return host ? host->top() : nullptr;
    }
    template <class T>
    T* child(PrinterConfigModal* m, const char* name) {
        // findChild gives null when the object name is unknown or the widget is not a T, so
        // renaming an object in the modal breaks the tests that look it up here.
        return m->findChild<T*>(QString::fromLatin1(name));
    }
    QString stored(const char* key) {
        const auto v = store->value(QString::fromLatin1(key));
        if (!v) return QStringLiteral("<none>");
        if (const auto* s = std::get_if<QString>(&*v)) return *s;
        if (const auto* b = std::get_if<bool>(&*v)) return *b ? QStringLiteral("true") : QStringLiteral("false");
        return QStringLiteral("?");
    }
    // Moves the clock in steps of 10 ms and runs the event loop after each, so that work woken by
    // one step can start its own timer before the next step. A span that is no multiple of 10 is
    // rounded up: 15 ms takes two steps and moves the clock 20 ms. The assertions below end this
    // function when they fail, but not the test that called it.
    void advance(std::chrono::milliseconds by) {
        for (auto step = 0ms; step < by; step += 10ms) {
            clock.advance(10ms);
            QCoreApplication::processEvents();
        }
        // The saves it started (written off the UI thread) come back, then what they posted runs.
        ASSERT_TRUE(waitUntil([&] { return store->writesInFlight() == 0; }));
        ASSERT_TRUE(test_support::drainPostedEvents());
    }

    // Members are destroyed in reverse order, so the window with its modal goes first, then the
    // service, the datasource and the store, and last the clock and the folder they work on. Keep
    // themed at the end and clock above the service, which holds the clock by reference.
    ReduceMotionGuard motion{true};
    QTemporaryDir dir;
    ManualClock clock;
    std::shared_ptr<PreferencesStore> store;
    std::shared_ptr<PrinterConfigDatasource> configs;
    std::shared_ptr<ScriptedPrinterService> service;
    std::unique_ptr<ThemedWindow> themed;
};

TEST_F(PrinterModalTest, DiscoveryMergesTheSavedChoiceAndDropsRepeatedUrls) {
    service->printers = {sys("ipp://a", "Front"), sys("ipp://b", "Back"), sys("ipp://a", "Front again")};
    PrinterConfigModal* m = open(1000);
    ASSERT_NE(m, nullptr);
    const PrinterConfigViewState& st = m->controller().state();
    ASSERT_EQ(st.printers.size(), 2u);
    EXPECT_EQ(st.printers[0].name, "Front");
    // Nothing has been saved yet, so there is no choice to show, and the controls that need one
    // are disabled, hidden or refuse the press.
    EXPECT_FALSE(st.selected);
    EXPECT_EQ(child<QLabel>(m, "printerStatusChip")->text(), QStringLiteral("●  Not connected"));
    EXPECT_FALSE(child<QWidget>(m, "printerAutoSwitch")->isEnabled());
    EXPECT_FALSE(child<QWidget>(m, "printerClearButton")->isVisible());
    EXPECT_FALSE(child<AppActionButton>(m, "printerTestButton")->acceptsPress());
    route()->pop();

    // A saved network address that the system does not list is appended and selected.
    await(configs->save(PrinterConfig{"Network Printer (10.0.0.9)", "10.0.0.9", "network", true}));
    // The save above went through the datasource and passed the service by, so the service learns
    // of it when the configuration is loaded again for this second opening. The two distinct
    // system urls and the saved address make three tiles.
    m = open(1000);
    ASSERT_EQ(m->controller().state().printers.size(), 3u);
    EXPECT_EQ(m->controller().state().printers.back().url, "10.0.0.9");
    EXPECT_EQ(m->controller().state().selected->kind, "network");
    EXPECT_EQ(child<QLabel>(m, "printerStatusChip")->text(), QStringLiteral("●  Connected"));
}

TEST_F(PrinterModalTest, AddressesAreCheckedAndAnEmptyListOpensTheManualSection) {
    PrinterConfigModal* m = open(919);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->controller().state().manualIpOpen);
    EXPECT_TRUE(child<QWidget>(m, "printerManualIp")->isVisible());
    EXPECT_EQ(child<QStackedWidget>(m, "printerArea")->currentWidget()->objectName(), "printerEmptyState");
    EXPECT_FALSE(child<AppActionButton>(m, "printerIpAddButton")->acceptsPress());
    // In turn: a leading zero, a part above 255, too few parts, no text, too many parts, and
    // digits that are not ASCII. The last one is why the texts are read as UTF-8.
    for (const char* bad : {"192.168.01.1", "192.168.1.256", "192.168.1", "", "1.2.3.4.5", "٤.٤.٤.٤"}) {
        EXPECT_FALSE(PrinterConfigController::isValidIpv4(QString::fromUtf8(bad))) << bad;
        // Called on the controller because the field's own filter would not let some of these
        // texts be typed.
        m->controller().addManualIp(QString::fromUtf8(bad));
        EXPECT_TRUE(child<QLabel>(m, "printerIpNote")->isVisible()) << bad;
        EXPECT_EQ(child<QLabel>(m, "printerIpNote")->text(), "Invalid IP address");
    }
    // No refused address may leave a tile behind.
    EXPECT_TRUE(m->controller().state().printers.empty());
    auto* field = child<QLineEdit>(m, "printerIpField");
    QTest::keyClicks(field, "a 192.168.1.100;");  // only digits and dots are taken
    EXPECT_EQ(field->text(), "192.168.1.100");
    QTest::keyClick(field, Qt::Key_Return);
    // The choice is written asynchronously, so the test waits for the flag to arrive before it
    // reads the keys that belong to it.
    ASSERT_TRUE(waitUntil([&] { return stored("printer.enabled") == "true"; }));
    EXPECT_EQ(stored("printer.url"), "192.168.1.100");
    EXPECT_EQ(stored("printer.name"), "Network Printer (192.168.1.100)");
    EXPECT_EQ(stored("printer.connection_type"), "network");
    EXPECT_FALSE(m->controller().state().manualIpOpen);
    EXPECT_TRUE(field->text().isEmpty());
    // Adding it again adds no tile.
    m->controller().addManualIp(QStringLiteral(" 192.168.1.100 "));
    // The surrounding spaces have to be trimmed before the address is compared, or the same
    // printer would stand in the list twice.
    EXPECT_EQ(m->controller().state().printers.size(), 1u);
}

TEST_F(PrinterModalTest, APdfFileIsCheckedThenChosenAsAFilePrinter) {
    service->printers = {sys("ipp://a", "A")};
    PrinterConfigModal* m = open(1400);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(child<QWidget>(m, "printerFileEntry")->isVisible());
    child<AppActionButton>(m, "printerAddFileLink")->click();
    ASSERT_TRUE(child<QWidget>(m, "printerFileEntry")->isVisible());
    auto* field = child<QLineEdit>(m, "printerFileField");
    auto* note = child<QLabel>(m, "printerFileNote");
    EXPECT_FALSE(child<AppActionButton>(m, "printerFileAddButton")->acceptsPress());
    // A relative path, a folder that does not exist and a wrong extension share one message.
    for (const QString& bad : {QStringLiteral("receipt.pdf"), dir.filePath(QStringLiteral("no/such/receipt.pdf")),
                               dir.filePath(QStringLiteral("receipt.txt"))}) {
        field->setText(bad);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(note->isVisible()) << bad.toStdString();
        EXPECT_EQ(note->text(), QStringLiteral("Enter the full path of a PDF file in an existing folder"));
    }
    // A folder through a link and a name with a direction control each say why.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
    // The link points to a folder that does exist, so the path below can be refused for the link
    // and not for a missing folder.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("real")), dir.filePath(QStringLiteral("linked"))));
    field->setText(dir.filePath(QStringLiteral("linked/receipt.pdf")));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(note->text().contains(QStringLiteral("symbolic link"))) << note->text().toStdString();
    // U+202E is the right-to-left override. It makes the characters after it draw in reverse
    // order, so the name on screen can differ from the name on disk.
    field->setText(dir.filePath(QStringLiteral("receipt\u202Efdp.pdf")));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(note->text().contains(QStringLiteral("direction"))) << note->text().toStdString();
    // None of the refused paths was saved or listed: the one tile is still the scripted system
    // printer.
    EXPECT_EQ(stored("printer.url"), "<none>");
    EXPECT_EQ(m->controller().state().printers.size(), 1u);
    const QString path = dir.filePath(QStringLiteral("receipts.pdf"));
    field->setText(path);
    child<AppActionButton>(m, "printerFileAddButton")->click();
    ASSERT_TRUE(waitUntil([&] { return stored("printer.enabled") == "true"; }));
    // A file printer is stored as a file URL and not as the typed path, while its display name
    // carries the bare file name.
    EXPECT_EQ(stored("printer.url"), QUrl::fromLocalFile(path).toString());
    EXPECT_EQ(stored("printer.name"), "PDF File (receipts.pdf)");
    EXPECT_EQ(stored("printer.connection_type"), "file");
    EXPECT_FALSE(note->isVisible());
    EXPECT_FALSE(child<QWidget>(m, "printerFileEntry")->isVisible());
    EXPECT_EQ(m->controller().state().printers.size(), 2u);
    EXPECT_EQ(child<QLabel>(m, "printerStatusChip")->text(), QStringLiteral("●  Connected"));
    // Opened again, the saved file stands as the chosen tile.
    route()->pop();
    // A popped route may still be on the host while it leaves. Its exit is ended here if so, and
    // an empty host is left alone.
    route() ? route()->finishTransition() : void();
    m = open(1400);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->controller().state().selected.has_value());
    EXPECT_EQ(m->controller().state().selected->kind, "file");
}

// The address and file fields' icons, as painted, stand in the middle of the field's height.
TEST_F(PrinterModalTest, FieldIconsSitInTheMiddleOfTheirFields) {
    // One language written left to right and one written right to left, because the icon stands at
    // the start of the field and so changes sides.
    for (const GalleryCase& c : {GalleryCase{false, "en"}, GalleryCase{true, "ar"}}) {
        service->printers = {sys("ipp://a", "A")};
        PrinterConfigModal* m = open(1400, c);
        ASSERT_NE(m, nullptr);
        m->controller().toggleFileEntry();
        // The scripted printer keeps the list from being empty. With an empty list the manual
        // section would already be open, and this toggle would close it.
        m->controller().toggleManualIp();
        QCoreApplication::processEvents();
        for (const char* name : {"printerIpField", "printerFileField"}) {
            auto* field = child<QLineEdit>(m, name);
            ASSERT_TRUE(field->isVisible()) << name;
            const QImage picture = field->grab().toImage();
            // The picture is measured in device pixels and the widget in logical ones, so lengths
            // are multiplied by this factor on the way in and divided by it on the way out.
            const double scale = picture.devicePixelRatio();
            // The pixel in the middle of the field stands for its background, and the icon is
            // whatever differs clearly from it.
            const QColor ground = picture.pixelColor(picture.width() / 2, picture.height() / 2);
            // The icon stands in the first 44 px of the field's start, inside its border.
            const int from = field->layoutDirection() == Qt::RightToLeft ? picture.width() - int(44 * scale) : int(2 * scale);
            int top = -1, bottom = -1;
            // The first and last 3 px of the height are left out, as are the outer 2 px at the
            // field's start, so that the border is not measured as part of the icon.
            for (int y = int(3 * scale); y < picture.height() - int(3 * scale); ++y)
                for (int x = from; x < from + int(42 * scale); ++x) {
                    const QColor p = picture.pixelColor(x, y);
                    // Lightness runs from 0 to 255. A difference of more than 40 counts as icon,
                    // which leaves out the faintest edge pixels.
                    if (std::abs(p.lightness() - ground.lightness()) > 40) {
                        if (top < 0) top = y;
                        bottom = y;
                        // One such pixel is enough to count the row, and the scan goes on with the
                        // next row.
                        break;
                    }
                }
            ASSERT_GE(top, 0) << name << " " << c.language;
            // The last row is included, hence the + 1. With rows 26 to 53 at a scale of 2 the
            // middle is (26 + 53 + 1) / 2 = 40 device pixels, or 20 logical ones, which is the
            // centre of a field 40 high.
            EXPECT_NEAR((top + bottom + 1) / 2.0 / scale, field->height() / 2.0, 2.0) << name << " " << c.language;
            // A minimum height keeps a stray line or dot from passing as a centred icon.
            EXPECT_GE((bottom - top + 1) / scale, 10) << name << " " << c.language;
        }
        themed.reset();
    }
}

TEST_F(PrinterModalTest, ChoicesAreWrittenOneAtATimeInTapOrder) {
    service->printers = {sys("ipp://a", "A"), sys("ipp://b", "B")};
    service->saveDelay = {{"ipp://a", 50ms}, {"ipp://b", 10ms}};
    PrinterConfigModal* m = open(1000);
    ASSERT_NE(m, nullptr);
    m->controller().select(service->printers[0]);
    m->controller().select(service->printers[1]);
    EXPECT_EQ(m->controller().state().selected->url, "ipp://b");  // shown before the writes end
    // At most 50 steps of 10 ms are taken, well above the 60 ms the two writes need, so a write
    // that never ends fails the assertion below and does not hang the test.
    for (int i = 0; i < 50 && m->controller().pendingWrites() > 0; ++i) advance(10ms);
    ASSERT_EQ(m->controller().pendingWrites(), 0);
    ASSERT_TRUE(waitUntil([&] { return stored("printer.enabled") == "true"; }));
    EXPECT_EQ(service->mostRunning, 1);
    EXPECT_EQ(stored("printer.name"), "B");
    EXPECT_EQ(stored("printer.url"), "ipp://b");
    EXPECT_EQ(stored("printer.connection_type"), "system");
    EXPECT_EQ(stored("printer.enabled"), "true");

    // Auto-print off writes the flag at once; the chip still reads "Connected", in the outline colour.
    QTest::mouseClick(child<QWidget>(m, "printerAutoSwitch"), Qt::LeftButton);
    for (int i = 0; i < 50 && m->controller().pendingWrites() > 0; ++i) advance(10ms);
    ASSERT_TRUE(waitUntil([&] { return stored("printer.enabled") == "false"; }));
    EXPECT_EQ(child<QLabel>(m, "printerStatusChip")->text(), QStringLiteral("●  Connected"));
    EXPECT_EQ(child<QLabel>(m, "printerStatusChip")->property("tone").toString(), "outline");
}

TEST_F(PrinterModalTest, AFailedWritePutsTheChoiceBackAndSaysSo) {
    service->printers = {sys("ipp://a", "A"), sys("ipp://b", "B")};
    PrinterConfigModal* m = open(1000);
    m->controller().select(service->printers[0]);
    // The first choice must have reached the store before the second one fails, or there would be
    // nothing to go back to.
    ASSERT_TRUE(waitUntil([&] { return stored("printer.url") == "ipp://a"; }));
    service->failingUrls = {"ipp://b"};
    m->controller().select(service->printers[1]);
    ASSERT_TRUE(waitUntil([&] { return m->controller().state().saveFailed; }));
    EXPECT_EQ(m->controller().state().selected->url, "ipp://a");
    EXPECT_EQ(stored("printer.url"), "ipp://a");
    EXPECT_TRUE(child<QLabel>(m, "printerSaveNote")->isVisible());
    EXPECT_EQ(child<QLabel>(m, "printerSaveNote")->text(), "The printer choice could not be saved.");
    // The switch goes back too.
    service->failingUrls = {"ipp://a"};
    m->controller().setEnabled(false);
    // Waits for the queue to empty and not for saveFailed, which may still be set from the failure
    // before.
    ASSERT_TRUE(waitUntil([&] { return m->controller().pendingWrites() == 0; }));
    EXPECT_TRUE(m->controller().state().enabled);
    EXPECT_EQ(stored("printer.enabled"), "true");
}

TEST_F(PrinterModalTest, TestPrintsSettleAndClearDropsALateResult) {
    await(configs->save(PrinterConfig{"A", "ipp://a", "system", true}));
    service->printers = {sys("ipp://a", "A")};
    PrinterConfigModal* m = open(1000);
    auto* button = child<AppActionButton>(m, "printerTestButton");
    // A reference to the controller's live state, so each check below sees the current values
    // without asking again.
    const auto& st = m->controller().state();
    m->controller().testPrint();
    EXPECT_EQ(button->text().isEmpty(), false);
    EXPECT_EQ(st.testStatus, TestPrintStatus::printing);
    // Exactly the scripted print delay, so the result has just arrived.
    advance(100ms);
    ASSERT_EQ(st.testStatus, TestPrintStatus::success);
    // The success stands for a while and then clears by itself: it is still there 1900 ms after
    // the result and gone at 2050 ms, so the hold must end between the two.
    advance(1900ms);
    EXPECT_EQ(st.testStatus, TestPrintStatus::success);
    advance(150ms);
    EXPECT_EQ(st.testStatus, TestPrintStatus::idle);

    service->testResult = PrintResult{false, std::nullopt};
    m->controller().testPrint();
    advance(100ms);
    ASSERT_EQ(st.testStatus, TestPrintStatus::failed);
    EXPECT_EQ(child<QLabel>(m, "printerTestNote")->text(), "Print failed");
    // A failure stays longer than a success, here between 3900 and 4050 ms.
    advance(3900ms);
    EXPECT_EQ(st.testStatus, TestPrintStatus::failed);
    advance(150ms);
    EXPECT_EQ(st.testStatus, TestPrintStatus::idle);
    EXPECT_FALSE(child<QLabel>(m, "printerTestNote")->isVisible());

    // Clear while a print runs: the result is dropped and the button reads "Test Print".
    service->testResult = PrintResult{true, std::nullopt};
    m->controller().testPrint();
    m->controller().clear();
    // Runs past the 100 ms the print takes, so the late result does arrive and has to be ignored.
    advance(200ms);
    EXPECT_EQ(st.testStatus, TestPrintStatus::idle);
    ASSERT_TRUE(waitUntil([&] { return stored("printer.url") == "<none>"; }));
    // Clearing forgets the choice but keeps the printer in the list.
    EXPECT_EQ(st.printers.size(), 1u);
    EXPECT_FALSE(st.selected);
}

TEST_F(PrinterModalTest, ASheetBelow920AndADialogFrom920) {
    // The two widths lie on either side of the limit, so moving it by a single pixel fails one of
    // the rounds.
    for (int width : {919, 920}) {
        PrinterConfigModal* m = open(width);
        ASSERT_NE(m, nullptr);
        ModalPresentation& p = route()->presentation();
        EXPECT_EQ(p.barrierColor.alpha(), 97);
        EXPECT_EQ(p.radius, 16);
        EXPECT_EQ(p.exitDuration, 250ms);
        if (width == 919) {
            // The cast gives null when the presentation is of another class, so it tells which of
            // the two was chosen.
            EXPECT_NE(dynamic_cast<BottomSheetPresentation*>(&p), nullptr);
            EXPECT_EQ(p.enterDuration, 350ms);
        } else {
            EXPECT_NE(dynamic_cast<DialogPresentation*>(&p), nullptr);
            EXPECT_EQ(p.enterDuration, 300ms);
        }
        route()->pop();
        route() ? route()->finishTransition() : void();
    }
}

TEST_F(PrinterModalTest, Gallery) {
    // A scene is a name for the picture file and a step that brings the freshly opened modal into
    // the state to be pictured.
    struct Scene {
        const char* stem;
        std::function<void(PrinterConfigModal*)> setUp;
    };
    const std::vector<Scene> scenes = {
        {"list", [](PrinterConfigModal*) {}},
        {"tests", [this](PrinterConfigModal* m) {
             m->controller().select(service->printers[1]);
             service->testResult = PrintResult{false, QStringLiteral("No printer configured")};
             m->controller().testPrint();
             // Passes the 100 ms print delay but stays far below the time a failure is held, so
             // the picture shows the failed state.
             advance(120ms);
         }},
        {"empty", [this](PrinterConfigModal* m) {
             service->printers.clear();
             m->controller().refresh();
             advance(20ms);
         }},
        {"loading", [](PrinterConfigModal* m) { m->controller().refresh(); }},
        {"file", [this](PrinterConfigModal* m) {
             m->controller().toggleFileEntry();
             m->findChild<QLineEdit*>(QStringLiteral("printerFileField"))->setText(QStringLiteral("receipt.pdf"));
             m->controller().addFileTarget(QStringLiteral("receipt.pdf"));
             // Index 3 is the file printer of the list set in the loop below, so the order and
             // length of that list matter here.
             m->controller().select(service->printers[3]);
         }},
    };
    for (int width : {1400, 919})
        for (const GalleryCase& c : allGalleryCases())
            for (const Scene& scene : scenes) {
                // Set anew for each scene because the "empty" scene clears the list.
                service->printers = {sys("ipp://front", "Front Desk HP"), sys("ipp://kitchen", "Kitchen Epson"),
                                     {"10.0.0.7", "Network Printer (10.0.0.7)", "network"},
                                     {"file:///tmp/receipt.pdf", "PDF File (receipt.pdf)", "file"}};
                PrinterConfigModal* m = open(width, c);
                ASSERT_NE(m, nullptr);
                scene.setUp(m);
                QCoreApplication::processEvents();
                // The width is part of the name, as in "printer_modal_list_1400", so the sheet and
                // the dialog do not overwrite each other's picture.
                const QString stem = QStringLiteral("printer_modal_%1_%2").arg(QString::fromLatin1(scene.stem)).arg(width);
                QWidget& window = themed->window();
                window.grab().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS), stem));
                const QStringList problems = test_support::galleryProblems(
                    window, c.picture({"Front Desk HP", "Kitchen Epson", "Network Printer (10.0.0.7)",
                                       "USB", "IP", "PDF File (receipt.pdf)", "PDF", "receipt.pdf"}));
                EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << " " << c.language << (c.dark ? " dark" : " light")
                                                << "\n" << problems.join('\n').toStdString();
                themed.reset();
            }
}

}  // namespace
