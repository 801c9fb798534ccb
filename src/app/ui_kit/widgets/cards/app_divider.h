#pragma once

#include <QWidget>
#include <optional>

#include "ui_kit/widgets/display/kit_text.h"

// A line with empty lengths before and after it. Its colour is the given one, else
// outline-variant from a thickness of 1, else outline at `opacity`.
class AppDivider : public QWidget {
public:
    struct Options {
        double thickness = 1.0;
        bool vertical = false;
        double opacity = 1.0;
        ThemeColor color;
        double indent = 0;
        double endIndent = 0;
    };
    explicit AppDivider(Options options, QWidget* parent = nullptr);
    static AppDivider* hairline(bool vertical = false);
    static AppDivider* standard(bool vertical = false);

    QColor lineColor() const;
    double thickness() const { return options_.thickness; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Options options_;
};
