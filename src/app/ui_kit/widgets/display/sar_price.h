#pragma once

#include <QWidget>
#include <optional>

class QPainter;

#include "ui_kit/theme/text_theme.h"

// The one form of an amount with the riyal sign, for painters and SarPrice alike: the amount read left
// to right, one space and the sign at 90 % of the font's size, in the painter's direction (after the
// amount from left to right, "12.50 ⃀"; before it from right to left, "⃀ 12.50").
namespace sar_amount {
double signSize(const QFont& font);
double width(const QString& amount, const QFont& font);
// Painted within box at its left, right or centre (as given, whatever the direction), centred in its
// height unless top; an amount wider than the box is elided.
// Returns the width it took.
double paint(QPainter& p, const QRectF& box, const QString& amount, const QFont& font, const QColor& color,
             Qt::Alignment alignment, Qt::LayoutDirection direction, bool top = false);
}  // namespace sar_amount

// The riyal sign alone, tinted (on-surface unless a colour is given).
class SarIcon : public QWidget {
public:
    explicit SarIcon(double size, std::optional<QColor> color = {}, QWidget* parent = nullptr);
    QColor color() const;
    double iconSize() const { return size_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double size_;
    std::optional<QColor> color_;
};

// An amount followed by the riyal sign at 90 % of the text size, in the text's colour.
class SarPrice : public QWidget {
public:
    struct Style {
        TextRole role = TextRole::bodyMedium;
        std::optional<double> fontSize;  // 14 when neither this nor the role gives one
        int weight = 0;
        std::optional<QColor> color;
    };
    SarPrice(const QString& amount, Style style, const QString& prefix = {}, QWidget* parent = nullptr);
    SarPrice(const QString& amount, QWidget* parent = nullptr) : SarPrice(amount, Style{}, {}, parent) {}

    // Prefix, amount and the one space before the sign.
    QString amountText() const { return prefix_ + amount_ + QLatin1Char(' '); }
    double fontSize() const;
    double signSize() const { return 0.9 * fontSize(); }
    QColor textColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont textFont() const;
    QString amount_;
    Style style_;
    QString prefix_;
};
