#include "features/point_of_sale/data/services/document_canvas.h"

#include <QBuffer>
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
#include <QTextOption>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
#include <qrencode.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include "features/point_of_sale/domain/entities/printable_document.h"
#include "ui_kit/layout/app_fonts.h"

namespace {

const QString kFamily = QStringLiteral("Almarai");
const QString kRiyal = QStringLiteral(":/widgets/images/sar.svg");

}  // namespace

CodeMatrix CodeMatrix::qr(const QString& text) {
    CodeMatrix code;
    const QByteArray bytes = text.toUtf8();
    QRcode* encoded = QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_L);
    if (!encoded) return code;
    code.columns = code.rows = encoded->width;
    for (int y = 0; y < encoded->width; ++y) {
        int start = -1;
        for (int x = 0; x <= encoded->width; ++x) {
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

CodeMatrix CodeMatrix::code128(const QString& text) {
    CodeMatrix code;
    try {
        const ZXing::BitMatrix bits =
            ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128).setMargin(0).encode(text.toStdString(), 0, 1);
        code.columns = bits.width();
        code.rows = 1;
        int start = -1;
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

bool DocumentCanvas::hasArabic(const QString& text) {
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 0x0600 && u <= 0x06FF) || (u >= 0x0750 && u <= 0x077F) || (u >= 0xFB50 && u <= 0xFDFF) ||
            (u >= 0xFE70 && u <= 0xFEFF))
            return true;
    }
    return false;
}

DocumentCanvas::DocumentCanvas(QPaintDevice& device, QPainter* painter)
    : device_(device), painter_(painter), dpi_(device.logicalDpiY() > 0 ? device.logicalDpiY() : 72) {
    if (painter_) {
        painter_->scale(dpi_ / 72.0, dpi_ / 72.0);
        painter_->setRenderHint(QPainter::Antialiasing, true);
    }
}

DocumentCanvas::~DocumentCanvas() = default;

QPageLayout DocumentCanvas::pointLayout(QSizeF size, const QMarginsF& margins) {
    return QPageLayout(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                       margins, QPageLayout::Point);
}

QFont DocumentCanvas::font(bool bold, double sizePt) const {
    QFont f(kFamily);
    f.setFamilies({kFamily});
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setPointSizeF(sizePt * 72.0 / dpi_);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

double DocumentCanvas::lineHeight(const QFont& f) const { return QFontMetricsF(f, &device_).height(); }

double DocumentCanvas::width(const QFont& f, const QString& text) const {
    return QFontMetricsF(f, &device_).horizontalAdvance(text);
}

QStaticText& DocumentCanvas::prepared(const QString& text, const QFont& f, bool rtl) {
    const QString key = f.key() + QChar(rtl ? u'R' : u'L') + text;
    auto found = texts_.find(key);
    if (found == texts_.end()) {
        QStaticText staticText(text);
        staticText.setTextFormat(Qt::PlainText);
        staticText.setPerformanceHint(QStaticText::AggressiveCaching);
        QTextOption option;
        option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        option.setWrapMode(QTextOption::NoWrap);
        staticText.setTextOption(option);
        staticText.prepare(painter_ ? painter_->transform() : QTransform(), f);
        found = texts_.insert(key, staticText);
    }
    return found.value();
}

void DocumentCanvas::text(const QRectF& rect, const QString& text, const QFont& f, const QColor& color,
                          Qt::Alignment alignment, bool rtl) {
    if (!painter_ || text.isEmpty()) return;
    const QFontMetricsF metrics(f, &device_);
    const double w = metrics.horizontalAdvance(text);
    double x = rect.left();
    if (alignment & Qt::AlignHCenter) x = rect.left() + (rect.width() - w) / 2;
    else if (alignment & Qt::AlignRight) x = rect.right() - w;
    const double y = rect.top() + (rect.height() - metrics.height()) / 2;
    painter_->setFont(f);
    painter_->setPen(color);
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    painter_->drawText(QRectF(x, y, w + 0.5, metrics.height()), text, option);
}

void DocumentCanvas::fill(const QRectF& rect, const QColor& color) {
    if (painter_) painter_->fillRect(rect, color);
}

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
    pen.setCapStyle(Qt::FlatCap);
    if (dashed) pen.setDashPattern({3.0 / width, 3.0 / width});
    painter_->setPen(pen);
    painter_->drawLine(from, to);
}

void DocumentCanvas::matrix(const QRectF& rect, const CodeMatrix& code, const QColor& color) {
    if (!painter_ || code.isEmpty()) return;
    const double sx = rect.width() / code.columns;
    const double sy = rect.height() / code.rows;
    painter_->save();
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(color);
    QPainterPath path;
    for (const QRect& run : code.runs)
        path.addRect(QRectF(rect.left() + run.x() * sx, rect.top() + run.y() * sy, run.width() * sx, run.height() * sy));
    painter_->drawPath(path);
    painter_->restore();
}

void DocumentCanvas::image(const QRectF& rect, const QImage& picture) {
    if (!painter_ || picture.isNull()) return;
    QSizeF size = picture.size();
    size.scale(rect.size(), Qt::KeepAspectRatio);
    const QRectF target(rect.left() + (rect.width() - size.width()) / 2, rect.top() + (rect.height() - size.height()) / 2,
                        size.width(), size.height());
    painter_->drawImage(target, picture);
}

// The sign's drawing is square.
double DocumentCanvas::riyalWidth(double height) const { return height; }

double DocumentCanvas::riyal(double x, double centreY, double height, const QColor& color) {
    const double w = riyalWidth(height);
    if (!painter_) return w;
    if (!riyal_) {
        // The sign in the text colour: its drawing strokes in black.
        QFile file(kRiyal);
        QByteArray svg = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        svg.replace("#000000", color.name().toLatin1());
        riyal_ = std::make_unique<QSvgRenderer>(svg);
    }
    if (riyal_->isValid()) riyal_->render(painter_, QRectF(x, centreY - height / 2, w, height));
    return w;
}

QCoro::Task<PrintableDocument> renderDocument(std::function<void(QPagedPaintDevice& device)> routine, QString title) {
    QFuture<QByteArray> rendering = QtConcurrent::run([routine, title] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(720);
        writer.setTitle(title);
        routine(writer);
        buffer.close();
        return bytes;
    });
    QByteArray pdf = co_await rendering;
    co_return PrintableDocument{std::move(pdf), std::move(routine)};
}
