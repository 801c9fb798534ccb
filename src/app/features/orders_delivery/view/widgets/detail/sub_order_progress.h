#pragma once

#include <QWidget>

class KitText;

namespace delivery {

// The progress of an on-site order's sub-orders: one rounded segment per sub-order, the first
// `done` in primary and the rest as track, then "done / total". Compact segments are 12 wide;
// otherwise they share the width.
class SubOrderProgress : public QWidget {
public:
    SubOrderProgress(int done, int total, bool compact, QWidget* parent = nullptr);
    int done() const { return done_; }
    int total() const { return total_; }
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF segmentsRect() const;
    int done_;
    int total_;
    bool compact_;
    KitText* label_;
};

}  // namespace delivery
