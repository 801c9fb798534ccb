#include "ui_kit/widgets/painters/card_paint_cache.h"

#include <QCache>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "core/helpers/work_pool.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/kit_caches.h"
#include "ui_kit/widgets/kit_icon_store.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace card_paint {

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

struct ShapeKey {
    QString text;
    QFont font;
    size_t fontHash = 0;  // qHash(font), worked out once per font
    QSize box;
    int flags = 0;
    bool rtl = false;
    int dpi = 0;
    bool operator==(const ShapeKey&) const = default;
};

size_t qHash(const ShapeKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.text, k.fontHash, k.box.width(), k.box.height(), k.flags, k.rtl, k.dpi);
}

struct Stores {
    QHash<QFont, std::shared_ptr<FontMeasures>> measures;
    // The fonts asked last and their measures, found by identity: a card asks for its look's few
    // fonts over and over, and hashing a font costs more than the measure it asks for.
    std::vector<std::pair<QFont, std::shared_ptr<FontMeasures>>> recent;
    int measureCount = 0;
    QCache<ShapeKey, Shaped> shaped{kMaxShapedTexts};
    // Images and frames share the images' bound, half each; cost in KiB.
    QCache<Key, QImage> images{int(kMaxImageBytes / 2048)};
    QCache<Key, Frame> frames{int(kMaxImageBytes / 2048)};
    QCache<Key, Picture> pictures{int(kMaxPictureBytes / 1024)};
    std::shared_ptr<QHash<size_t, bool>> imageTextMatches;  // by the fonts probed; made when first asked
    // A worker's copies of the fonts it is handed, with the fonts they copy (a look has a few).
    std::vector<std::pair<QFont, QFont>> ownFonts;
    // The painter's font as drawText() last set it: the font given, what the painter made of it
    // and that font's hash, so the next text in that font sets and hashes nothing.
    struct {
        const QPainter* painter = nullptr;
        QFont given, made;
        size_t hash = 0;
    } painterFont;
    std::vector<QPen> pens;  // one per colour, shared by every text in it
    QImage scratch;                        // where pictures are painted
};

// The font's measures; the measures of all fonts are dropped once they reach their bound.
FontMeasures& measuresOf(Stores& s, const QFont& font) {
    if (s.measureCount >= kMaxMeasures || s.measures.size() >= 64) {
        s.measures.clear();
        s.recent.clear();
        s.measureCount = 0;
    }
    for (const auto& [f, measures] : s.recent)
        if (f.isCopyOf(font)) return *measures;
    std::shared_ptr<FontMeasures>& slot = s.measures[font];
    if (!slot) slot = std::make_shared<FontMeasures>();
    if (s.recent.size() >= 8) s.recent.erase(s.recent.begin());
    s.recent.emplace_back(font, slot);
    return *slot;
}

QString fitLines(const QString& text, const QFont& font, int width, int lines, int* used) {
    const QFontMetricsF fm(font);
    QStringList out;
    QString rest = text;
    for (int i = 0; i < lines && !rest.isEmpty(); ++i) {
        if (i == lines - 1 || fm.horizontalAdvance(rest) <= width) {
            out << bidi::elided(rest, font, width);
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
    qreal height = -leading, width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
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

struct CardPaintCache::Store : Stores {};

CardPaintCache::CardPaintCache() : store_(std::make_unique<Store>()), icons_(std::make_shared<KitIconStore>()) {}

CardPaintCache::CardPaintCache(Worker, std::shared_ptr<KitIconStore> icons)
    : store_(std::make_unique<Store>()), icons_(std::move(icons)), worker_(true) {}

CardPaintCache::~CardPaintCache() { stopAhead(false); }

int CardPaintCache::lineOf(const QFont& font) {
    FontMeasures& m = measuresOf(*store_, font);
    if (m.line < 0) m.line = int(std::ceil(QFontMetricsF(font).height()));
    return m.line;
}

qreal CardPaintCache::advanceOf(const QString& text, const QFont& font) {
    FontMeasures& m = measuresOf(*store_, font);
    if (auto it = m.advances.constFind(text); it != m.advances.constEnd()) return *it;
    ++store_->measureCount;
    return *m.advances.insert(text, QFontMetricsF(font).horizontalAdvance(text));
}

QString CardPaintCache::elided(const QString& text, const QFont& font, int width) {
    FontMeasures& m = measuresOf(*store_, font);
    const std::pair<QString, int> key{text, width};
    if (auto it = m.elided.constFind(key); it != m.elided.constEnd()) return *it;
    ++store_->measureCount;
    return *m.elided.insert(key, bidi::elided(text, font, width));
}

QString CardPaintCache::fitted(const QString& text, const QFont& font, int width, int lines, int* used) {
    FontMeasures& m = measuresOf(*store_, font);
    const std::pair<QString, int> key{text, width * 16 + lines};
    if (auto it = m.fits.constFind(key); it != m.fits.constEnd()) {
        if (used) *used = it->second;
        return it->first;
    }
    int count = 1;
    const QString out = fitLines(text, font, width, lines, &count);
    ++store_->measureCount;
    m.fits.insert(key, {out, count});
    if (used) *used = count;
    return out;
}

void CardPaintCache::drawText(QPainter& p, const QRect& box, int flags, const QString& text, const QFont& font) {
    Store& s = *store_;
    // The painter still holds what setting this font gave it: setting it again would only make
    // the same font anew.
    auto& set = s.painterFont;
    if (set.painter != &p || !set.given.isCopyOf(font) || set.given.resolveMask() != font.resolveMask() ||
        !p.font().isCopyOf(set.made)) {
        p.setFont(font);
        set = {&p, font, p.font(), qHash(p.font())};
    }
    if (text.isEmpty()) return;
    ShapeKey key{text, p.font(), set.hash, box.size(), flags, p.layoutDirection() == Qt::RightToLeft,
                 p.device() ? p.device()->logicalDpiY() : 0};
    const Shaped* shaped = s.shaped.object(key);
    if (!shaped) {
        std::unique_ptr<Shaped> made = shape(p, box, flags, text);
        if (!made) return p.drawText(box, flags, text);
        shaped = made.get();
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

namespace {

const QImage* keepIn(QCache<Key, QImage>& cache, const Key& key, QImage image) {
    const int cost = int(std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    auto* kept = new QImage(std::move(image));
    return cache.insert(key, kept, cost) ? kept : nullptr;
}

// A widget that is never shown, painting through its own painter into what it renders to: that
// painter rasterises text as the painter of any widget does.
class Canvas : public QWidget {
public:
    explicit Canvas(const std::function<void(QPainter&)>& draw) : draw_(draw) { setAttribute(Qt::WA_DontShowOnScreen); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        draw_(p);
    }

private:
    const std::function<void(QPainter&)>& draw_;
};

void paintThroughWidget(QImage& image, const std::function<void(QPainter&)>& draw) {
    Canvas canvas(draw);
    canvas.resize(image.deviceIndependentSize().toSize());
    canvas.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
}

QImage opaqueImage(QSize size, qreal dpr, int dpiX, int dpiY, const QColor& fill) {
    QImage image(size * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.setDotsPerMeterX(int(std::lround(dpiX / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpiY / 0.0254)));
    image.fill(fill);
    return image;
}

}  // namespace

const QImage* CardPaintCache::keptImage(const Key& key) { return store_->images.object(key); }

QPen CardPaintCache::pen(const QColor& color) {
    std::vector<QPen>& pens = store_->pens;
    for (const QPen& pen : pens)
        if (pen.color() == color) return pen;
    if (pens.size() >= 32) pens.clear();
    return pens.emplace_back(color.isValid() ? color : QColor(Qt::black));
}

const Frame* CardPaintCache::keptFrame(const Key& key) { return store_->frames.object(key); }

const Frame* CardPaintCache::keepFrame(const Key& key, Frame frame) {
    const int cost = int(std::max<qint64>(1, frame.bytes() / 1024));
    auto* kept = new Frame(std::move(frame));
    return store_->frames.insert(key, kept, cost) ? kept : nullptr;
}

const QImage* CardPaintCache::keepImage(const Key& key, QImage image) {
    return keepIn(store_->images, key, std::move(image));
}

namespace {

// The device pixels [from, to) of a row or column that differ from the plain colour, as runs
// that lie at least `gap` apart, each widened to whole multiples of `unit`.
template <class Differs>
QList<std::pair<int, int>> runsOf(int length, int gap, int unit, Differs&& differs) {
    QList<std::pair<int, int>> runs;
    for (int i = 0; i < length; ++i) {
        if (!differs(i)) continue;
        const int from = i / unit * unit;
        while (i < length && differs(i)) ++i;
        const int to = std::min(length, (i + unit - 1) / unit * unit);
        if (!runs.isEmpty() && from - runs.back().second < gap) runs.back().second = to;
        else runs.append({from, to});
    }
    return runs;
}

}  // namespace

namespace {

// Marks each of the `tiles` whole tiles of eight pixels from `line` that holds a pixel other than
// `plain` (1, else 0); whether any does.
using MarkTiles = char (*)(const QRgb* line, int tiles, QRgb plain, char* mark);

char markTilesPlain(const QRgb* line, int tiles, QRgb plain, char* mark) {
    char any = 0;
#if defined(__SSE2__)
    const __m128i plainQuad = _mm_set1_epi32(int(plain));
    for (int t = 0; t < tiles; ++t) {
        const QRgb* at = line + t * 8;
        const __m128i same =
            _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), plainQuad),
                          _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 4)), plainQuad));
        mark[t] = char(_mm_movemask_epi8(same) != 0xffff);
        any |= mark[t];
    }
#else
    const quint64 plainPair = quint64(plain) << 32 | plain;
    for (int t = 0; t < tiles; ++t) {
        const QRgb* at = line + t * 8;
        quint64 a, b, c, d;
        std::memcpy(&a, at, 8);
        std::memcpy(&b, at + 2, 8);
        std::memcpy(&c, at + 4, 8);
        std::memcpy(&d, at + 6, 8);
        mark[t] = char(((a ^ plainPair) | (b ^ plainPair) | (c ^ plainPair) | (d ^ plainPair)) != 0);
        any |= mark[t];
    }
#endif
    return any;
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"), always_inline)) inline __m256i sameOct(const QRgb* at, __m256i plain) {
    return _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), plain);
}

// Eight pixels a compare; four tiles that are all plain, the most of a card, are marked at once.
__attribute__((target("avx2"))) char markTilesAvx2(const QRgb* line, int tiles, QRgb plain, char* mark) {
    const __m256i plainOct = _mm256_set1_epi32(int(plain));
    char any = 0;
    int t = 0;
    for (; t + 4 <= tiles; t += 4) {
        const __m256i s0 = sameOct(line + t * 8, plainOct), s1 = sameOct(line + t * 8 + 8, plainOct),
                      s2 = sameOct(line + t * 8 + 16, plainOct), s3 = sameOct(line + t * 8 + 24, plainOct);
        if (_mm256_movemask_epi8(_mm256_and_si256(_mm256_and_si256(s0, s1), _mm256_and_si256(s2, s3))) == -1) {
            std::memset(mark + t, 0, 4);
            continue;
        }
        mark[t] = char(_mm256_movemask_epi8(s0) != -1);
        mark[t + 1] = char(_mm256_movemask_epi8(s1) != -1);
        mark[t + 2] = char(_mm256_movemask_epi8(s2) != -1);
        mark[t + 3] = char(_mm256_movemask_epi8(s3) != -1);
        any = 1;
    }
    for (; t < tiles; ++t) {
        mark[t] = char(_mm256_movemask_epi8(sameOct(line + t * 8, plainOct)) != -1);
        any |= mark[t];
    }
    return any;
}
#endif

MarkTiles tileMarker() {
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx2")) return markTilesAvx2;
#endif
    return markTilesPlain;
}

}  // namespace

Picture::Picture(const QImage& painted, const QColor& fill) : fill_(fill) {
    const QImage image = painted.convertToFormat(QImage::Format_RGB32);
    const qreal dpr = image.devicePixelRatio();
    const int unit = std::max(1, int(std::lround(dpr)));
    size_ = image.deviceIndependentSize();
    const QRgb plain = fill.rgb() | 0xff000000u;
    const int width = image.width(), height = image.height();
    // Which tiles of eight pixels of each row differ from the plain colour, in one pass over the
    // image.
    constexpr int tile = 8;
    const int tiles = (width + tile - 1) / tile, whole = width / tile;
    const MarkTiles markTiles = tileMarker();
    std::vector<char> marks(static_cast<size_t>(height) * size_t(tiles), 0);
    std::vector<char> rowUsed(static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        char* mark = marks.data() + size_t(y) * size_t(tiles);
        char any = markTiles(line, whole, plain, mark);
        for (int t = whole; t < tiles; ++t) {
            QRgb differs = 0;
            for (int x = t * tile; x < width; ++x) differs |= line[x] ^ plain;
            mark[t] = char(differs != 0);
            any |= mark[t];
        }
        rowUsed[size_t(y)] = any;
    }
    // Bands of rows apart by plain rows, then in each band runs of tiles apart by plain tiles.
    const auto rows = runsOf(height, 3 * unit, unit, [&](int y) { return rowUsed[size_t(y)] != 0; });
    std::vector<char> used(static_cast<size_t>(tiles));
    for (const auto& [top, bottom] : rows) {
        std::fill(used.begin(), used.end(), 0);
        for (int y = top; y < bottom; ++y)
            for (int t = 0; t < tiles; ++t) used[size_t(t)] |= marks[size_t(y) * size_t(tiles) + size_t(t)];
        auto columns = runsOf(tiles, 2, 1, [&](int t) { return used[size_t(t)] != 0; });
        for (auto& [left, right] : columns) {  // whole device pixels of a whole pixel of the painter
            left = left * tile / unit * unit;
            right = std::min(width, (right * tile + unit - 1) / unit * unit);
        }
        for (const auto& [left, right] : columns) {
            QImage part = image.copy(left, top, right - left, bottom - top);
            part.setDevicePixelRatio(dpr);
            bytes_ += part.sizeInBytes();
            parts_.append({QPointF(left / dpr, top / dpr), std::move(part)});
        }
    }
    covered_ = parts_.size() == 1 && parts_[0].image.size() == image.size();
}

void Picture::draw(QPainter& p, const QPoint& at, bool onFill) const {
    if (!covered_ && !onFill) {
        // Whole pixels of the painter are whole device pixels here: filled as a block, not
        // rasterised as a shape.
        const bool smooth = p.testRenderHint(QPainter::Antialiasing);
        if (smooth) p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(QRectF(at, size_), fill_);
        if (smooth) p.setRenderHint(QPainter::Antialiasing, true);
    }
    for (const Part& part : parts_) p.drawImage(at + part.at, part.image);
}

Frame::Frame(QImage image, const QColor& inside, int edge)
    : image_(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)), inside_(inside) {
    const int unit = std::max(1, int(std::lround(image_.devicePixelRatio())));
    const int w = image_.width() / unit, h = image_.height() / unit, e = edge;
    const QRgb plain = inside.rgba();
    // Whether the rectangle (in the painter's units) is all the inside colour.
    const auto plainWithin = [&](int left, int top, int right, int bottom) {
        for (int y = top * unit; y < bottom * unit; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
            if (std::find_if(line + left * unit, line + right * unit, [plain](QRgb c) { return c != plain; }) !=
                line + right * unit)
                return false;
        }
        return true;
    };
    if (inside.alpha() != 255 || e <= 0 || w <= 2 * e || h <= 2 * e || image_.width() != w * unit ||
        image_.height() != h * unit || !plainWithin(e, e, w - e, h - e)) {
        blended_ = {QRect(0, 0, w, h)};
        return;
    }
    // The bands along the top and the bottom are blended whole (they hold the corners); along the
    // sides, only as deep as they differ from the inside; all between is filled.
    int left = e, right = e;
    while (left > 0 && plainWithin(left - 1, e, left, h - e)) --left;
    while (right > 0 && plainWithin(w - right, e, w - right + 1, h - e)) --right;
    const QRect blended[] = {QRect(0, 0, w, e), QRect(0, h - e, w, e), QRect(0, e, left, h - 2 * e),
                             QRect(w - right, e, right, h - 2 * e)};
    for (const QRect& r : blended)
        if (!r.isEmpty()) blended_.append(r);
    filled_ = QRect(left, e, w - left - right, h - 2 * e);
}

void Frame::draw(QPainter& p, const QPoint& at) const {
    const qreal dpr = image_.devicePixelRatio();
    if (!filled_.isEmpty()) {
        // Whole pixels: filled as a block, not rasterised as a shape.
        const bool smooth = p.testRenderHint(QPainter::Antialiasing);
        if (smooth) p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(filled_.translated(at), inside_);
        if (smooth) p.setRenderHint(QPainter::Antialiasing, true);
    }
    for (const QRect& r : blended_)
        p.drawImage(QRectF(r.translated(at)), image_, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
}

const Picture* CardPaintCache::keepPicture(const Key& key, Picture picture) {
    const int cost = int(std::max<qint64>(1, picture.bytes() / 1024));
    auto* kept = new Picture(std::move(picture));
    return store_->pictures.insert(key, kept, cost) ? kept : nullptr;
}

bool CardPaintCache::imageTextMatchesWidgetText(const QList<QFont>& fonts) {
    size_t hash = 0;
    for (const QFont& f : fonts) hash = qHash(f, hash);
    Store& s = *store_;
    if (!s.imageTextMatches) s.imageTextMatches = std::make_shared<QHash<size_t, bool>>();
    QHash<size_t, bool>& matches = *s.imageTextMatches;
    if (auto it = matches.constFind(hash); it != matches.constEnd()) return *it;
    const int line = 28;
    const auto draw = [&](QPainter& q) {
        q.setPen(QColor(20, 20, 48));
        for (int i = 0; i < fonts.size(); ++i) {
            q.setFont(fonts[i]);
            q.drawText(QPointF(3, line * i + 20), QStringLiteral("Hg #ORD-57 1,115.50 الرياض"));
        }
    };
    QImage onImage = opaqueImage(QSize(260, line * int(std::max<qsizetype>(1, fonts.size()))), 1, 96, 96, Qt::white);
    QImage onWidget = onImage;
    {
        QPainter q(&onImage);
        draw(q);
    }
    paintThroughWidget(onWidget, draw);
    if (matches.size() >= 64) matches.clear();
    return *matches.insert(hash, onImage == onWidget);
}

void CardPaintCache::shareKitCachesOf(const QWidget* widget) {
    KitCaches* kit = worker_ ? nullptr : KitCaches::maybeOf(widget);
    if (!kit) return;
    icons_ = kit->sharedIcons();
    store_->imageTextMatches = kit->imageTextMatches();
}

QFont CardPaintCache::ownFont(const QFont& font) {
    if (!worker_) return font;
    auto& own = store_->ownFonts;
    const auto same = [&](const QFont& f) { return f.isCopyOf(font) && f.resolveMask() == font.resolveMask(); };
    auto it = std::find_if(own.begin(), own.end(), [&](const auto& pair) { return same(pair.first); });
    if (it == own.end())
        it = std::find_if(own.begin(), own.end(), [&](const auto& pair) {
            return pair.first == font && pair.first.resolveMask() == font.resolveMask();
        });
    if (it != own.end()) return it->second;
    if (own.size() >= 64) own.clear();
    // A change and its undoing give the copy data of its own; the resolve mask is put back.
    QFont copy = font;
    copy.setWordSpacing(font.wordSpacing() + 1);
    copy.setWordSpacing(font.wordSpacing());
    copy.setResolveMask(font.resolveMask());
    own.emplace_back(font, copy);
    return copy;
}

PictureTarget PictureTarget::of(const QPaintDevice& device) {
    return {device.devicePixelRatioF(), device.logicalDpiX(), device.logicalDpiY(),
            device.devType() == QInternal::Widget};
}

bool CardPaintCache::paintsOffThread(const PictureTarget& target, const QList<QFont>& fonts) {
    // A painter on an image (or pixmap) always gives greyscale text.
    return !target.widget || imageTextMatchesWidgetText(fonts);
}

Picture CardPaintCache::paintPicture(const PictureTarget& target, QSize size, const QColor& fill,
                                     const QList<QFont>& fonts, const std::function<void(QPainter&)>& draw) {
    // Painted in one image kept for it (a new large image per picture costs more than painting
    // it); the picture copies what it keeps.
    QImage& scratch = store_->scratch;
    const QSize pixels = size * target.dpr;
    if (scratch.width() < pixels.width() || scratch.height() < pixels.height())
        scratch = QImage(pixels.expandedTo(scratch.size()), QImage::Format_RGB32);
    QImage image(scratch.bits(), pixels.width(), pixels.height(), scratch.bytesPerLine(), QImage::Format_RGB32);
    image.setDevicePixelRatio(target.dpr);
    image.setDotsPerMeterX(int(std::lround(target.dpiX / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(target.dpiY / 0.0254)));
    image.fill(fill);
    // Text as on the target; a worker only paints what an image painter paints as the target does.
    if (worker_ || paintsOffThread(target, fonts)) {
        QPainter q(&image);
        draw(q);
    } else {
        paintThroughWidget(image, draw);
    }
    return Picture(image, fill);
}

// Pictures painted ahead: each slot is claimed once, by a worker or by the UI thread asking for it.
// The UI thread hands the pictures in one by one while the workers already paint the first ones;
// a worker that runs out waits for more until the batch is closed.
class CardPaintCache::AheadBatch {
public:
    enum State : int { waiting, painting, done, dropped };
    AheadBatch(int capacity, std::shared_ptr<KitIconStore> icons)
        : slots_(size_t(std::max(0, capacity))), icons_(std::move(icons)) {}
    int size() const { return published_.load(); }
    int untaken() const { return int(index_.size()); }

    // Hands a picture in (UI thread); false when it is in the batch already or the batch is full.
    bool add(AheadPicture picture) {
        const int at = published_.load();
        if (at >= int(slots_.size()) || index_.contains(picture.key)) return false;
        index_.insert(picture.key, at);
        slots_[size_t(at)].job = std::move(picture);
        published_.store(at + 1);
        wakeWorkers(false);  // one picture: one worker
        return true;
    }
    // No more pictures: the workers end once they painted the ones handed in.
    void close() {
        closed_ = true;
        wakeWorkers();
    }

    // A worker's share: the next waiting slots in order, with a cache of its own.
    void work() {
        CardPaintCache local{Worker{}, icons_};
        while (!dropping_) {
            if (runNext(local)) continue;
            const int seen = news_.load();
            if (closed_ && next_.load() >= published_.load()) break;
            if (dropping_ || next_.load() < published_.load()) continue;
            ++idle_;
            news_.wait(seen);  // until a picture is handed in, or the batch closes or stops
            --idle_;
        }
    }

    // The picture of the key, once painted (here when no worker has begun it); null when the
    // batch has none for the key. While a worker paints it, the UI thread paints the next slots
    // nobody has begun instead of waiting (a worker the machine leaves waiting holds the list up
    // no longer than one picture), and waits for it only once none is left.
    std::optional<Picture> take(const Key& key, CardPaintCache& here) {
        const auto it = index_.constFind(key);
        if (it == index_.constEnd()) return std::nullopt;
        Slot& slot = slots_[size_t(*it)];
        index_.erase(it);
        run(slot, here);
        while (slot.state.load() == painting && runNext(here)) {
        }
        waitFor(slot);
        if (slot.state.load() != done) return std::nullopt;
        return std::move(slot.picture);
    }

    // Until the workers painted every slot handed in.
    void finish() {
        for (int i = 0; i < size(); ++i) {
            const Slot& slot = slots_[size_t(i)];
            waitFor(slot, [&] { return slot.state.load() >= done; });
        }
    }

    // Stops the workers and gives what they finished and nobody took.
    QList<std::pair<Key, Picture>> stop() {
        dropping_ = true;
        wakeWorkers();
        for (int i = 0; i < size(); ++i) {
            int expected = waiting;
            slots_[size_t(i)].state.compare_exchange_strong(expected, dropped);
        }
        QList<std::pair<Key, Picture>> finished;
        for (auto it = index_.constBegin(); it != index_.constEnd(); ++it) {
            Slot& slot = slots_[size_t(*it)];
            waitFor(slot);
            if (slot.state.load() == done) finished.append({it.key(), std::move(*slot.picture)});
        }
        index_.clear();
        return finished;
    }

private:
    struct Slot {
        AheadPicture job;
        std::atomic<int> state{waiting};
        std::optional<Picture> picture;
    };
    // Paints the next slot handed in that nobody has begun; false when there is none.
    bool runNext(CardPaintCache& here) {
        for (int i = next_.load(); i < published_.load();) {
            if (!next_.compare_exchange_weak(i, i + 1)) continue;  // i is now the next one
            if (run(slots_[size_t(i)], here)) return true;
            i = next_.load();
        }
        return false;
    }
    // Paints the slot unless it was begun; whether it painted it.
    bool run(Slot& slot, CardPaintCache& here) {
        int expected = waiting;
        if (!slot.state.compare_exchange_strong(expected, painting)) return false;
        slot.picture.emplace(slot.job.paint(here));
        slot.job.paint = nullptr;  // what it owned goes with it
        slot.state.store(done);
        if (waiters_.load() > 0) {
            { const std::lock_guard locked(lock_); }
            painted_.notify_all();
        }
        return true;
    }
    // Wakes the idle workers with a futex wake of their own word: a condition variable's broadcast
    // may wait for the woken threads to run, which a busy machine makes the UI thread wait for.
    void wakeWorkers(bool all = true) {
        news_.fetch_add(1);
        if (idle_.load() == 0) return;
        if (all) news_.notify_all();
        else news_.notify_one();
    }
    // Until no worker paints the slot (the UI thread only).
    void waitFor(const Slot& slot) {
        waitFor(slot, [&] { return slot.state.load() != painting; });
    }
    template <class Until>
    void waitFor(const Slot&, Until&& until) {
        if (until()) return;
        ++waiters_;
        std::unique_lock locked(lock_);
        painted_.wait(locked, until);
        --waiters_;
    }
    std::vector<Slot> slots_;
    std::shared_ptr<KitIconStore> icons_;
    QHash<Key, int> index_;  // by key, the slots not taken; UI thread only
    std::atomic<int> published_{0};
    std::atomic<int> next_{0};
    std::atomic<bool> closed_{false};
    std::atomic<bool> dropping_{false};
    std::atomic<int> waiters_{0};
    std::atomic<int> idle_{0};
    std::atomic<int> news_{0};  // counts what the workers are woken for
    std::mutex lock_;
    std::condition_variable painted_;
};

namespace {

// More workers than this spend more on making what each keeps (each has its own store) than the
// list waits for them.
constexpr int kMaxWorkers = 6;
// The workers start once this many pictures are handed in.
constexpr int kStartWith = 4;

template <class Batch>
void startWorkers(const std::shared_ptr<Batch>& batch, int expected) {
    QThreadPool* pool = &work_pool::pool();
    const int workers = std::min(expected, std::clamp(pool->maxThreadCount() - 1, 1, kMaxWorkers));
    // One start here; the first worker starts the others (waking a thread costs the UI thread more
    // than the start).
    pool->start([batch, pool, workers] {
        for (int i = 1; i < workers; ++i) pool->start([batch] { batch->work(); });
        batch->work();
    });
}

}  // namespace

void CardPaintCache::stopAhead(bool keepFinished) {
    std::shared_ptr<AheadBatch> batch = std::exchange(ahead_, nullptr);
    if (!batch) return;
    for (auto& [key, picture] : batch->stop())
        if (keepFinished) keepPicture(key, std::move(picture));
}

void CardPaintCache::stopAhead() { stopAhead(true); }

void CardPaintCache::paintAhead(int count, int perItem, const std::function<QList<AheadPicture>(int)>& picturesOf) {
    stopAhead(true);
    const int capacity = std::max(0, count) * std::max(0, perItem);
    if (capacity == 0) return;
    auto batch = std::make_shared<AheadBatch>(capacity, icons_);
    bool started = false;
    for (int i = 0; i < count; ++i) {
        for (AheadPicture& picture : picturesOf(i))
            if (!store_->pictures.contains(picture.key)) batch->add(std::move(picture));
        if (!started && batch->size() >= kStartWith) {
            ahead_ = batch;
            startWorkers(batch, capacity);
            started = true;
        }
    }
    batch->close();
    if (started || batch->size() == 0) return;
    ahead_ = batch;
    startWorkers(batch, batch->size());
}

void CardPaintCache::paintAhead(QList<AheadPicture> pictures) {
    paintAhead(int(pictures.size()), 1, [&](int i) { return QList<AheadPicture>{std::move(pictures[i])}; });
}

int CardPaintCache::picturesAhead() const { return ahead_ ? ahead_->untaken() : 0; }

void CardPaintCache::finishAhead() {
    if (ahead_) ahead_->finish();
}

const Picture* CardPaintCache::keptPicture(const Key& key) {
    if (const Picture* kept = store_->pictures.object(key)) return kept;
    if (const std::shared_ptr<AheadBatch> batch = ahead_)
        if (std::optional<Picture> painted = batch->take(key, *this)) return keepPicture(key, std::move(*painted));
    return nullptr;
}

void CardPaintCache::forget() {
    stopAhead(false);
    Store& s = *store_;
    s.measures.clear();
    s.recent.clear();
    s.measureCount = 0;
    s.shaped.clear();
    s.images.clear();
    s.frames.clear();
    s.pictures.clear();
    s.scratch = QImage();  // the probes stay: they are by the fonts
}

Kept CardPaintCache::kept() const {
    const Store& s = *store_;
    return {s.measureCount, int(s.shaped.size()), qint64(s.images.totalCost() + s.frames.totalCost()) * 1024,
            qint64(s.pictures.totalCost()) * 1024};
}

}  // namespace card_paint
