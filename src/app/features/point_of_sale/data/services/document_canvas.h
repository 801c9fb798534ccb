#pragma once

#include <QCoroTask>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPageLayout>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QGlyphRun>
#include <QRawFont>
#include <QList>
#include <QPen>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
struct PrintableDocument;
class QSvgRenderer;

// A bar or module pattern to fill: dark runs as rectangles on a grid of `columns` × `rows`.
struct CodeMatrix {
    int columns = 0;
    int rows = 0;
    std::vector<QRect> runs;  // in module units
    bool isEmpty() const { return runs.empty(); }
    // The pattern as an image of one pixel per module in the colour, made once.
    const QImage& image(const QColor& color) const;

    // A QR code of the text at error correction level L; empty when the text cannot be encoded.
    static CodeMatrix qr(const QString& text);
    // A Code 128 bar pattern without quiet zone or human-readable text; empty when it cannot be.
    static CodeMatrix code128(const QString& text);

private:
    mutable QImage image_;
};

// Painting in points on any paged device: the painter is scaled so one unit is one point and
// fonts are sized to match, so measuring and painting agree on every device. Without a painter
// it only measures (a layout pass). Texts drawn repeatedly are laid out once.
class DocumentCanvas {
public:
    // Registers the embedded faces; false when Almarai is missing.
    static bool ensureFonts();
    static bool hasArabic(const QString& text);

    DocumentCanvas(QPaintDevice& device, QPainter* painter);
    ~DocumentCanvas();

    bool painting() const { return painter_ != nullptr; }
    QPainter* painter() const { return painter_; }

    QFont font(bool bold, double sizePt) const;
    double lineHeight(const QFont& font) const;
    double width(const QFont& font, const QString& text);

    // One line of text in the rectangle, vertically centred; right to left when `rtl`.
    void text(const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
              Qt::Alignment alignment, bool rtl = false);
    // From here on fills, lines, pictures and texts are collected and drawn by flush() in that
    // order, the texts one glyph run per font and colour: for a long document whose fills lie
    // under its lines, its lines under its pictures and texts, and no two texts overlap.
    void collect();
    // Draws what was collected; call before a new page and at the end.
    void flush();
    void fill(const QRectF& rect, const QColor& color);
    void roundedBox(const QRectF& rect, double radius, const QColor& fill, const QColor& border, double borderWidth);
    void line(QPointF from, QPointF to, const QColor& color, double width, bool dashed = false);
    void matrix(const QRectF& rect, const CodeMatrix& code, const QColor& color);
    void image(const QRectF& rect, const QImage& image);
    // The riyal sign, `height` tall, its left edge at x; returns its width.
    double riyal(double x, double centreY, double height, const QColor& color);
    double riyalWidth(double height) const;

    // A page of the given size in points, without margins.
    static QPageLayout pointLayout(QSizeF size);
    // Sets the first page's size and runs `draw` with a painter on the device; fails when the
    // fonts are missing or the device cannot be painted.
    static void paintPages(QPagedPaintDevice& device, QSizeF firstPage, const std::function<void(QPainter&)>& draw);

private:
    struct Shaped {
        QList<QGlyphRun> runs;
        double width = 0;
        double height = 0;  // the font's line height
    };
    const Shaped& shaped(const QString& text, const QFont& font, bool rtl);
    // The font's slot among those seen: a document uses a handful, shared copies compare at once.
    std::size_t fontSlot(const QFont& font);
    void setTextPen(const QColor& color);

    QPaintDevice& device_;
    QPainter* painter_;
    double dpi_;
    QHash<QRgb, QImage> riyals_;
    struct FontTexts {
        QFont font;
        double height = 0;
        QHash<QString, Shaped> texts[2];  // left to right, right to left
    };
    std::vector<FontTexts> shaped_;
    struct Collected {
        QRawFont font;
        QColor color;
        QGlyphRun::GlyphRunFlags flags;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    bool collecting_ = false;
    std::vector<Collected> collected_;
    struct Fills {
        QColor color;
        QList<QRectF> rects;
    };
    std::vector<Fills> fills_;  // runs of one colour, in order
    struct Line {
        QPointF from, to;
        QPen pen;
    };
    std::vector<Line> lines_;
    struct Picture {
        QRectF rect;
        QImage image;
        bool code = false;  // drawn sharp and without loss
    };
    std::vector<Picture> pictures_;
    void drawPicture(const Picture& picture);
    // A collected font at the device's size, for drawing in device units.
    const QRawFont& deviceFont(const QRawFont& font, double scale);
    std::vector<std::pair<QRawFont, QRawFont>> deviceFonts_;
};

// Paints the routine into a PDF on a worker thread; the document keeps the routine for printing.
// Fails when the embedded fonts are missing.
QCoro::Task<PrintableDocument> renderDocument(std::function<void(QPagedPaintDevice& device)> routine, QString title);

// The same for a document's data and its painting function (the document keeps the data).
template <class Data>
QCoro::Task<PrintableDocument> renderDocument(Data data, void (*paint)(QPagedPaintDevice&, const Data&), QString title) {
    auto kept = std::make_shared<const Data>(std::move(data));
    std::function<void(QPagedPaintDevice&)> routine = [kept, paint](QPagedPaintDevice& device) { paint(device, *kept); };
    return renderDocument(std::move(routine), std::move(title));
}
