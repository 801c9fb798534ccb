#pragma once

#include <QAbstractButton>
#include <optional>

#include "ui_kit/widgets/display/kit_text.h"

// A round icon-only button: a kit glyph at `iconSize` in a square of `side`, with a soft round
// highlight on hover.
class KitIconButton : public QAbstractButton {
public:
    KitIconButton(const QString& icon, double iconSize, double side, ThemeColor color, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString icon_;
    double iconSize_;
    double side_;
    ThemeColor color_;
    bool hovered_ = false;
};
