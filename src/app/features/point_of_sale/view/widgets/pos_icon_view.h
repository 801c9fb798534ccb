#pragma once

#include <QWidget>
#include <functional>

#include "ui_kit/widgets/display/kit_text.h"

// One stroke icon of the kit in a square, in a colour read from the theme at each paint.
class PosIconView : public QWidget {
public:
    PosIconView(QString icon, double size, ThemeColor color, QWidget* parent = nullptr);
    void setIcon(const QString& icon);
    void setColor(ThemeColor color);
    QString icon() const { return icon_; }
    QSize sizeHint() const override { return QSize(int(size_), int(size_)); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
    double size_;
    ThemeColor color_;
};

// A tappable outlined pill (its children are laid out by the owner), faintly filled while hovered.
class PosPillButton : public QWidget {
public:
    PosPillButton(std::function<void()> onTap, double borderAlpha, double restingFill, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::function<void()> onTap_;
    double borderAlpha_;
    double restingFill_;
};
