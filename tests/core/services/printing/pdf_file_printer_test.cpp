/*
 * Checks printing to a PDF file instead of a device: which typed paths are taken, how a path turns
 * into a printer address and back, and what lands on disk. A path is judged by
 * PdfFilePrinter::checkedPath, becomes a file URL with urlFor, and QtPrintPlatform prints to that
 * URL; the result is read back and its text extracted with PdfProbe. Each test has its own
 * temporary folder, so a listing of that folder also shows stray files. The tests that read text
 * back from a PDF call ThermalPrintService::ensureFonts before they print.
 */
#include "core/services/printing/pdf_file_printer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTemporaryDir>

#include "core/services/printing/thermal_receipt_document.h"
#include "core/services/printing/thermal_print_service.h"
#include "support/await.h"
#include "support/pdf_probe.h"

using test_support::await;

namespace {

PagePainter textPage(QString text) {
    return [text = std::move(text)](QPagedPaintDevice& device) {
        // The painter ends when the lambda returns, which finishes the drawing before the caller
        // goes on with the device.
        QPainter painter(&device);
        painter.drawText(QPointF(100, 200), text);
    };
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing PDF shows up as a failed text
    // search.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PdfFilePrinterTest : public ::testing::Test {
protected:
    QString at(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(PdfFilePrinterTest, OnlyACleanAbsolutePdfPathInAWritableFolderIsTaken) {
    // The folder gets a name with the right ending, so that the ending is not what has it refused
    // below.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.pdf")));
    // The target does not exist: a link is refused even when it leads nowhere.
    ASSERT_TRUE(QFile::link(at(QStringLiteral("elsewhere.pdf")), at(QStringLiteral("link.pdf"))));
    struct Case {
        QString typed;
        bool taken;
    };
    const std::vector<Case> cases = {
        {at(QStringLiteral("receipt.pdf")), true},
        {QStringLiteral("  ") + at(QStringLiteral("receipt.PDF")) + QStringLiteral(" "), true},
        {QStringLiteral("receipt.pdf"), false},                                          // relative
        {dir.path() + QStringLiteral("/../receipt.pdf"), false},                        // climbs out
        {dir.path() + QStringLiteral("/./receipt.pdf"), false},
        {dir.path() + QStringLiteral("//receipt.pdf"), false},
        {at(QStringLiteral("receipt.txt")), false},                                     // not a PDF
        {at(QStringLiteral(".pdf")), false},                                            // no name
        {at(QStringLiteral("missing/receipt.pdf")), false},                             // no such folder
        {at(QStringLiteral("folder.pdf")), false},                                      // a folder
        {at(QStringLiteral("link.pdf")), false},                                        // a link
        {at(QStringLiteral("a\nb.pdf")), false},                                        // a control character
        {QString(), false},
    };
    for (const Case& c : cases) {
        const std::expected<QString, Failure> checked = PdfFilePrinter::checkedPath(c.typed);
        EXPECT_EQ(checked.has_value(), c.taken) << c.typed.toStdString();
        if (checked) {
            // The taken path is the typed one with the outer spaces gone and nothing else changed,
            // so receipt.PDF keeps its capital ending.
            EXPECT_EQ(*checked, c.typed.trimmed());
        }
    }
}

// A folder that is, or is reached through, a symbolic link is refused with its own text in both
// languages, as is a link at the file's own name.
TEST_F(PdfFilePrinterTest, APathThroughALinkIsRefusedWithItsOwnText) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("real/inner")));
    ASSERT_TRUE(QFile::link(at(QStringLiteral("real")), at(QStringLiteral("linked"))));
    ASSERT_TRUE(QFile::link(at(QStringLiteral("elsewhere.pdf")), at(QStringLiteral("real/link.pdf"))));
    // Three ways through a link: as the file's own folder, as a folder further up, and as the file
    // name itself.
    for (const QString& typed : {at(QStringLiteral("linked/receipt.pdf")), at(QStringLiteral("linked/inner/receipt.pdf")),
                                 at(QStringLiteral("real/link.pdf"))}) {
        const std::expected<QString, Failure> checked = PdfFilePrinter::checkedPath(typed);
        ASSERT_FALSE(checked.has_value()) << typed.toStdString();
        EXPECT_TRUE(checked.error().en.contains(QStringLiteral("symbolic link"))) << typed.toStdString();
        EXPECT_TRUE(checked.error().ar.contains(QStringLiteral("رابط رمزي"))) << typed.toStdString();
    }
    // The same folder reached without the link is taken; nothing is written through the link.
    EXPECT_TRUE(PdfFilePrinter::checkedPath(at(QStringLiteral("real/inner/receipt.pdf"))).has_value());
    // The platform refuses the path at print time as well, so an address built without a prior
    // checkedPath call gets no further.
    QtPrintPlatform platform;
    EXPECT_EQ(await(platform.printPages({.url = PdfFilePrinter::urlFor(at(QStringLiteral("linked/receipt.pdf")))},
                                        textPage(QStringLiteral("x")), QStringLiteral("Receipt"))),
              DirectPrintOutcome::noSuchPrinter);
    // linked points at real, so a file written through the link would show up here. The link.pdf
    // made above is not listed, because QDir::Files leaves out links whose target is missing.
    EXPECT_TRUE(QDir(at(QStringLiteral("real"))).entryList(QDir::Files).isEmpty());
}

TEST_F(PdfFilePrinterTest, ANameWithBidirectionalControlsIsRefused) {
    // The embedding, override and isolate controls, each at the start, middle and end of the name.
    for (const char16_t control : {u'\u202A', u'\u202B', u'\u202C', u'\u202D', u'\u202E', u'\u2066', u'\u2067',
                                   u'\u2068', u'\u2069'}) {
        // Each of the nine controls is tried in three places, 27 names in all.
        const QString c(QChar{control});
        for (const QString& name : {c + QStringLiteral("receipt.pdf"), QStringLiteral("rece") + c + QStringLiteral("ipt.pdf"),
                                    QStringLiteral("receipt") + c + QStringLiteral(".pdf")}) {
            const std::expected<QString, Failure> checked = PdfFilePrinter::checkedPath(at(name));
            ASSERT_FALSE(checked.has_value()) << int(control);
            EXPECT_TRUE(checked.error().en.contains(QStringLiteral("direction"))) << int(control);
            EXPECT_FALSE(checked.error().ar.isEmpty());
        }
    }
    // Marks that only set a direction, and Arabic letters, are plain text.
    EXPECT_TRUE(PdfFilePrinter::checkedPath(at(QStringLiteral("إيصال\u200F.pdf"))).has_value());
}

// A link planted at the file's name after the check is replaced by the PDF, never followed.
TEST_F(PdfFilePrinterTest, ALinkPlantedAfterTheCheckIsReplacedNotFollowed) {
    // Its content must survive: if the write followed the link, the PDF bytes would replace
    // "keep".
    const QString target = at(QStringLiteral("target.txt"));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    const QString path = at(QStringLiteral("receipt.pdf"));
    ThermalPrintService::ensureFonts();
    // The last argument is run by write after its check of the path; it plants the link while the
    // name is still free. A failing ASSERT inside it leaves only the lambda, and the test goes on.
    const DirectPrintOutcome outcome = PdfFilePrinter::write(
        path, textPage(QStringLiteral("RACED-JOB")), QStringLiteral("Receipt"),
        [&] { ASSERT_TRUE(QFile::link(target, path)); });
    EXPECT_EQ(outcome, DirectPrintOutcome::printed);
    EXPECT_EQ(readAll(target), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(PdfProbe(readAll(path)).allText().contains(QStringLiteral("RACED-JOB")));
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be
    // noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("receipt.pdf"), QStringLiteral("target.txt")}));
}

TEST_F(PdfFilePrinterTest, TheAddressIsTheFileUrlAndNoOtherAddressNamesAFile) {
    // The space and the # need escaping: left bare, the # would start the URL's fragment and cut
    // the name to "my receipt".
    const QString path = at(QStringLiteral("my receipt#1.pdf"));
    const QString url = PdfFilePrinter::urlFor(path);
    EXPECT_TRUE(url.startsWith(QStringLiteral("file:///"))) << url.toStdString();
    EXPECT_EQ(PdfFilePrinter::pathOf(url), path);
    // A queue name, a bare IP address, another scheme, a file URL with a host and a file URL with
    // a relative path each yield no path.
    for (const char* other : {"Star_TSP100", "192.168.1.100", "ipp://printer/queue", "file://host/x.pdf", "file:relative.pdf"})
        EXPECT_FALSE(PdfFilePrinter::pathOf(QString::fromLatin1(other)).has_value()) << other;
}

TEST_F(PdfFilePrinterTest, TheSystemPlatformWritesEachJobWholeAtThePath) {
    const QString path = at(QStringLiteral("receipt.pdf"));
    QtPrintPlatform platform;
    const PlatformPrinter printer{.url = PdfFilePrinter::urlFor(path), .name = QStringLiteral("PDF File (receipt.pdf)")};
    ThermalPrintService::ensureFonts();
    EXPECT_EQ(await(platform.printPages(printer, textPage(QStringLiteral("FIRST-JOB")), QStringLiteral("Receipt"))),
              DirectPrintOutcome::printed);
    EXPECT_TRUE(PdfProbe(readAll(path)).allText().contains(QStringLiteral("FIRST-JOB")));
    // A second job replaces the first; no temporary file stays beside it.
    EXPECT_EQ(await(platform.printPages(printer, textPage(QStringLiteral("SECOND-JOB")), QStringLiteral("Receipt"))),
              DirectPrintOutcome::printed);
    const PdfProbe second(readAll(path));
    // Still one page: the second job replaced the document instead of adding a page to it.
    EXPECT_EQ(second.pageCount(), 1);
    EXPECT_TRUE(second.allText().contains(QStringLiteral("SECOND-JOB")));
    EXPECT_FALSE(second.allText().contains(QStringLiteral("FIRST-JOB")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("receipt.pdf")});
}

TEST_F(PdfFilePrinterTest, APathThatBecameUnusableIsNoPrinterAndNothingIsWrittenThroughALink) {
    QtPrintPlatform platform;
    // The parent folder is missing, which counts as having no such printer rather than as a failed
    // print.
    const QString gone = at(QStringLiteral("gone/receipt.pdf"));
    EXPECT_EQ(await(platform.printPages({.url = PdfFilePrinter::urlFor(gone)}, textPage(QStringLiteral("x")),
                                        QStringLiteral("Receipt"))),
              DirectPrintOutcome::noSuchPrinter);
    EXPECT_FALSE(QFileInfo::exists(gone));

    const QString target = at(QStringLiteral("target.txt"));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    // Here the link leads to an existing file with content, so writing through it would be seen.
    const QString link = at(QStringLiteral("link.pdf"));
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(await(platform.printPages({.url = PdfFilePrinter::urlFor(link)}, textPage(QStringLiteral("x")),
                                        QStringLiteral("Receipt"))),
              DirectPrintOutcome::noSuchPrinter);
    EXPECT_EQ(readAll(target), QByteArray("keep"));
}

TEST_F(PdfFilePrinterTest, AnOrderReceiptPrintedStraightLandsInTheFile) {
    const QString path = at(QStringLiteral("order.pdf"));
    ThermalReceiptData data;
    data.reference = QStringLiteral("ORD-7731");
    data.items = {{2, QStringLiteral("Cardamom Latte")}};
    ThermalPrintService::ensureFonts();
    QtPrintPlatform platform;
    // The receipt document itself is printed here, through the call that answers with a bool
    // instead of an outcome.
    EXPECT_TRUE(await(platform.printDirect({.url = PdfFilePrinter::urlFor(path)}, ThermalReceiptDocument(data))));
    const QString text = PdfProbe(readAll(path)).allText();
    EXPECT_TRUE(text.contains(QStringLiteral("ORD-7731"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Cardamom Latte"))) << text.toStdString();
}

}  // namespace
