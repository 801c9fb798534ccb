/*
 * Draws text, lines, boxes, pictures and codes in points on a paged device, and renders such a
 * drawing to PDF bytes on a worker thread. Text is shaped once for each font, direction and
 * string, and measuring and painting share that cache. After collect(), fills, lines, pictures and
 * texts are queued until flush() draws them grouped by kind, while a rounded box is still painted
 * at once. A canvas without a painter queues nothing and only measures.
 */
#include "features/point_of_sale/data/services/document_canvas.h"

#include <QBuffer>
#include <algorithm>
#include <cmath>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPen>
#include <QSvgRenderer>
#include <QGlyphRun>
#include <QTextLayout>
#include <QTextOption>
#include <qcoro/qcorofuture.h>
#include <qrencode.h>
#include <stdexcept>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include "core/helpers/work_pool.h"
#include "core/services/printing/printable_document.h"
#include "ui_kit/layout/app_fonts.h"

namespace {

const QString kFamily = QStringLiteral("Almarai");
const QString kRiyal = QStringLiteral(":/widgets/images/sar.svg");
// Side of the square raster of the sign. Drawn 10 points high, 96 pixels come to about 690 per
// inch.
constexpr int kRiyalPixels = 96;

}  // namespace

CodeMatrix CodeMatrix::qr(const QString& text) {
    CodeMatrix code;
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library choose the smallest symbol that holds the text. The result
    // belongs to the caller and must go back through QRcode_free().
    QRcode* encoded = QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_L);
    if (!encoded) return code;
    code.columns = code.rows = encoded->width;
    for (int y = 0; y < encoded->width; ++y) {
        int start = -1;
        // Runs one column past the edge, where `dark` is false, so a run touching the right side
        // is closed too. With columns 0 to 6 dark, x = 7 closes the run as start 0, length 7.
        for (int x = 0; x <= encoded->width; ++x) {
            // The lowest bit of a module byte says dark or light; the other bits are masked off.
            // The range test comes first so the extra column is not read from the data.
            const bool dark = x < encoded->width && (encoded->data[y * encoded->width + x] & 1);
            if (dark && start < 0) start = x;
            if (!dark && start >= 0) {
                code.runs.emplace_back(start, y, x - start, 1);
                start = -1;
            }
        }
    }
    QRcode_free(encoded);
    return code;
}

const QImage& CodeMatrix::image(const QColor& color) const {
    // One module per pixel: a document that draws the same code again refers to the same image.
    if (image_.isNull() || image_.color(1) != color.rgb()) {
        image_ = QImage(columns, rows, QImage::Format_Mono);
        image_.setColor(0, qRgb(255, 255, 255));
        image_.setColor(1, color.rgb());
        image_.fill(0);
        // QRect::right() and bottom() are the last column and row inside the rectangle, hence the
        // inclusive bounds.
        for (const QRect& run : runs)
            for (int x = run.left(); x <= run.right(); ++x)
                for (int y = run.top(); y <= run.bottom(); ++y) image_.setPixel(x, y, 1);
    }
    return image_;
}

CodeMatrix CodeMatrix::code128(const QString& text) {
    CodeMatrix code;
    try {
        // Width 0 and height 1 ask for the smallest pattern, one pixel a module in a single row;
        // matrix() later stretches that row to the bar height. Text that cannot be encoded throws
        // and ends as an empty code.
        const ZXing::BitMatrix bits =
            ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128).setMargin(0).encode(text.toStdString(), 0, 1);
        code.columns = bits.width();
        code.rows = 1;
        int start = -1;
        // The extra step past the last module closes a final bar, as in qr().
        for (int x = 0; x <= bits.width(); ++x) {
            const bool dark = x < bits.width() && bits.get(x, 0);
            if (dark && start < 0) start = x;
            if (!dark && start >= 0) {
                code.runs.emplace_back(start, 0, x - start, 1);
                start = -1;
            }
        }
    } catch (const std::exception&) {
        return {};
    }
    return code;
}

bool DocumentCanvas::ensureFonts() { return AppFonts::registerAll().contains(kFamily); }

// One character from the Arabic block, its supplement or the presentation forms is enough, so
// mixed text counts as Arabic. Empty text does not.
bool DocumentCanvas::hasArabic(const QString& text) {
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 0x0600 && u <= 0x06FF) || (u >= 0x0750 && u <= 0x077F) || (u >= 0xFB50 && u <= 0xFDFF) ||
            (u >= 0xFE70 && u <= 0xFEFF))
            return true;
    }
    return false;
}

// A device that reports no resolution is treated as 72 dpi, one unit a point. The scale multiplies
// the transform already on the painter, so a second canvas on the same painter would enlarge twice
// unless the painter is restored in between.
DocumentCanvas::DocumentCanvas(QPaintDevice& device, QPainter* painter)
    : device_(device), painter_(painter), dpi_(device.logicalDpiY() > 0 ? device.logicalDpiY() : 72) {
    if (painter_) {
        painter_->scale(dpi_ / 72.0, dpi_ / 72.0);
        painter_->setRenderHint(QPainter::Antialiasing, true);
    }
}

DocumentCanvas::~DocumentCanvas() = default;

QPageLayout DocumentCanvas::pointLayout(QSizeF size) {
    // ExactMatch keeps the size as given instead of snapping it to a nearby standard page.
    return QPageLayout(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                       QMarginsF(), QPageLayout::Point);
}

void DocumentCanvas::paintPages(QPagedPaintDevice& device, QSizeF firstPage, const std::function<void(QPainter&)>& draw) {
    if (!ensureFonts()) throw std::runtime_error("The document fonts could not be loaded");
    // The layout must be set before begin(), which opens the first page with it.
    device.setPageLayout(pointLayout(firstPage));
    QPainter painter;
    if (!painter.begin(&device)) throw std::runtime_error("The document could not be painted on this device");
    // The painter arrives here in device units; the scaling to points happens when a canvas is
    // built on it.
    draw(painter);
    painter.end();
}

QFont DocumentCanvas::font(bool bold, double sizePt) const {
    QFont f(kFamily);
    f.setFamilies({kFamily});
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    // Qt enlarges a point size by dpi / 72 for the device, and the painter scales by the same
    // factor again, so one of the two is divided out. At 720 dpi, 9 pt becomes 0.9 pt, which
    // resolves to 9 pixels, and the painter's scale of 10 makes 90 device pixels, or 9 points.
    f.setPointSizeF(sizePt * 72.0 / dpi_);
    // Hinting would fit glyphs to the pixel grid of the unscaled size, and their shapes and widths
    // would not enlarge evenly.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

double DocumentCanvas::lineHeight(const QFont& f) const { return QFontMetricsF(f, &device_).height(); }


// Returns an index because adding a font can move the vector's elements. The line height is
// measured once, when the font is first seen.
std::size_t DocumentCanvas::fontSlot(const QFont& f) {
    for (std::size_t i = 0; i < shaped_.size(); ++i)
        if (shaped_[i].font == f) return i;
    shaped_.push_back(FontTexts{f, lineHeight(f), {}});
    return shaped_.size() - 1;
}

// The reference points into the cache and may be invalidated by the next call that adds a text, so
// use it before shaping another.
const DocumentCanvas::Shaped& DocumentCanvas::shaped(const QString& text, const QFont& f, bool rtl) {
    FontTexts& slot = shaped_[fontSlot(f)];
    // The same string can order its glyphs differently in each direction, so the two layouts are
    // kept apart.
    QHash<QString, Shaped>& texts = slot.texts[rtl ? 1 : 0];
    auto found = texts.find(text);
    if (found == texts.end()) {
        QTextLayout layout(text, f, &device_);
        // AlignAbsolute keeps left meaning left for right-to-left text. Without it such a line
        // would start at the far end of the huge line width set below, and text() could not place
        // it from x.
        QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e6);
        layout.endLayout();
        found = texts.insert(text, Shaped{layout.glyphRuns(), line.naturalTextWidth(), slot.height});
    }
    return found.value();
}

// Measures the left-to-right layout; a later text() call with the same font and `rtl` false reuses
// it.
double DocumentCanvas::width(const QFont& f, const QString& text) { return shaped(text, f, false).width; }

// Text wider than the rectangle is neither clipped nor shortened; it runs over the edge. In a
// rectangle from 100 to 150, a text 20 wide starts at 115 when centred, at 130 when right-aligned
// and otherwise at 100.
void DocumentCanvas::text(const QRectF& rect, const QString& text, const QFont& f, const QColor& color,
                          Qt::Alignment alignment, bool rtl) {
    if (!painter_ || text.isEmpty()) return;
    const Shaped& runs = shaped(text, f, rtl);
    const double w = runs.width;
    double x = rect.left();
    if (alignment & Qt::AlignHCenter) x = rect.left() + (rect.width() - w) / 2;
    else if (alignment & Qt::AlignRight) x = rect.right() - w;
    const double y = rect.top() + (rect.height() - runs.height) / 2;
    if (collecting_) {
        for (const QGlyphRun& run : runs.runs) {
            const QRawFont font = run.rawFont();
            // A glyph run has one font and one set of flags and is drawn with one pen, so texts
            // are merged only when font, flags and colour agree.
            auto into = std::find_if(collected_.begin(), collected_.end(), [&](const Collected& c) {
                return c.color == color && c.flags == run.flags() && c.font == font;
            });
            if (into == collected_.end()) into = collected_.insert(collected_.end(), Collected{font, color, run.flags(), {}, {}});
            into->glyphs.append(run.glyphIndexes());
            const QPointF origin(x, y);
            // Positions are stored relative to the page rather than the text, which lets flush()
            // draw a merged run from (0, 0).
            for (const QPointF& at : run.positions()) into->positions.append(origin + at);
        }
        return;
    }
    setTextPen(color);
    // Laid out once per document, from the left in either direction.
    for (const QGlyphRun& run : runs.runs) painter_->drawGlyphRun(QPointF(x, y), run);
}

void DocumentCanvas::setTextPen(const QColor& color) {
    // Only when it changes: every change is a state update for the engine.
    if (painter_->pen().style() != Qt::SolidLine || painter_->pen().color() != color) painter_->setPen(color);
}

// Stays off when there is no painter. flush() does not turn it off, so the next page is collected
// as well.
void DocumentCanvas::collect() { collecting_ = painter_ != nullptr; }

// Emptying the queues as they are drawn keeps one page's content off the next. On a measuring
// canvas they are all empty, so the null painter is not touched.
void DocumentCanvas::flush() {
    if (!fills_.empty()) {
        // One state change a run: a PDF writer restates its graphics state after every brush.
        painter_->setPen(Qt::NoPen);
        for (const Fills& run : fills_) {
            painter_->setBrush(run.color);
            painter_->drawRects(run.rects);
        }
        painter_->setBrush(Qt::NoBrush);
        fills_.clear();
    }
    for (const Line& line : lines_) {
        painter_->setPen(line.pen);
        painter_->drawLine(line.from, line.to);
    }
    lines_.clear();
    for (const Picture& picture : pictures_) drawPicture(picture);
    pictures_.clear();
    if (collected_.empty()) return;
    // On a fine device (a tenth of a point in our PDFs, a few pixels a point on a printer) glyphs go
    // at whole device units: a PDF writer then stores each position as a short integer, which keeps
    // long pages small and quick to compress. A coarse device keeps the exact positions.
    const QTransform toDevice = painter_->worldTransform();
    // Needs an even scale without rotation. A 720 dpi PDF has scale 10 and a 300 dpi printer about
    // 4.17, so both round; a 203 dpi printer has about 2.8 and keeps exact positions.
    const bool scaled = toDevice.type() <= QTransform::TxScale && toDevice.m11() == toDevice.m22() && toDevice.m11() >= 4;
    // With the transform cleared the painter no longer enlarges, so font and positions below are
    // both converted to device units. It is put back after the last run, or later drawing would
    // come out tiny.
    if (scaled) painter_->setWorldTransform(QTransform());
    for (const Collected& c : collected_) {
        QGlyphRun run;
        run.setFlags(c.flags);
        run.setGlyphIndexes(c.glyphs);
        if (scaled) {
            run.setRawFont(deviceFont(c.font, toDevice.m11()));
            QList<QPointF> positions;
            positions.reserve(c.positions.size());
            for (const QPointF& at : c.positions) {
                // At scale 10, the point (10.04, 20.26) maps to (100.4, 202.6) and is drawn at
                // (100, 203).
                const QPointF p = toDevice.map(at);
                positions.append(QPointF(std::round(p.x()), std::round(p.y())));
            }
            run.setPositions(positions);
        } else {
            run.setRawFont(c.font);
            run.setPositions(c.positions);
        }
        setTextPen(c.color);
        painter_->drawGlyphRun(QPointF(0, 0), run);
    }
    if (scaled) painter_->setWorldTransform(toDevice);
    collected_.clear();
}

// The cache is looked up by font alone, so the first scale used for a font is kept: the painter's
// scale must not change during the life of the canvas.
const QRawFont& DocumentCanvas::deviceFont(const QRawFont& font, double scale) {
    auto found = std::find_if(deviceFonts_.begin(), deviceFonts_.end(),
                              [&](const auto& pair) { return pair.first == font; });
    if (found == deviceFonts_.end()) {
        QRawFont scaled = font;
        scaled.setPixelSize(font.pixelSize() * scale);
        found = deviceFonts_.insert(deviceFonts_.end(), {font, scaled});
    }
    return found->second;
}

void DocumentCanvas::fill(const QRectF& rect, const QColor& color) {
    if (!painter_) return;
    if (!collecting_) {
        painter_->fillRect(rect, color);
        return;
    }
    // Only neighbouring fills of one colour share a run, so a later fill still covers an earlier
    // one. Colours A, A, B, A give three runs.
    if (fills_.empty() || fills_.back().color != color) fills_.push_back({color, {}});
    fills_.back().rects.append(rect);
}

// Painted immediately even while collecting, so it ends up beneath whatever flush() draws on that
// page. The border is centred on the edge, half of its width lying outside the rectangle.
void DocumentCanvas::roundedBox(const QRectF& rect, double radius, const QColor& fillColor, const QColor& border,
                                double borderWidth) {
    if (!painter_) return;
    painter_->setPen(QPen(border, borderWidth));
    painter_->setBrush(fillColor);
    painter_->drawRoundedRect(rect, radius, radius);
    painter_->setBrush(Qt::NoBrush);
}

void DocumentCanvas::line(QPointF from, QPointF to, const QColor& color, double width, bool dashed) {
    if (!painter_) return;
    QPen pen(color, width);
    // A flat cap ends the line exactly at its end points instead of half a pen width beyond.
    pen.setCapStyle(Qt::FlatCap);
    // Dash lengths count in pen widths, so dividing by the width gives dashes and gaps of 3
    // points: at width 0.5 the pattern is 6 and 6. A dashed line therefore needs a width above
    // zero.
    if (dashed) pen.setDashPattern({3.0 / width, 3.0 / width});
    if (collecting_) {
        lines_.push_back({from, to, pen});
        return;
    }
    painter_->setPen(pen);
    painter_->drawLine(from, to);
}

void DocumentCanvas::matrix(const QRectF& rect, const CodeMatrix& code, const QColor& color) {
    if (!painter_ || code.isEmpty()) return;
    // The pattern is stretched to the rectangle without keeping its proportions, so a QR code
    // needs a square one. The picture holds its own shared copy, which stays as it is if the code
    // is later asked for in another colour.
    const Picture picture{rect, code.image(color), true};
    if (collecting_) pictures_.push_back(picture);
    else drawPicture(picture);
}

void DocumentCanvas::drawPicture(const Picture& picture) {
    if (!picture.code) {
        painter_->drawImage(picture.rect, picture.image);
        return;
    }
    // Sharp modules; the hint is off unless a caller turned it on (a state change costs a PDF op).
    // Lossless: a PDF writer would otherwise store every code as a JPEG, blurring its edges.
    const bool smooth = painter_->testRenderHint(QPainter::SmoothPixmapTransform);
    if (smooth) painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_->setRenderHint(QPainter::LosslessImageRendering, true);
    painter_->drawImage(picture.rect, picture.image);
    painter_->setRenderHint(QPainter::LosslessImageRendering, false);
    if (smooth) painter_->setRenderHint(QPainter::SmoothPixmapTransform, true);
}

void DocumentCanvas::image(const QRectF& rect, const QImage& picture) {
    if (!painter_ || picture.isNull()) return;
    QSizeF size = picture.size();
    // Fits the picture inside the rectangle and centres it. A 200 by 100 image in a 50 by 50 box
    // becomes 50 by 25, placed 12.5 below the top.
    size.scale(rect.size(), Qt::KeepAspectRatio);
    const QRectF target(rect.left() + (rect.width() - size.width()) / 2, rect.top() + (rect.height() - size.height()) / 2,
                        size.width(), size.height());
    if (collecting_) pictures_.push_back({target, picture, false});
    else painter_->drawImage(target, picture);
}

// The sign's drawing is square.
double DocumentCanvas::riyalWidth(double height) const { return height; }

double DocumentCanvas::riyal(double x, double centreY, double height, const QColor& color) {
    const double w = riyalWidth(height);
    // The width is returned without a painter too, so a layout pass advances by the same amount as
    // painting.
    if (!painter_) return w;
    auto found = riyals_.find(color.rgba());
    if (found == riyals_.end()) {
        // The sign in the text colour (its drawing strokes in black), rendered once per colour at
        // print resolution, so every amount refers to the same image.
        QFile file(kRiyal);
        // If the drawing cannot be read, the renderer is invalid and a transparent image is
        // cached: the amount keeps its space but shows no sign.
        QByteArray svg = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        svg.replace("#000000", color.name().toLatin1());
        QSvgRenderer renderer(svg);
        QImage sign(kRiyalPixels, kRiyalPixels, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so it is cleared before the sign is drawn over it.
        sign.fill(Qt::transparent);
        if (renderer.isValid()) {
            QPainter recorder(&sign);
            recorder.setRenderHint(QPainter::Antialiasing);
            renderer.render(&recorder);
        }
        found = riyals_.insert(color.rgba(), sign);
    }
    const QRectF target(x, centreY - height / 2, w, height);
    if (collecting_) pictures_.push_back({target, found.value(), false});
    else painter_->drawImage(target, found.value());
    return w;
}

QCoro::Task<PrintableDocument> renderDocument(std::function<void(QPagedPaintDevice& device)> routine, QString title) {
    if (!DocumentCanvas::ensureFonts()) throw std::runtime_error("The document fonts could not be loaded");
    // The routine is captured by copy because the finished document takes the original after the
    // wait.
    QFuture<QByteArray> rendering = work_pool::start([routine, title] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // 720 dpi makes ten device units a point, enough for flush() to place glyphs on whole
        // units.
        writer.setResolution(720);
        writer.setTitle(title);
        // The routine must end its painter before returning, as paintPages() does, since that
        // completes the PDF before the buffer is closed.
        routine(writer);
        buffer.close();
        return bytes;
    });
    QByteArray pdf = co_await rendering;
    co_return PrintableDocument{std::move(pdf), std::move(routine)};
}
