#pragma once

#include <QWidget>

#include "ui_kit/widgets/display/kit_text.h"

// One outline glyph of the icon set in a square, in a colour read from the theme.
class AdminIcon : public QWidget {
public:
    AdminIcon(QString name, double size, ThemeColor color, QWidget* parent = nullptr);

    void setName(const QString& name);
    void setColor(ThemeColor color);
    // Drawn mirrored in right-to-left layouts (chevrons pointing to the end side).
    void setMirroredInRtl(bool mirrored) { mirrored_ = mirrored; }
    // Moves the glyph towards the end side.
    void setShift(double shift);
    double shift() const { return shift_; }
    QString name() const { return name_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    double size_;
    ThemeColor color_;
    bool mirrored_ = false;
    double shift_ = 0;
};
