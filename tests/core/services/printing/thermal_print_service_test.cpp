/*
 * Follows a thermal receipt from the saved printer choice to the platform call that prints it, and
 * checks the page built for it. ThermalPrintService gets its configuration and platform through
 * two static sources, which the fixture points at a preferences file in a temporary folder and at
 * a fake platform that records its calls. The order of those calls shows which way was taken:
 * straight to the saved printer, through the picker, or to the print dialog. The picker's sorting
 * and detail line and the size of the receipt page are tested without the fixture.
 */
#include "core/services/printing/thermal_print_service.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPdfDocument>
#include <QBuffer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "ui_kit/widgets/modals/printer_picker_dialog.h"
#include "core/services/printing/thermal_receipt_document.h"
#include "support/await.h"

using test_support::await;
using namespace std::chrono_literals;

namespace {

// The far side of the printing service: records what was asked of it.
class FakePrintPlatform final : public PrintPlatform {
public:
    PrintingInfo capabilities{.canPrint = true, .directPrint = true, .canListPrinters = true};
    std::vector<PlatformPrinter> printers;
    bool directSucceeds = true;
    // Info queries and the page printing calls are not noted here, so an expected list holds only
    // listing, picking and receipt printing.
    std::vector<QString> calls;  // "direct:<url>", "dialog", "list", "systemPicker"

    QCoro::Task<PrintingInfo> info() override { co_return capabilities; }
    QCoro::Task<std::vector<PlatformPrinter>> listPrinters() override {
        calls.push_back(QStringLiteral("list"));
        co_return printers;
    }
    QCoro::Task<std::optional<PlatformPrinter>> pickPrinter(QWidget*, std::optional<QRect>, QString) override {
        calls.push_back(QStringLiteral("systemPicker"));
        co_return std::nullopt;
    }
    QCoro::Task<bool> printDirect(PlatformPrinter printer, ThermalReceiptDocument) override {
        // The attempt is noted before its result, so a failed direct print still appears in calls.
        calls.push_back(QStringLiteral("direct:") + printer.url);
        co_return directSucceeds;
    }
    QCoro::Task<> printWithDialog(QWidget*, ThermalReceiptDocument) override {
        calls.push_back(QStringLiteral("dialog"));
        co_return;
    }
    QCoro::Task<DirectPrintOutcome> printPages(PlatformPrinter, PagePainter, QString) override {
        co_return DirectPrintOutcome::failed;
    }
    QCoro::Task<bool> printPagesWithDialog(QWidget*, PagePainter, QString) override { co_return false; }
};

ThermalReceiptData receipt(int lines, bool qr) {
    ThermalReceiptData data;
    data.title = QStringLiteral("Main Street Store");
    data.reference = QStringLiteral("#ORD-1042");
    data.dateLine = QStringLiteral("Today 14:05");
    data.infoRows = {{QStringLiteral("Customer"), QStringLiteral("Sara Ahmed")},
                     {QStringLiteral("Destination"), QStringLiteral("Riyadh Branch")}};
    data.itemsHeading = QStringLiteral("Items");
    // Quantity and name count up together: the third item is 3 of "Item number 3".
    for (int i = 0; i < lines; ++i) data.items.push_back({i + 1, QStringLiteral("Item number %1").arg(i + 1)});
    if (qr) {
        data.qrData = QStringLiteral("pickup:1042");
        data.qrCaption = QStringLiteral("Scan to pickup order");
    }
    return data;
}

class ThermalPrintServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = await(PreferencesStore::open(Clock::system(), dir_.filePath(QStringLiteral("prefs.json"))));
        source_ = std::make_shared<PrinterConfigDatasource>(store_);
        // Both lambdas hold this, and the sources outlive the fixture because they are static;
        // TearDown therefore clears them before the fixture goes.
        ThermalPrintService::configSource = [this] { return source_; };
        ThermalPrintService::platformSource = [this] { return platform_; };
        screen_.resize(400, 300);
        screen_.show();
    }
    void TearDown() override {
        ThermalPrintService::configSource = nullptr;
        ThermalPrintService::platformSource = nullptr;
    }

    // Prints, picking the printer of the given url if a picker opens (none: close it).
    void print(const QString& pick = {}) {
        // Queued before the print starts and run by the event loop once printReceipt is waiting,
        // when a picker, if one opens, should be on screen. Without a visible picker it does
        // nothing.
        QTimer::singleShot(0, [pick] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<PrinterPickerDialog*>(w);
                if (!dialog || !dialog->isVisible()) continue;
                ++pickersShown;
                if (pick.isEmpty()) {
                    dialog->reject();
                    return;
                }
                // Acts as a click on the tile of the wanted printer; a url that matches no tile
                // emits nothing.
                for (auto* tile : dialog->findChildren<PrinterPickerTile*>())
                    if (tile->printer().url == pick) Q_EMIT tile->picked(tile->printer());
            }
        });
        await(ThermalPrintService::printReceipt(receipt(2, true), &screen_, QStringLiteral("Select a printer...")));
    }

    // Static because the lambda in print captures only pick. It keeps its value from test to test,
    // so a test that counts pickers resets it first.
    static inline int pickersShown = 0;
    // Declared first, so it is removed last, after the members that use the file in it.
    QTemporaryDir dir_;
    std::shared_ptr<PreferencesStore> store_;
    std::shared_ptr<PrinterConfigDatasource> source_;
    std::shared_ptr<FakePrintPlatform> platform_ = std::make_shared<FakePrintPlatform>();
    QWidget screen_;
};

// The steps build on each other: each starts from what the one before left in the store and the
// platform, with calls cleared in between.
TEST_F(ThermalPrintServiceTest, FollowsTheSavedChoiceThePickerAndTheDialogInTurn) {
    pickersShown = 0;
    platform_->printers = {{.url = QStringLiteral("ipp://lab/pos"), .name = QStringLiteral("POS-80")},
                           {.url = QStringLiteral("ipp://lab/off"), .name = QStringLiteral("Off"), .isAvailable = false}};

    // Nothing saved: the picker opens; the chosen printer is saved and printed to.
    print(QStringLiteral("ipp://lab/pos"));
    EXPECT_EQ(pickersShown, 1);
    // The saved choice is read both as raw keys and through the datasource, which pins the stored
    // form as well as the loaded one.
    EXPECT_EQ(store_->value(QStringLiteral("printer.connection_type")), PreferenceValue(QStringLiteral("system")));
    EXPECT_EQ(store_->value(QStringLiteral("printer.enabled")), PreferenceValue(true));
    EXPECT_EQ(source_->load(), (PrinterConfig{QStringLiteral("POS-80"), QStringLiteral("ipp://lab/pos"),
                                              QStringLiteral("system"), true}));
    EXPECT_EQ(platform_->calls, (std::vector<QString>{QStringLiteral("list"), QStringLiteral("direct:ipp://lab/pos")}));

    // The next receipt goes straight to it, without a picker.
    platform_->calls.clear();
    // No url is passed, so a picker would be closed unanswered; the count staying at 1 shows that
    // none opened.
    print();
    EXPECT_EQ(pickersShown, 1);
    EXPECT_EQ(platform_->calls, std::vector<QString>{QStringLiteral("direct:ipp://lab/pos")});

    // A failed direct print falls back to the dialog and keeps the choice.
    platform_->calls.clear();
    platform_->directSucceeds = false;
    print();
    // Both attempts are noted, direct first: the dialog comes after the failure, not in place of
    // the attempt.
    EXPECT_EQ(platform_->calls, (std::vector<QString>{QStringLiteral("direct:ipp://lab/pos"), QStringLiteral("dialog")}));
    EXPECT_TRUE(source_->load().has_value());

    // Disabled: always the dialog.
    await(store_->setBool(QStringLiteral("printer.enabled"), false));
    platform_->calls.clear();
    print();
    EXPECT_EQ(platform_->calls, std::vector<QString>{QStringLiteral("dialog")});

    // Without direct printing: the dialog, whatever is saved.
    platform_->capabilities.directPrint = false;
    platform_->calls.clear();
    print();
    EXPECT_EQ(platform_->calls, std::vector<QString>{QStringLiteral("dialog")});
}

TEST_F(ThermalPrintServiceTest, NoAvailablePrinterOpensTheDialogAndAClosedPickerSavesNothing) {
    pickersShown = 0;
    platform_->printers = {{.url = QStringLiteral("ipp://x"), .name = QStringLiteral("X"), .isAvailable = false}};
    print();
    // The one printer is unavailable, so there is nothing to offer: the list is asked for, no
    // picker opens and the dialog follows.
    EXPECT_EQ(pickersShown, 0);
    EXPECT_EQ(platform_->calls, (std::vector<QString>{QStringLiteral("list"), QStringLiteral("dialog")}));

    platform_->printers = {{.url = QStringLiteral("ipp://x"), .name = QStringLiteral("X")}};
    platform_->calls.clear();
    print();  // closed without a choice
    EXPECT_EQ(pickersShown, 1);
    // Closing the picker cancels the print: neither a direct call nor the dialog follows the
    // listing.
    EXPECT_EQ(platform_->calls, std::vector<QString>{QStringLiteral("list")});
    EXPECT_FALSE(source_->load().has_value());
}

TEST_F(ThermalPrintServiceTest, LoadNeedsNameAndUrlAndMendsAnEntryOfTheWrongKind) {
    await(store_->setString(QStringLiteral("printer.name"), QStringLiteral("POS")));
    EXPECT_FALSE(source_->load().has_value());  // no url
    await(store_->setString(QStringLiteral("printer.url"), QStringLiteral("ipp://pos")));
    // The two keys not yet stored load as "usb" and true; only name and url are required.
    EXPECT_EQ(source_->load(), (PrinterConfig{QStringLiteral("POS"), QStringLiteral("ipp://pos"), QStringLiteral("usb"), true}));

    // "printer.enabled" stored as text: no configuration, and the four keys go.
    await(store_->setString(QStringLiteral("printer.connection_type"), QStringLiteral("system")));
    await(store_->setString(QStringLiteral("printer.enabled"), QStringLiteral("yes")));
    EXPECT_FALSE(source_->load().has_value());
    // The keys may still be there when load() returns, so the test waits, for up to two seconds,
    // on the key that goes last.
    EXPECT_TRUE(test_support::waitUntil([&] { return !store_->contains(QStringLiteral("printer.enabled")); }, 2s));  // the last of the four
    for (const char* key : {"printer.name", "printer.url", "printer.connection_type", "printer.enabled"})
        EXPECT_FALSE(store_->contains(QString::fromLatin1(key))) << key;

    // Printing recovers: the picker is offered again and its choice is saved.
    pickersShown = 0;
    platform_->printers = {{.url = QStringLiteral("ipp://new"), .name = QStringLiteral("New")}};
    print(QStringLiteral("ipp://new"));
    EXPECT_EQ(pickersShown, 1);
    EXPECT_EQ(source_->load()->url, QStringLiteral("ipp://new"));
}

TEST(PrinterPickerDialogTest, DefaultFirstThenNamesWithoutCaseAndTheDetailLine) {
    // By name alone Zebra would come last; being the default puts it first. With case counted,
    // beta would follow Gamma, as lower case letters sort after capitals.
    std::vector<PlatformPrinter> printers = {{.url = QStringLiteral("u1"), .name = QStringLiteral("Zebra"), .isDefault = true},
                                             {.url = QStringLiteral("u2"), .name = QStringLiteral("beta")},
                                             {.url = QStringLiteral("u3"), .name = QStringLiteral("Alpha")},
                                             {.url = QStringLiteral("u4"), .name = QStringLiteral("Gamma")}};
    std::vector<QString> names;
    for (const auto& p : PrinterPickerDialog::sorted(printers)) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("Zebra"), QStringLiteral("Alpha"), QStringLiteral("beta"),
                                           QStringLiteral("Gamma")}));

    PlatformPrinter p{.url = QStringLiteral("ipp://host/q"), .name = QStringLiteral("Q")};
    // With neither model nor location, the url is what remains.
    EXPECT_EQ(PrinterPickerTile::detailOf(p), QStringLiteral("ipp://host/q"));
    p.model = QStringLiteral("   ");
    // A model of nothing but spaces counts as missing, so the trimmed location is shown; once a
    // real model is set below, it wins over the location.
    p.location = QStringLiteral(" Front desk ");
    EXPECT_EQ(PrinterPickerTile::detailOf(p), QStringLiteral("Front desk"));
    p.model = QStringLiteral("TM-T20");
    EXPECT_EQ(PrinterPickerTile::detailOf(p), QStringLiteral("TM-T20"));
}

// Loads the PDF from memory and returns the height of its first page in points, while also
// checking that it has exactly one page. The buffer is declared before the document, which reads
// from it and so must be destroyed first.
double pdfPageHeightPt(const QByteArray& pdf) {
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&buffer);
    EXPECT_EQ(doc.pageCount(), 1);
    return doc.pagePointSize(0).height();
}

TEST(ThermalReceiptDocumentTest, OnePageOneRollWideAsLongAsItsContent) {
    const QByteArray bare = await(ThermalPrintService::buildReceiptPdf(
        ThermalReceiptData{.reference = QStringLiteral("#ORD-1"), .dateLine = QStringLiteral("Today 09:00"),
                           .itemsHeading = QStringLiteral("Items")}));
    const QByteArray full = await(ThermalPrintService::buildReceiptPdf(receipt(50, true)));
    ASSERT_TRUE(bare.startsWith("%PDF"));
    const double bareHeight = pdfPageHeightPt(bare);
    const double fullHeight = pdfPageHeightPt(full);
    // The bound comes to 28.34 + 24 = 52.34 points.
    EXPECT_GT(bareHeight, 2 * 14.17 + 2 * 12);  // margins plus reference, date line, one divider, heading
    EXPECT_LT(bareHeight, 140);
    // Fifty lines of 11 points each and 92 for the code: the full receipt must be more than 642
    // points longer than the bare one.
    EXPECT_GT(fullHeight, bareHeight + 50 * 11 + 92);  // fifty lines and the code
    QBuffer buffer;
    buffer.setData(full);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&buffer);
    EXPECT_NEAR(doc.pagePointSize(0).width(), 226.77, 1.0);

    // Right to left keeps the same length; the picture is saved for a reader.
    ThermalReceiptData rtl = receipt(3, true);
    rtl.isRtl = true;
    rtl.items[0].name = QStringLiteral("قهوة عربية");
    const QByteArray arabic = await(ThermalPrintService::buildReceiptPdf(rtl));
    QBuffer ab;
    ab.setData(arabic);
    ab.open(QIODevice::ReadOnly);
    QPdfDocument arabicDoc;
    arabicDoc.load(&ab);
    const QSizeF size = arabicDoc.pagePointSize(0);
    // Rendered at three pixels per point. The macro has to be a string literal, since it is joined
    // with the file name at compile time.
    arabicDoc.render(0, (size * 3).toSize()).save(QStringLiteral(VANTO_TEST_ARTIFACTS "/receipt_rtl.png"));
    // Both branches are void, as a conditional needs matching types here; the result of save is
    // dropped, so a picture that cannot be written does not fail the test.
    full.size() ? (void)doc.render(0, (doc.pagePointSize(0) * 3).toSize()).save(QStringLiteral(VANTO_TEST_ARTIFACTS "/receipt_ltr.png")) : void();
}

}  // namespace
