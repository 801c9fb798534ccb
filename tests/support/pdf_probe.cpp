/*
 * Writes a PDF's bytes to a temporary file, loads it with Qt's PDF module and answers questions
 * about pages from the loaded document. Rendering scales a page from points to pixels, and the
 * code search works on that picture, in one pass for QR codes and one for linear codes. Fonts and
 * images are instead found by matching patterns in the raw bytes, so those answers do not depend
 * on the load.
 */
#include "support/pdf_probe.h"

#include <QFile>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

PdfProbe::PdfProbe(const QByteArray& pdf) : pdf_(pdf), document_(std::make_unique<QPdfDocument>()) {
    const QString path = dir_.filePath(QStringLiteral("probe.pdf"));
    // The file must be complete before the load: save closes it on return, and when it fails
    // nothing is loaded and isValid stays false.
    if (save(path)) document_->load(path);
}

// Defined here because the header only declares QPdfDocument, and unique_ptr needs the full type
// to delete it.
PdfProbe::~PdfProbe() = default;

bool PdfProbe::isValid() const { return document_->status() == QPdfDocument::Status::Ready; }
int PdfProbe::pageCount() const { return document_->pageCount(); }
QSizeF PdfProbe::pageSize(int page) const { return document_->pagePointSize(page); }
QString PdfProbe::text(int page) const { return document_->getAllText(page).text(); }

QRectF PdfProbe::textBounds(int page) const { return document_->getAllText(page).boundingRectangle(); }

QString PdfProbe::allText() const {
    QString all;
    for (int page = 0; page < pageCount(); ++page) all += text(page) + u'\n';
    return all;
}

QImage PdfProbe::render(int page, double dpi) const {
    const QSizeF points = pageSize(page);
    // A point is 1/72 inch: a 595 x 842 page at 200 dpi becomes 1653 x 2339 pixels.
    const QSize pixels = (points * dpi / 72.0).toSize();
    const QImage drawn = document_->render(page, pixels);
    QImage white(pixels, QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainter painter(&white);
    painter.drawImage(0, 0, drawn);
    return white;
}

QStringList PdfProbe::codes(int page, double dpi) const {
    const QImage image = render(page, dpi).convertToFormat(QImage::Format_Grayscale8);
    const auto view = [&image](int top, int height) {
        // QImage pads its rows, so the stride is passed apart from the width. The view borrows the
        // pixels, so image must outlive it.
        return ZXing::ImageView(image.constBits() + qsizetype(top) * image.bytesPerLine(), image.width(), height,
                                ZXing::ImageFormat::Lum, static_cast<int>(image.bytesPerLine()));
    };
    QStringList found;
    ZXing::DecodeHints qr;
    qr.setFormats(ZXing::BarcodeFormat::QRCode);
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view(0, image.height()), qr))
        if (result.isValid()) found << QString::fromStdString(result.text());

    // Linear codes one strip at a time (reading many at once merges rows of equal codes), each
    // code counted once where it lies.
    ZXing::DecodeHints linear;
    linear.setFormats(ZXing::BarcodeFormat::Code128);
    linear.setTryRotate(false);
    // At 300 dpi a strip is 25 rows and the next starts 12 lower; the minimum of 8 keeps the step
    // above zero.
    const int strip = std::max(8, int(dpi * 6 / 72));
    std::vector<std::pair<QString, int>> seen;  // text, centre row
    for (int top = 0; top + strip <= image.height(); top += strip / 2) {
        {
            const ZXing::Result result = ZXing::ReadBarcode(view(top, strip), linear);
            if (!result.isValid()) continue;
            const QString text = QString::fromStdString(result.text());
            const int centre = top + strip / 2;
            const bool known = std::any_of(seen.begin(), seen.end(), [&](const auto& s) {
                return s.first == text && std::abs(s.second - centre) <= strip * 2;
            });
            if (!known) found << text;
            // Repeats are stored too, so a tall code is followed down: centre 72 is 60 rows from a
            // first sighting at 12, beyond the limit of 50, but only 12 from the one at 60.
            seen.emplace_back(text, centre);
        }
    }
    return found;
}

QStringList PdfProbe::embeddedFonts() const {
    QStringList fonts;
    if (!pdf_.contains("/FontFile2")) return fonts;
    static const QRegularExpression baseFont(QStringLiteral("/BaseFont\\s*/([A-Za-z0-9+-]+)"));
    auto matches = baseFont.globalMatch(QString::fromLatin1(pdf_));
    while (matches.hasNext()) {
        const QString name = matches.next().captured(1);
        // A name may stand in several font dictionaries and is listed once, with any subset prefix
        // and its plus sign kept.
        if (!fonts.contains(name)) fonts << name;
    }
    return fonts;
}

QStringList PdfProbe::images() const {
    QStringList images;
    // Matches only a dictionary with no closing angle bracket inside it; equal images are each
    // listed.
    static const QRegularExpression object(QStringLiteral("<<([^>]*/Subtype\\s*/Image[^>]*)>>"));
    static const QRegularExpression width(QStringLiteral("/Width\\s+(\\d+)"));
    static const QRegularExpression height(QStringLiteral("/Height\\s+(\\d+)"));
    static const QRegularExpression filter(QStringLiteral("/Filter\\s*/(\\w+)"));
    auto matches = object.globalMatch(QString::fromLatin1(pdf_));
    while (matches.hasNext()) {
        const QString dictionary = matches.next().captured(1);
        images << width.match(dictionary).captured(1) + u'x' + height.match(dictionary).captured(1) + u' ' +
                      filter.match(dictionary).captured(1) +
                      (dictionary.contains(QStringLiteral("/SMask")) ? QStringLiteral(" masked") : QString());
    }
    return images;
}

bool PdfProbe::save(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(pdf_) == pdf_.size();
}
