#pragma once

#include <QFont>
#include <QMarginsF>
#include <QString>
#include <QWidget>
#include <optional>

#include "features/orders_management/view/utils/order_chip_styles.h"

class QPainter;
class KitText;
class KitGlyph;

// What one order chip shows: a label in the pair's foreground on its fill, an optional glyph
// 5 before it.
struct OrderChipLook {
    QString label;
    ChipColors colors;
    QString icon;                          // kit icon name
    std::optional<double> backgroundAlpha;  // the foreground at this alpha as the fill
    std::optional<QMarginsF> padding;       // 7 on every side
    double iconSize = 13;
    bool operator==(const OrderChipLook&) const = default;

    QMarginsF paddingOrDefault() const { return padding.value_or(QMarginsF(7, 7, 7, 7)); }
    // The given alpha, else in dark the foreground at 0.22, else the light background.
    QColor fill(bool dark) const;
    // The label's colour: the foreground, darkened or lightened where it would read below 3.5:1
    // on the fill laid over the surface beneath.
    QColor ink(bool dark, const QColor& surface) const;
};

// The chip as painted inside list cards: the same metrics as the widget.
namespace order_chip_paint {
// Medium labels in the wide layout, small ones otherwise.
QFont font(const QWidget* context);
QSizeF size(const OrderChipLook& look, const QFont& font);
// Fits the label into the rect: the font shrinks (to 75 %) before the label is elided.
void paint(QPainter& painter, const QRectF& rect, const OrderChipLook& look, const QFont& font, bool dark, bool rtl);
}  // namespace order_chip_paint

// A one-line chip, as narrow as its content; given less width, its label shrinks, then elides.
class OrderChip : public QWidget {
public:
    explicit OrderChip(OrderChipLook look = {}, QWidget* parent = nullptr);

    void setLook(OrderChipLook look);
    const OrderChipLook& look() const { return look_; }
    QString label() const { return look_.label; }
    KitText* text() const { return text_; }
    QColor fillColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyle();
    void fitLabel();

    OrderChipLook look_;
    KitGlyph* glyph_;
    KitText* text_;
};
