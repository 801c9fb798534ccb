#pragma once

#include <QWidget>

#include "ui_kit/widgets/display/kit_text.h"

// A 3 x 3 dot in a colour with 8 of space on both sides.
class DotDivider : public QWidget {
public:
    explicit DotDivider(ThemeColor color, QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(19, 3); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemeColor color_;
};
