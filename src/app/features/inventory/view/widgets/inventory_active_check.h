#pragma once

#include <QRectF>
#include <QWidget>

class QPainter;

// The stock table's active mark, 18 px centred in its cell: a check in a circle (primary) when
// active, a cross in a circle (on-surface-variant at 50 %) when not.
struct InventoryActiveCheck {
    static constexpr double kSize = 18;
    static void paint(QPainter& painter, const QRectF& cell, bool active, const QWidget* context);
};

class InventoryActiveCheckWidget : public QWidget {
public:
    explicit InventoryActiveCheckWidget(bool active, QWidget* parent = nullptr);
    bool isActiveMark() const { return active_; }
    QSize sizeHint() const override { return QSize(24, 24); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool active_;
};
