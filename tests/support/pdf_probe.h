#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class QPdfDocument;

// Reads a PDF back as a reader would: pages, their sizes in points, their text, a rendering on
// white, the codes zxing-cpp finds on it, and the fonts the file embeds.
class PdfProbe {
public:
    explicit PdfProbe(const QByteArray& pdf);
    ~PdfProbe();

    bool isValid() const;
    int pageCount() const;
    QSizeF pageSize(int page) const;
    QString text(int page) const;
    QString allText() const;
    // Where the page's text lies, in points.
    QRectF textBounds(int page) const;
    // The page at the given resolution, drawn on white.
    QImage render(int page, double dpi = 200) const;
    // Every QR code or linear barcode zxing-cpp reads on the rendered page.
    QStringList codes(int page, double dpi = 300) const;
    // The "/BaseFont" names of a file that embeds TrueType data ("/FontFile2").
    QStringList embeddedFonts() const;
    // The file's images as "width x height filter", e.g. "112x1 FlateDecode", with " masked" when
    // they carry a soft mask.
    QStringList images() const;
    bool save(const QString& path) const;

private:
    QByteArray pdf_;
    QTemporaryDir dir_;
    std::unique_ptr<QPdfDocument> document_;
};
