#pragma once

#include <QRectF>
#include <QWidget>

// The dimmed frame over a camera view while scanning: a primary veil with a 260 x 260 window
// (top 320) and a 290 x 290 frame of corner brackets above it (top 300).
class QrScanOverlay : public QWidget {
public:
    explicit QrScanOverlay(QWidget* parent = nullptr);
    QRectF windowRect() const;
    QRectF frameRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
