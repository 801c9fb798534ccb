/*
 * Generates receipt PDFs and reads them back through a probe for page size, text, fonts, images
 * and QR codes. One helper builds the receipt data for any number of lines, and each test varies
 * either that number or the fields filled in. The document also carries a paint routine, which is
 * run on a second PDF device and compared with the first result. Two of the tests save pictures to
 * the artifacts folder to be looked at; no check depends on them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QPdfWriter>
#include <QBuffer>
#include <QRegularExpression>

#include "features/point_of_sale/data/services/receipt_data_builder.h"
#include "features/point_of_sale/data/services/receipt_pdf_service.h"
#include "features/point_of_sale/data/services/zatca_tlv_encoder.h"
#include "support/await.h"
#include "support/pdf_probe.h"

namespace {

Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

ReceiptData receipt(int lines) {
    ReceiptData d;
    d.sellerNameAr = QStringLiteral("مخبز النخيل");
    d.sellerNameEn = QStringLiteral("Palm Bakery");
    d.vatNumber = QStringLiteral("310122393500003");
    d.crNumber = QStringLiteral("1010101010");
    d.address = QStringLiteral("طريق الملك فهد، الرياض");
    d.phone = QStringLiteral("0110000000");
    d.branch = QStringLiteral("B-01");
    d.invoiceNumber = QStringLiteral("20250301-B01-000042");
    d.dateTime = QDateTime(QDate(2025, 3, 1), QTime(14, 5), Qt::LocalTime);
    // The first line has an English name and the rest Arabic ones numbered from 2, so with 50
    // lines the last one ends in 50 and can be searched for.
    for (int i = 0; i < lines; ++i)
        d.items.push_back({i == 0 ? QStringLiteral("Cardamom tea") : QStringLiteral("خبز بر %1").arg(i + 1), 3, m("11.5"),
                           m("34.5")});
    d.subtotal = m("30") * lines;
    d.discount = m("5");
    d.taxableAmount = d.subtotal - d.discount;
    d.vatAmount = d.taxableAmount.timesPercent(m("15")).roundedTo(6);
    d.total = d.taxableAmount + d.vatAmount;
    d.tenders = {{QStringLiteral("Cash"), m("20"), {}, {}},
                 {QStringLiteral("Card"), d.total - m("20"), QStringLiteral("MADA"), QStringLiteral("A1B2C3")}};
    d.change = m("2.5");
    // The QR text is made from the same seller, time and amounts that are printed. The encoder's
    // result is dereferenced, so these fields must be ones it accepts.
    d.qrData = *ZatcaTlvEncoder::encode(d.sellerNameAr, d.dateTime, *d.vatNumber, d.total, d.vatAmount);
    d.cashierName = QStringLiteral("Sara");
    return d;
}

// Text extraction drops the spaces between Arabic words and doubles no space.
QString squeezed(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }

QString artifacts() { return QStringLiteral(VANTO_TEST_ARTIFACTS) + QStringLiteral("/documents"); }

TEST(ReceiptPdfServiceTest, AShortReceiptIsOneRollPageWithItsTextsFontsAndReadableQr) {
    ReceiptPdfService service;
    const ReceiptData data = receipt(1);
    const PrintableDocument document = test_support::await(service.generate(data));
    PdfProbe pdf(document.pdf);
    ASSERT_TRUE(pdf.isValid());
    // Saving an image or file does not create its folder, so the path is made first.
    QDir().mkpath(artifacts());
    pdf.render(0, 200).save(artifacts() + QStringLiteral("/receipt.png"));
    pdf.save(artifacts() + QStringLiteral("/receipt.pdf"));
    ASSERT_EQ(pdf.pageCount(), 1);
    // A roll as wide as the paper, no shorter than its minimum and no taller than its content.
    EXPECT_EQ(pdf.pageSize(0).width(), 201);
    EXPECT_GE(pdf.pageSize(0).height(), 567);
    // Together with the minimum above, this keeps the height between 567 and 850, so a receipt of
    // one line does not trail blank paper.
    EXPECT_LT(pdf.pageSize(0).height(), 567 * 1.5);
    // The roll has no side margins: glyph boxes may touch its edges.
    EXPECT_TRUE(QRectF(QPointF(), pdf.pageSize(0)).adjusted(-2, -2, 2, 2).contains(pdf.textBounds(0)))
        << pdf.textBounds(0).x() << " " << pdf.textBounds(0).right();

    const QString text = pdf.text(0);
    EXPECT_TRUE(text.contains(QStringLiteral("فاتورة ضريبية مبسطة")));  // in logical order
    EXPECT_EQ(ReceiptPdfService::dateText(data.dateTime), QStringLiteral("2025/03/01  02:05 PM"));
    // The formatted date has two spaces between day and time, which simplified() reduces to one
    // before the comparison.
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("2025/03/01 02:05 PM")));
    // Amounts print with two decimals, and both the discount and the change carry a minus sign.
    // The card line joins the method and the scheme in brackets.
    for (const QString& expected :
         {QStringLiteral("Simplified Tax Invoice"),
          QStringLiteral("3 x 11.50"), QStringLiteral("34.50"), QStringLiteral("-5.00"), QStringLiteral("-2.50"),
          QStringLiteral("Card (MADA)"), QStringLiteral("Approval: A1B2C3"), QStringLiteral("20250301-B01-000042"),
          QStringLiteral("Thank you for visiting")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();

    const QStringList fonts = pdf.embeddedFonts();
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& font : fonts) EXPECT_TRUE(font.startsWith(QStringLiteral("Almarai"))) << font.toStdString();
    EXPECT_LT(document.pdf.size(), 120 * 1024);  // subsets, not the whole faces

    // The code is decoded from the page itself, so it must be sharp enough to scan and hold
    // exactly the data it was given.
    EXPECT_EQ(pdf.codes(0), QStringList{data.qrData});
    // The QR code is stored without loss (a JPEG blurs its modules); only the riyal sign has a mask.
    const QStringList qr = pdf.images().filter(QRegularExpression(QStringLiteral("^\\d+x\\d+ \\w+$")));
    // The pattern accepts entries made of a size and one filter name and nothing more, which
    // leaves out the masked image.
    EXPECT_EQ(qr.size(), 1) << pdf.images().join(u',').toStdString();
    // FlateDecode is lossless compression, while DCTDecode would mean a JPEG.
    for (const QString& image : qr) EXPECT_TRUE(image.endsWith(QStringLiteral(" FlateDecode"))) << image.toStdString();
}

TEST(ReceiptPdfServiceTest, ALongReceiptGrowsItsPageSoTotalsAndQrStayOnIt) {
    ReceiptPdfService service;
    const ReceiptData data = receipt(50);
    PdfProbe pdf(test_support::await(service.generate(data)).pdf);
    ASSERT_EQ(pdf.pageCount(), 1);
    EXPECT_EQ(pdf.pageSize(0).width(), 201);
    // The extra lines have to lengthen the one page to more than twice the minimum, not start a
    // second page.
    EXPECT_GT(pdf.pageSize(0).height(), 567 * 2);
    const QString text = pdf.text(0);
    // The name of the last line, without its spaces, shows that the list was not cut short.
    EXPECT_TRUE(squeezed(text).contains(QStringLiteral("خبزبر50")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total")));
    EXPECT_TRUE(text.contains(QStringLiteral("Thank you for visiting")));
    EXPECT_EQ(pdf.codes(0), QStringList{data.qrData});
    pdf.render(0, 150).save(artifacts() + QStringLiteral("/receipt_50_lines.png"));
}

TEST(ReceiptPdfServiceTest, LeavesOutEmptyFieldsAndZeroDiscountAndChange) {
    ReceiptData data = receipt(1);
    data.sellerNameEn.clear();
    data.vatNumber.reset();
    // Set but empty, unlike the fields that are reset: both kinds must make the label disappear
    // along with the value.
    data.crNumber = QString();
    data.address.reset();
    data.phone.reset();
    data.branch.reset();
    data.cashierName.reset();
    // Amounts have no absent state here, so zero is what hides the discount and change rows.
    data.discount = Money();
    data.change = Money();
    ReceiptPdfService service;
    const QString text = PdfProbe(test_support::await(service.generate(data)).pdf).text(0);
    for (const QString& absent : {QStringLiteral("Palm Bakery"), QStringLiteral("VAT No"), QStringLiteral("CR:"),
                                  QStringLiteral("Tel:"), QStringLiteral("Branch"), QStringLiteral("Cashier"),
                                  QStringLiteral("Discount"), QStringLiteral("Change")})
        EXPECT_FALSE(text.contains(absent)) << absent.toStdString();
    // Shows that the page does have readable text; on a blank page all the checks for absent words
    // would pass as well.
    EXPECT_TRUE(text.contains(QStringLiteral("Invoice #")));
}

TEST(ReceiptPdfServiceTest, TheDocumentsRoutinePaintsTheSamePageOnAnotherDevice) {
    ReceiptPdfService service;
    const PrintableDocument document = test_support::await(service.generate(receipt(2)));
    // The document holds a routine besides its bytes, so it can be painted on a device of the
    // caller's choice.
    ASSERT_TRUE(document.paint);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own block so that it is gone, and the PDF complete in the
        // buffer, before the bytes are read.
        QPdfWriter other(&buffer);
        // The resolution is set before painting, since the layout is measured against the device
        // it is painted on.
        other.setResolution(300);
        document.paint(other);
    }
    PdfProbe again(bytes);
    ASSERT_EQ(again.pageCount(), 1);
    // Sizes are rounded to whole units, so a tiny difference between the two devices does not
    // matter.
    EXPECT_EQ(again.pageSize(0).toSize(), PdfProbe(document.pdf).pageSize(0).toSize());
    EXPECT_TRUE(again.text(0).contains(QStringLiteral("3 x 11.50")));
}

}  // namespace
