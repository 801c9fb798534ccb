#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <bit>
#include <functional>

class QFont;
class QPainter;
class QPaintDevice;

namespace delivery::card_paint {

// What the cards measure, shape and draw repeats from card to card and paint to paint (the same
// labels, names and widths in the same fonts, the same frames): each is made once and kept, in
// bounded stores that forget() empties (on a theme, language or font change).

int lineOf(const QFont& font);
qreal advanceOf(const QString& text, const QFont& font);
QString elided(const QString& text, const QFont& font, int width);
// The text cut to `lines` lines at the width, the last ending with an ellipsis when cut; `used`
// gets the lines taken.
QString fitted(const QString& text, const QFont& font, int width, int lines, int* used = nullptr);

// Draws the text in the box as QPainter::drawText(box, flags, text) does, in the painter's pen
// and direction, from its lines shaped once per text, font, box size, flags and direction.
void drawText(QPainter& painter, const QRect& box, int flags, const QString& text, const QFont& font);

// A kept picture's key: fixed-width fields appended as they are, without formatting numbers.
class KeptKey {
public:
    explicit KeptKey(char16_t kind) {
        text_.reserve(40);
        text_.append(QChar(kind));
    }
    KeptKey& operator<<(quint64 value) {
        for (int i = 0; i < 4; ++i) text_.append(QChar(char16_t(value >> (16 * i))));
        return *this;
    }
    KeptKey& operator<<(int value) { return *this << quint64(quint32(value)); }
    KeptKey& operator<<(bool value) { return *this << int(value); }
    KeptKey& operator<<(double value) { return *this << std::bit_cast<quint64>(value); }
    KeptKey& operator<<(const QColor& color) { return *this << quint64(color.rgba64()); }
    KeptKey& operator<<(QStringView text) {
        *this << int(text.size());
        text_.append(text);
        return *this;
    }
    const QString& text() const { return text_; }

private:
    QString text_;
};

// A kept picture by its key, or null; keepImage() keeps a new one and gives it back (null when it
// is too large to keep).
const QImage* keptImage(const QString& key);
const QImage* keepImage(const QString& key, QImage image);

// A card's static picture, kept as its plain colour and the parts that differ from it (the texts,
// icons and shapes with what lies between them), so a copy reads only those.
class Picture {
public:
    // The picture of an opaque image over the plain colour `fill`.
    Picture(const QImage& painted, const QColor& fill);
    // Paints the picture with its top left at `at`, exactly as the image it was kept from.
    void draw(QPainter& painter, const QPoint& at) const;
    qint64 bytes() const { return bytes_; }
    int parts() const { return int(parts_.size()); }

private:
    struct Part {
        QPointF at;  // in the painter's units
        QImage image;
    };
    QSizeF size_;
    QColor fill_;
    QList<Part> parts_;
    qint64 bytes_ = 0;
};

// A card's picture by its key, or null; keepPicture() keeps a new one and gives it back (null
// when it is too large to keep). Pictures have a store of their own: a list repaints every card
// it shows from its picture.
const Picture* keptPicture(const QString& key);
const Picture* keepPicture(const QString& key, Picture picture);

// The picture of `size` (in the painter's units) for `target`: its pixel ratio and dots per
// inch, filled with `fill`, then `draw` painted over it with its origin at the picture's top left.
// Text is rasterised as on the target: on a widget as a widget's painter rasterises it (sub-pixel
// where the desktop asks for it, which a painter on an image never does; `fonts` are probed once
// for that), elsewhere as a painter on an image does.
Picture paintPicture(const QPaintDevice& target, QSize size, const QColor& fill, const QList<QFont>& fonts,
                     const std::function<void(QPainter&)>& draw);

// Drops everything kept.
void forget();

struct Kept {
    int measures = 0;  // widths, cut texts and fitted texts
    int shapedTexts = 0;
    qint64 imageBytes = 0;
    qint64 pictureBytes = 0;
};
Kept kept();
// The bounds of the stores.
inline constexpr int kMaxMeasures = 6000;
inline constexpr int kMaxShapedTexts = 4000;
inline constexpr qint64 kMaxImageBytes = 24ll * 1024 * 1024;
inline constexpr qint64 kMaxPictureBytes = 32ll * 1024 * 1024;

// Whether a text painted on an image of this device's kind reads pixel for pixel as on a widget
// for these fonts (probed once per fonts; false on a desktop that asks for sub-pixel text).
bool imageTextMatchesWidgetText(const QList<QFont>& fonts);

}  // namespace delivery::card_paint
