#pragma once

#include <QWidget>
#include <optional>

#include "ui_kit/theme/text_theme.h"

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
