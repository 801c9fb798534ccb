#pragma once

#include <QWidget>

// The stand-in of an order card while a list loads: the desktop form in the wide list, the
// compact form in the mobile list, in the kit's shimmer blocks.
class OrderCardSkeleton : public QWidget {
public:
    explicit OrderCardSkeleton(bool compact, QWidget* parent = nullptr);
    bool isCompact() const { return compact_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool compact_;
};
