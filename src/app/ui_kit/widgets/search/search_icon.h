#pragma once

#include <QWidget>

#include "ui_kit/widgets/display/kit_text.h"

// A square holding the magnifier glyph in a theme colour.
class SearchIcon : public QWidget {
public:
    SearchIcon(double size, ThemeColor color, QWidget* parent = nullptr);
    QColor color() const { return color_(this); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double size_;
    ThemeColor color_{};
};
