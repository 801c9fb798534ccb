#pragma once

#include <QWidget>

namespace delivery {

// The placeholder of an amount that has not loaded: a shimmering block 30 % of the window wide
// and 30 high (radius 10), 15 from the left and 5 above the next line; narrower where its line
// is narrower.
class WalletShimmerLine : public QWidget {
public:
    explicit WalletShimmerLine(QWidget* context, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int width_;
    QWidget* block_;
};

}  // namespace delivery
