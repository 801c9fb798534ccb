#pragma once

#include <QWidget>

#include "ui_kit/widgets/display/kit_text.h"

// A rounded box with a theme fill and outline, read at paint time; optionally a chevron-down
// at its end.
class OutlinedBox : public QWidget {
public:
    struct Look {
        ThemeColor fill{};  // none when absent
        ThemeColor border{};
        double borderWidth = 1;
        double radius = 8;
        bool chevron = false;
    };
    explicit OutlinedBox(Look look, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
};
