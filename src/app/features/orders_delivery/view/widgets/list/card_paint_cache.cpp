/*
 * Remembers text measures, laid-out texts and images, so that painting the same content again
 * skips that work. It all sits in one static Store shared by the whole process, with a bound on
 * each kind: measures are dropped together, while QCache drops texts and images one by one. The
 * measuring functions go through measuresOf(), and drawText() goes through shape(). There is no
 * lock, so calls must come from one thread, and the image pointers handed out stay the cache's
 * property.
 */
#include "features/orders_delivery/view/widgets/list/card_paint_cache.h"

#include <QCache>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <memory>

namespace delivery::card_paint {

namespace {

struct FontMeasures {
    int line = -1;
    QHash<QString, qreal> advances;
    QHash<std::pair<QString, int>, QString> elided;
    QHash<std::pair<QString, int>, std::pair<QString, int>> fits;  // by text and width × 16 + lines
};

// A text's lines laid out for one font, box size, flags and direction, with where each line
// starts inside the box.
struct Shaped {
    Shaped(const QString& text, const QFont& font) : layout(text, font) {}
    QTextLayout layout;
    QList<QPointF> origins;
    bool clip = false;
};

// Holds what changes the layout. The box's position and the pen colour are left out, so the same
// text drawn elsewhere or in another colour uses the same entry.
struct ShapeKey {
    QString text;
    QFont font;
    QSize box;
    int flags = 0;
    bool rtl = false;
    int dpi = 0;
    bool operator==(const ShapeKey&) const = default;
};

size_t qHash(const ShapeKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.text, k.font, k.box.width(), k.box.height(), k.flags, k.rtl, k.dpi);
}

struct Store {
    QHash<QFont, std::shared_ptr<FontMeasures>> measures;
    QFont lastFont;  // the font asked last and its measures: cards ask for one font many times in a row
    std::shared_ptr<FontMeasures> last;
    int measureCount = 0;
    QCache<ShapeKey, Shaped> shaped{kMaxShapedTexts};
    QCache<QString, QImage> images{int(kMaxImageBytes / 1024)};  // cost in KiB
};

Store& store() {
    static Store s;
    return s;
}

// The font's measures; the measures of all fonts are dropped once they reach their bound.
FontMeasures& measuresOf(const QFont& font) {
    Store& s = store();
    // Dropping happens here, before a reference is given out, and not when a measure is added. A
    // returned reference therefore holds until the next call of this function, which may clear the
    // map.
    if (s.measureCount >= kMaxMeasures || s.measures.size() >= 64) {
        s.measures.clear();
        s.last.reset();
        s.measureCount = 0;
    }
    if (s.last && font == s.lastFont) return *s.last;
    std::shared_ptr<FontMeasures>& slot = s.measures[font];
    if (!slot) slot = std::make_shared<FontMeasures>();
    s.lastFont = font;
    s.last = slot;
    return *slot;
}

// Breaks at the last space that lets a line fit, or inside a word if there is none; the last line
// allowed takes the rest and is elided. With 2 lines and room for "one two", "one two three" gives
// "one two" and "three". cut never goes below 1, so each pass uses up text. An empty text still
// counts as one line.
QString fitLines(const QString& text, const QFont& font, int width, int lines, int* used) {
    const QFontMetricsF fm(font);
    QStringList out;
    QString rest = text;
    for (int i = 0; i < lines && !rest.isEmpty(); ++i) {
        if (i == lines - 1 || fm.horizontalAdvance(rest) <= width) {
            out << fm.elidedText(rest, Qt::ElideRight, width);
            rest.clear();
            break;
        }
        int cut = rest.size();
        while (cut > 1 && fm.horizontalAdvance(rest.left(cut)) > width) {
            const int space = rest.lastIndexOf(u' ', cut - 1);
            cut = space > 0 ? space : cut - 1;
        }
        out << rest.left(cut);
        rest = rest.mid(cut).trimmed();
    }
    if (used) *used = std::max<int>(1, int(out.size()));
    return out.join(u'\n');
}

constexpr int kShapedFlags = Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignRight | Qt::AlignVCenter;

// Lays the text out the way QPainter::drawText(box, flags, text) does for one line or lines
// broken by '\n' (no wrapping, no tabs to expand): lines on whole pixels, one leading apart, the
// block centred in the box's height and each line against its side, clipped to the box only
// when the block does not fit. Null for what that does not cover.
std::unique_ptr<Shaped> shape(const QPainter& p, const QRect& box, int flags, const QString& text) {
    if ((flags & ~kShapedFlags) || text.isEmpty() || text.back().isSpace()) return nullptr;
    QString laid = text;
    for (QChar& c : laid) {
        if (c == u'\r' || c == u'\t') c = u' ';
        else if (c == u'\n') c = QChar::LineSeparator;
        else if (c == QChar(0x9c)) return nullptr;  // length variants
    }
    auto shaped = std::make_unique<Shaped>(laid, p.font());
    QTextLayout& layout = shaped->layout;
    QTextOption option;
    option.setTextDirection(p.layoutDirection());
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const qreal leading = QFontMetricsF(p.font()).leading();
    // Starting at minus the leading puts the first line at 0. With ascent plus descent 14.2 and
    // leading 0.5, the second starts at ceil(14.7) = 15.
    qreal height = -leading, width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // So wide that nothing wraps; the side is therefore applied by hand through origins.
        line.setLineWidth(0x01000000);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
        if (height >= box.height()) break;
    }
    layout.endLayout();
    const qreal top = (flags & Qt::AlignVCenter) ? (box.height() - height) / 2 : 0;
    const bool right = flags & Qt::AlignRight;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const qreal left = right ? box.width() - layout.lineAt(i).horizontalAdvance() : 0;
        shaped->origins.append(QPointF(left, top));
    }
    const QRectF bounds(right ? box.width() - width : 0, top, width, height);
    shaped->clip = !QRectF(QPointF(0, 0), QSizeF(box.size())).contains(bounds);
    return shaped;
}

}  // namespace

int lineOf(const QFont& font) {
    FontMeasures& m = measuresOf(font);
    if (m.line < 0) m.line = int(std::ceil(QFontMetricsF(font).height()));
    return m.line;
}

qreal advanceOf(const QString& text, const QFont& font) {
    FontMeasures& m = measuresOf(font);
    if (auto it = m.advances.constFind(text); it != m.advances.constEnd()) return *it;
    // Counting does not clear anything, so m stays valid through the insert; the bound takes
    // effect on the next lookup.
    ++store().measureCount;
    return *m.advances.insert(text, QFontMetricsF(font).horizontalAdvance(text));
}

QString elided(const QString& text, const QFont& font, int width) {
    FontMeasures& m = measuresOf(font);
    const std::pair<QString, int> key{text, width};
    if (auto it = m.elided.constFind(key); it != m.elided.constEnd()) return *it;
    ++store().measureCount;
    return *m.elided.insert(key, QFontMetricsF(font).elidedText(text, Qt::ElideRight, width));
}

QString fitted(const QString& text, const QFont& font, int width, int lines, int* used) {
    FontMeasures& m = measuresOf(font);
    // Width and line count share one number: 200 px and 2 lines give 3202. The keys stay distinct
    // only while lines is below 16.
    const std::pair<QString, int> key{text, width * 16 + lines};
    if (auto it = m.fits.constFind(key); it != m.fits.constEnd()) {
        if (used) *used = it->second;
        return it->first;
    }
    int count = 1;
    const QString out = fitLines(text, font, width, lines, &count);
    ++store().measureCount;
    m.fits.insert(key, {out, count});
    if (used) *used = count;
    return out;
}

void drawText(QPainter& p, const QRect& box, int flags, const QString& text, const QFont& font) {
    p.setFont(font);
    if (text.isEmpty()) return;
    Store& s = store();
    ShapeKey key{text, p.font(), box.size(), flags, p.layoutDirection() == Qt::RightToLeft,
                 p.device() ? p.device()->logicalDpiY() : 0};
    const Shaped* shaped = s.shaped.object(key);
    if (!shaped) {
        std::unique_ptr<Shaped> made = shape(p, box, flags, text);
        if (!made) return p.drawText(box, flags, text);
        shaped = made.get();
        // The cache owns the object from here. If insert() refuses it, the object is already
        // deleted and shaped must not be used.
        if (!s.shaped.insert(std::move(key), made.release())) return p.drawText(box, flags, text);
    }
    if (shaped->clip) {
        p.save();
        p.setClipRect(box, Qt::IntersectClip);
    }
    for (int i = 0; i < shaped->layout.lineCount(); ++i)
        shaped->layout.lineAt(i).draw(&p, QPointF(box.topLeft()) + shaped->origins[i]);
    if (shaped->clip) p.restore();
}

// The pointer is good until a later keepImage() or forget() drops the image, so do not store it.
const QImage* keptImage(const QString& key) { return store().images.object(key); }

// The cost is in KiB and at least 1, so tiny images count too; 40000 bytes cost 39. An image over
// the whole bound is deleted by insert(), hence null with no delete here.
const QImage* keepImage(const QString& key, QImage image) {
    const int cost = int(std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    auto* kept = new QImage(std::move(image));
    return store().images.insert(key, kept, cost) ? kept : nullptr;
}

void forget() {
    Store& s = store();
    s.measures.clear();
    // last must go with the map, or measuresOf() would keep using an entry the map no longer
    // holds.
    s.last.reset();
    s.measureCount = 0;
    s.shaped.clear();
    s.images.clear();
}

Kept kept() {
    const Store& s = store();
    // Image bytes come from the rounded costs, so they are approximate: an image of 40000 bytes is
    // reported as 39936.
    return {s.measureCount, int(s.shaped.size()), qint64(s.images.totalCost()) * 1024};
}

}  // namespace delivery::card_paint
