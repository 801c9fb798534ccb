/*
 * Renders X reports to PDF and reads them back with PdfProbe to check text, page size, barcodes,
 * images and fonts. report() builds the input by hand, so no database or session is involved, and
 * its parameter sets how many lines each of two categories has: 3 for the short report, 60 to
 * force page breaks. The first test also leaves a PDF and a picture in the artifacts directory for
 * viewing. The last tests cover an almost empty report and the wording of the cashier field.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "features/point_of_sale/data/services/x_report_fixture.h"
#include "features/point_of_sale/data/services/x_report_pdf_service.h"
#include "support/await.h"
#include "support/pdf_probe.h"

namespace {

Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

QString artifacts() { return QStringLiteral(VANTO_TEST_ARTIFACTS) + QStringLiteral("/documents"); }
// Arabic text may come out of a PDF with spaces at unexpected places, so phrases are compared with
// all white space removed.
QString squeezed(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }

// An Arabic session's report: Arabic categories and products, coded and uncoded lines.
XReportData report(int linesPerCategory) {
    XReportData d;
    d.sessionLabel = QStringLiteral("Main Store/Counter 1/42");
    d.cashierName = QStringLiteral("سارة");
    d.employeeId = QStringLiteral("7");
    d.openedAt = QDateTime(QDate(2025, 3, 1), QTime(8, 30), Qt::LocalTime);
    d.generatedAt = QDateTime(QDate(2025, 3, 1), QTime(18, 0), Qt::LocalTime);
    d.logo = XReportSales::png();
    // One Arabic and one Latin heading, with the same lines under both, so each product code
    // occurs twice in a report.
    const QString names[] = {QStringLiteral("مشروبات"), QStringLiteral("Misc")};
    for (const QString& name : names) {
        XReportCategorySection section{name, 0, {}, {}};
        for (int i = 0; i < linesPerCategory; ++i) {
            // Every third line has no code and odd lines have Arabic names. With three lines that
            // gives SKU-1000, SKU-1001 and one uncoded line; only the first carries a discount
            // label.
            XReportLineItem item{i % 3 == 2 ? QString() : QStringLiteral("SKU-%1").arg(1000 + i),
                                 i % 2 ? QStringLiteral("شاي بالنعناع %1").arg(i) : QStringLiteral("Cardamom tea %1").arg(i),
                                 2, m("23.5"), i == 0 ? std::optional<QString>(QStringLiteral("Disc: 12.5%")) : std::nullopt};
            // Section and report totals are summed from the lines, so they stay consistent for any
            // line count: three lines of 2 give a section quantity of 6.
            section.qty += item.qty;
            section.total += item.amount;
            section.items.push_back(item);
        }
        d.totalQty += section.qty;
        d.totalSales += section.total;
        d.categories.push_back(section);
    }
    // Not a whole number on purpose: the report is expected to print it as 15%.
    d.vatRate = 14.6;
    d.vatAmount = d.vatTotal = m("12.34");
    d.payments = {{QStringLiteral("Cash"), m("1000")}, {QStringLiteral("Card (MADA)"), m("234.5")}};
    d.paymentsTotal = m("1234.5");
    d.discountCount = 2;
    d.discountTotal = m("12");
    d.transactionCount = 9;
    d.grossSales = m("1234.5");
    d.cashTotal = m("1000");
    d.cardTotal = m("234.5");
    return d;
}

TEST(XReportPdfServiceTest, AnA4ReportWithItsFiguresHeaderAndReadableBarcodes) {
    XReportPdfService service;
    const PrintableDocument document = test_support::await(service.generate(report(3)));
    PdfProbe pdf(document.pdf);
    ASSERT_TRUE(pdf.isValid());
    QDir().mkpath(artifacts());
    pdf.save(artifacts() + QStringLiteral("/x_report_ar.pdf"));
    pdf.render(0, 150).save(artifacts() + QStringLiteral("/x_report_ar.png"));
    ASSERT_GE(pdf.pageCount(), 1);
    // A4 in whole points: 210 mm by 297 mm.
    EXPECT_EQ(pdf.pageSize(0).toSize(), QSize(595, 842));
    // All text has to stay inside a margin of 28 points on each side, with one point of tolerance
    // for glyph edges.
    EXPECT_TRUE(QRectF(28, 28, 595 - 56, 842 - 56).adjusted(-1, -1, 1, 1).contains(pdf.textBounds(0)));

    const QString text = pdf.allText();
    for (const QString& expected :
         {QStringLiteral("Daily Sales Report X"), QStringLiteral("1,234.50"), QStringLiteral("15%"),
          QStringLiteral("Disc: 12.5%"), QStringLiteral("Misc"), QStringLiteral("[SKU-1000] Cardamom tea 0"),
          QStringLiteral("6.0"), QStringLiteral("Main Store/Counter 1/42"), QStringLiteral("08:30 AM"),
          QStringLiteral("01/03/2025"), QStringLiteral("Halvorn POS"), QStringLiteral("12.00")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.left(3000).toStdString();
    // The Arabic title is compared without spaces, since extraction may split its words
    // differently.
    EXPECT_TRUE(squeezed(text).contains(QStringLiteral("تقريرالمبيعاتاليومية")));
    // A line holding Arabic is extracted right to left, its Latin words reordered.
    for (const QString& word : {QStringLiteral("Session"), QStringLiteral("Control"), QStringLiteral("Card"),
                                QStringLiteral("Gross"), QStringLiteral("Discounts")})
        EXPECT_TRUE(text.contains(word)) << word.toStdString();

    QStringList codes = pdf.codes(0, 600);
    codes.sort();
    // Two coded lines in each of two categories make four readable barcodes. The uncoded lines
    // must not produce any. Sorting removes the dependence on reading order.
    EXPECT_EQ(codes, (QStringList{"SKU-1000", "SKU-1000", "SKU-1001", "SKU-1001"}));
    // Each product's barcode once, without loss (a JPEG blurs its bars).
    const QStringList bars = pdf.images().filter(QRegularExpression(QStringLiteral("^\\d+x1 ")));
    EXPECT_EQ(bars.size(), 2) << pdf.images().join(u',').toStdString();
    // The text after the first space names the compression filter, which has to be the lossless
    // one.
    for (const QString& bar : bars) EXPECT_EQ(bar.section(u' ', 1), QStringLiteral("FlateDecode")) << bar.toStdString();
    // Any other embedded family would mean that some characters were drawn with a fallback font.
    for (const QString& font : pdf.embeddedFonts()) EXPECT_TRUE(font.startsWith(QStringLiteral("Almarai")));
}

TEST(XReportPdfServiceTest, ALongReportContinuesOnMorePagesWithTheHeaderOnlyOnTheFirst) {
    XReportPdfService service;
    // 60 lines in each of two categories make 120 rows, too many for two pages.
    PdfProbe pdf(test_support::await(service.generate(report(60))).pdf);
    ASSERT_GE(pdf.pageCount(), 3);
    EXPECT_TRUE(pdf.text(0).contains(QStringLiteral("Daily Sales Report X")));
    // Starts at the second page: the title may not be repeated in either language, and the paper
    // size must stay the same.
    for (int page = 1; page < pdf.pageCount(); ++page) {
        EXPECT_FALSE(pdf.text(page).contains(QStringLiteral("Daily Sales Report X"))) << page;
        EXPECT_FALSE(squeezed(pdf.text(page)).contains(QStringLiteral("تقريرالمبيعاتاليومية"))) << page;
        EXPECT_EQ(pdf.pageSize(page).toSize(), QSize(595, 842));
    }
    // The card amount of 234.5 must appear on the last page, which shows that the closing figures
    // were not cut off by the page breaks.
    EXPECT_TRUE(squeezed(pdf.text(pdf.pageCount() - 1)).contains(QStringLiteral("234.50")));
    pdf.render(1, 100).save(artifacts() + QStringLiteral("/x_report_ar_page2.png"));
}

TEST(XReportPdfServiceTest, ALogoThatCannotBeDecodedIsLeftOutAndAnEmptyReportStillPrints) {
    XReportData data;
    // These bytes are no picture format, so decoding fails; the report must then be printed
    // without a logo instead of failing.
    data.logo = QByteArray("not an image");
    XReportPdfService service;
    PdfProbe pdf(test_support::await(service.generate(data)).pdf);
    ASSERT_EQ(pdf.pageCount(), 1);
    const QString text = pdf.text(0);
    // The column headings and zero figures are printed even when there are no lines, and the dash
    // stands for the missing cashier.
    EXPECT_TRUE(text.contains(QStringLiteral("PRODUCT")));
    EXPECT_TRUE(text.contains(QStringLiteral("0.0")));
    EXPECT_TRUE(text.contains(QStringLiteral("0.00")));
    EXPECT_TRUE(text.contains(QStringLiteral("—")));
    EXPECT_FALSE(text.contains(QStringLiteral("Disc:")));
}

// Covers the four combinations of name and id: both give the id in brackets, one alone is shown as
// it is, and none gives a dash.
TEST(XReportPdfServiceTest, CashierTexts) {
    EXPECT_EQ(XReportPdfService::cashierText(QStringLiteral("Sara"), QStringLiteral("7")), QStringLiteral("Sara (7)"));
    EXPECT_EQ(XReportPdfService::cashierText(QStringLiteral("Sara"), {}), QStringLiteral("Sara"));
    EXPECT_EQ(XReportPdfService::cashierText({}, QStringLiteral("7")), QStringLiteral("7"));
    EXPECT_EQ(XReportPdfService::cashierText({}, {}), QStringLiteral("—"));
}

}  // namespace
