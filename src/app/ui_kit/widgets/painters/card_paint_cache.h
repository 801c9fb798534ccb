#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPen>
#include <QRect>
#include <QString>
#include <bit>
#include <functional>
#include <memory>

class KitIconStore;
class QPainter;
class QPaintDevice;
class QWidget;

namespace card_paint {

// What a kept image or picture is kept by: its fields hashed as they are added, by two independent
// 64-bit hashes (two different cards meeting on one 128-bit key is out of reach), so a key costs
// no text built and a lookup compares two numbers.
struct Key {
    quint64 a = 0;
    quint64 b = 0;
    bool operator==(const Key&) const = default;
};
inline size_t qHash(const Key& key, size_t seed = 0) { return size_t(key.a) ^ seed; }

class KeptKey {
public:
    explicit KeptKey(char16_t kind) : key_{mixA(0x243f6a8885a308d3ull, kind), mixB(0x13198a2e03707344ull, kind)} {}
    KeptKey& operator<<(quint64 value) {
        key_.a = mixA(key_.a, value);
        key_.b = mixB(key_.b, value);
        return *this;
    }
    KeptKey& operator<<(int value) { return *this << quint64(quint32(value)); }
    KeptKey& operator<<(bool value) { return *this << int(value); }
    KeptKey& operator<<(double value) { return *this << std::bit_cast<quint64>(value); }
    KeptKey& operator<<(const QColor& color) { return *this << quint64(color.rgba64()); }
    KeptKey& operator<<(QStringView text) {
        *this << quint64(text.size());
        key_.a = mixA(key_.a, ::qHash(text, size_t(key_.a)));
        key_.b = mixB(key_.b, ::qHash(text, size_t(key_.b ^ 0x9e3779b97f4a7c15ull)));
        return *this;
    }
    const Key& key() const { return key_; }

private:
    static constexpr quint64 mixA(quint64 h, quint64 v) {
        h ^= v;
        h ^= h >> 32;
        h *= 0xd6e8feb86659fd93ull;
        h ^= h >> 32;
        h *= 0xd6e8feb86659fd93ull;
        return h ^ (h >> 32);
    }
    static constexpr quint64 mixB(quint64 h, quint64 v) {
        h = (h ^ v) + 0x9e3779b97f4a7c15ull;
        h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ull;
        h = (h ^ (h >> 27)) * 0x94d049bb133111ebull;
        return h ^ (h >> 31);
    }
    Key key_;
};

// A card's static picture, kept as its plain colour and the parts that differ from it (the texts,
// icons and shapes with what lies between them), so a copy reads only those.
class Picture {
public:
    // The picture of an opaque image over the plain colour `fill`.
    Picture(const QImage& painted, const QColor& fill);
    // Paints the picture with its top left at `at`, exactly as the image it was kept from; with
    // `onFill`, what lies there is its plain colour already and only its parts are copied.
    void draw(QPainter& painter, const QPoint& at, bool onFill = false) const;
    qint64 bytes() const { return bytes_; }
    int parts() const { return int(parts_.size()); }

private:
    struct Part {
        QPointF at;  // in the painter's units
        QImage image;
    };
    QSizeF size_;
    QColor fill_;
    bool covered_ = false;  // one part covers it all: nothing to fill
    QList<Part> parts_;
    qint64 bytes_ = 0;
};

// A card's frame kept over what lies behind it (a premultiplied image whose pixels `edge` and more
// away from its sides are all one opaque colour): its bands along the top and the bottom and the
// strips along its sides that differ from that colour are blended, the rest is filled with it,
// which paints what drawing the whole image paints with fewer pixels blended.
class Frame {
public:
    Frame(QImage image, const QColor& inside, int edge);
    // Paints the frame with its top left at `at` (whole device pixels).
    void draw(QPainter& painter, const QPoint& at) const;
    qint64 bytes() const { return image_.sizeInBytes(); }

private:
    QImage image_;
    QColor inside_;
    QList<QRect> blended_;  // in the painter's units, from the top left
    QRect filled_;
};

// What a picture is painted for: the pixel ratio and dots per inch of the device it is shown on,
// and whether that is a widget.
struct PictureTarget {
    qreal dpr = 1;
    int dpiX = 96;
    int dpiY = 96;
    bool widget = false;
    static PictureTarget of(const QPaintDevice& device);
};

class CardPaintCache;

// A picture to paint ahead: its key and what paints it, on any thread, with the cache of the
// thread that paints it (it owns what it reads, and paints through an image painter and that
// cache only).
struct AheadPicture {
    Key key;
    std::function<Picture(CardPaintCache&)> paint;
};

struct Kept {
    int measures = 0;  // widths, cut texts and fitted texts
    int shapedTexts = 0;
    qint64 imageBytes = 0;
    qint64 pictureBytes = 0;
};
// The bounds of the stores.
inline constexpr int kMaxMeasures = 6000;
inline constexpr int kMaxShapedTexts = 4000;
inline constexpr qint64 kMaxImageBytes = 24ll * 1024 * 1024;
inline constexpr qint64 kMaxPictureBytes = 32ll * 1024 * 1024;

// What cards measure, shape and draw repeats from card to card and paint to paint (the same
// labels, names and widths in the same fonts, the same frames): each is made once and kept, in
// bounded stores that forget() empties (on a theme, language or font change; the icons, kept by
// size and tint, stay). A view owns one and paints its cards with it, on the UI thread; the
// pictures it paints ahead are painted on the work pool, each worker with a cache of its own
// that shares the owner's icons.
class CardPaintCache {
public:
    CardPaintCache();
    ~CardPaintCache();
    CardPaintCache(const CardPaintCache&) = delete;
    CardPaintCache& operator=(const CardPaintCache&) = delete;

    int lineOf(const QFont& font);
    qreal advanceOf(const QString& text, const QFont& font);
    QString elided(const QString& text, const QFont& font, int width);
    // The text cut to `lines` lines at the width, the last ending with an ellipsis when cut; `used`
    // gets the lines taken.
    QString fitted(const QString& text, const QFont& font, int width, int lines, int* used = nullptr);

    // Draws the text in the box as QPainter::drawText(box, flags, text) does, in the painter's pen
    // and direction, from its lines shaped once per text, font, box size, flags and direction.
    void drawText(QPainter& painter, const QRect& box, int flags, const QString& text, const QFont& font);

    // The pen setPen(color) sets, made once per colour (a pen made per text costs more than the
    // text's lookup).
    QPen pen(const QColor& color);

    // A kept image by its key, or null; keepImage() keeps a new one and gives it back (null when it
    // is too large to keep).
    const QImage* keptImage(const Key& key);
    const QImage* keepImage(const Key& key, QImage image);

    // A kept frame by its key, or null; keepFrame() keeps a new one and gives it back (null when it
    // is too large to keep). Frames share the images' bound.
    const Frame* keptFrame(const Key& key);
    const Frame* keepFrame(const Key& key, Frame frame);

    // A card's picture by its key (also one painted ahead), or null; keepPicture() keeps a new one
    // and gives it back (null when it is too large to keep). Pictures have a store of their own: a
    // list repaints every card it shows from its picture.
    const Picture* keptPicture(const Key& key);
    const Picture* keepPicture(const Key& key, Picture picture);

    // The icons the painting with this cache draws, kept once for the owner and its workers.
    KitIconStore& icons() { return *icons_; }
    // Renders icons and probes fonts with the kit's caches where `widget` stands, so the views
    // below one window root do each once; without caches there, with its own. UI thread, before
    // the first paint (pictures already handed to workers keep the store they were given).
    void shareKitCachesOf(const QWidget* widget);

    // The font as the painting with this cache uses it: on a worker, a copy with data of its own
    // (threads sharing a font's data take turns to load it).
    QFont ownFont(const QFont& font);

    // The picture of `size` (in the painter's units) for `target`, filled with `fill`, then `draw`
    // painted over it with its origin at the picture's top left. Text is rasterised as on the
    // target: on a widget as a widget's painter rasterises it (sub-pixel where the desktop asks for
    // it, which a painter on an image never does; `fonts` are probed once for that), elsewhere as a
    // painter on an image does. A worker uses the image painter only: see paintsOffThread().
    Picture paintPicture(const PictureTarget& target, QSize size, const QColor& fill, const QList<QFont>& fonts,
                         const std::function<void(QPainter&)>& draw);

    // Whether pictures for the target with these fonts can be painted on workers: an image painter
    // rasterises their text as the target does. UI thread only (it may probe).
    bool paintsOffThread(const PictureTarget& target, const QList<QFont>& fonts);
    // Whether a text painted on an image of this device's kind reads pixel for pixel as on a widget
    // for these fonts (probed once per fonts; false on a desktop that asks for sub-pixel text).
    bool imageTextMatchesWidgetText(const QList<QFont>& fonts);

    // Paints the pictures on the work pool, in their order, while the UI thread goes on;
    // keptPicture() takes one by its key once it is asked for: waiting while a worker paints it,
    // painting it here when no worker has begun it. The pictures still ahead of an earlier call are
    // dropped (those done are kept). Keys already kept are left out.
    void paintAhead(QList<AheadPicture> pictures);
    // As paintAhead(), for the pictures `picturesOf(i)` makes for each of `count` items, with room
    // for `perItem` a item: the workers begin with the first ones while the UI thread makes the
    // others.
    void paintAhead(int count, int perItem, const std::function<QList<AheadPicture>(int)>& picturesOf);
    // The pictures handed to paintAhead() and not yet taken.
    int picturesAhead() const;
    // Waits until the workers painted every picture ahead.
    void finishAhead();
    // Stops the workers: the pictures they finished are kept, those not begun dropped.
    void stopAhead();

    // Drops everything kept and every picture ahead.
    void forget();
    Kept kept() const;

private:
    struct Store;
    class AheadBatch;
    struct Worker {};
    CardPaintCache(Worker, std::shared_ptr<KitIconStore> icons);
    void stopAhead(bool keepFinished);
    std::unique_ptr<Store> store_;
    std::shared_ptr<KitIconStore> icons_;
    std::shared_ptr<AheadBatch> ahead_;
    bool worker_ = false;
};

}  // namespace card_paint
