#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <bit>

class QFont;
class QPainter;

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

// Drops everything kept.
void forget();

struct Kept {
    int measures = 0;  // widths, cut texts and fitted texts
    int shapedTexts = 0;
    qint64 imageBytes = 0;
};
Kept kept();
// The bounds of the stores.
inline constexpr int kMaxMeasures = 6000;
inline constexpr int kMaxShapedTexts = 4000;
inline constexpr qint64 kMaxImageBytes = 24ll * 1024 * 1024;

}  // namespace delivery::card_paint
