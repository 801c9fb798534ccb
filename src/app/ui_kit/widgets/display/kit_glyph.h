#pragma once

#include <QWidget>

#include "ui_kit/widgets/display/kit_text.h"

// One glyph of the icon set in a square, in a colour read from the theme (the surface's text
// colour when none is given). Without a name it hides itself.
class KitGlyph : public QWidget {
public:
    KitGlyph(QString name, double size, ThemeColor color = {}, QWidget* parent = nullptr);

    QString name() const { return name_; }
    void setName(const QString& name);
    void setColor(ThemeColor color);
    void setGlyph(const QString& name, ThemeColor color);
    void setStrokeWidth(double width);
    // Drawn mirrored in right-to-left layouts (chevrons pointing to the end side).
    void setMirroredInRtl(bool mirrored) { mirrored_ = mirrored; }
    // Moves the glyph towards the end side.
    void setShift(double shift);
    double shift() const { return shift_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    double size_;
    ThemeColor color_;
    double strokeWidth_ = 1.5;
    bool mirrored_ = false;
    double shift_ = 0;
};
