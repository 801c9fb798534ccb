#pragma once

#include <QPointer>
#include <QWidget>
#include <deque>
#include <functional>

#include "features/point_of_sale/view/pos_orders_bloc.h"

class QGraphicsOpacityEffect;
class QVariantAnimation;
class KitText;
class OrderPane;
class PosIconView;
class PriceSlot;

// The cart of narrow windows, pinned across the bottom edge: a 65-high handle showing the line
// count and the total while shut, the customer chip while open, and the compact order pane
// below it, up to 0.87 of the window height. A tap on the handle toggles it; a drag moves it
// and its release settles by the speed of the last 100 ms of movement, else by the half-way mark.
class PosOrderDrawer : public QWidget {
public:
    static constexpr int kClosedHeight = 65;
    static constexpr double kOpenFraction = 0.87;
    static constexpr double kFlingSpeed = 300;  // pixels per second
    static constexpr qint64 kVelocityWindowMs = 100;

    PosOrderDrawer(PosOrdersBloc& orders, std::function<void()> onSelectCustomer, QWidget* parent = nullptr);

    double value() const { return value_; }
    bool isOpen() const { return isOpen_; }
    int openHeight() const;
    int drawnHeight() const;
    // A tap on the handle.
    void toggle();
    // Drag steps in window coordinates with their event times.
    void dragStarted(double y, qint64 timestampMs);
    void dragMoved(double y, qint64 timestampMs);
    void dragEnded(qint64 timestampMs);
    // The release speed (pixels per second, positive downwards) of the samples within the last
    // 100 ms before `endMs`; 0 with fewer than two.
    static double velocityOf(const std::deque<std::pair<qint64, double>>& samples, qint64 endMs);
    void onVerticalDrag(double delta);
    void onVerticalDragEnd(double velocity);
    void finishAnimation();
    // Called when the drawn height changes, for the layout that places the drawer.
    void setOnHeightChanged(std::function<void()> onChanged) { onHeightChanged_ = std::move(onChanged); }

    QString badgeText() const;
    QString totalText() const;
    bool customerChipShown() const;
    QString customerText() const;
    OrderPane* pane() const { return pane_; }
    QWidget* handle() const { return handle_; }
    QWidget* customerChip() const { return customer_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();
    void setValue(double v);
    void animateTo(bool open);
    void ensurePane();
    void layoutContent();

    PosOrdersBloc& orders_;
    std::function<void()> onSelectCustomer_;
    std::function<void()> onHeightChanged_;
    QVariantAnimation* ctrl_;
    double value_ = 0;
    bool isOpen_ = false;
    QWidget* handle_ = nullptr;
    KitText* title_ = nullptr;
    QWidget* summary_ = nullptr;
    KitText* badge_ = nullptr;
    PriceSlot* total_ = nullptr;
    QWidget* customer_ = nullptr;
    PosIconView* customerIcon_ = nullptr;
    KitText* customerLabel_ = nullptr;
    bool hasCustomer_ = false;
    QWidget* body_ = nullptr;
    QGraphicsOpacityEffect* fade_ = nullptr;
    OrderPane* pane_ = nullptr;
    std::deque<std::pair<qint64, double>> samples_;
    bool pressed_ = false;
    bool dragging_ = false;
    double pressY_ = 0;
    double lastY_ = 0;
};

// The narrow body: the main pane fills it but keeps its bottom 60 free; the drawer is pinned
// across the bottom edge, over that strip.
class PosNarrowDrawerLayout : public QWidget {
public:
    static constexpr int kReservedBottom = 60;
    PosNarrowDrawerLayout(QWidget* main, PosOrderDrawer* drawer, QWidget* parent = nullptr);
    QWidget* mainPane() const { return main_; }
    // Takes the main pane in place of the current one (which it leaves to its owner).
    void setMainPane(QWidget* main);
    PosOrderDrawer* drawer() const { return drawer_; }
    void relayout();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> main_;
    PosOrderDrawer* drawer_;
};
