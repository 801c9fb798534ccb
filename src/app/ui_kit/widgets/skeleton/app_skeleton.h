#pragma once

#include <QMarginsF>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <set>

#include "ui_kit/widgets/scopes/widget_clock.h"

class SkeletonWrap;

// The one shimmer clock of a window: every visible skeleton of the window repaints from its
// ticks, and the timer runs only while at least one of them is visible.
class SkeletonTicker : public QObject {
public:
    static constexpr std::chrono::milliseconds kFrame{50};

    // The ticker of the window that holds the widget, made on first use.
    static SkeletonTicker* of(QWidget* widget);
    // The ticker of the window, or none when it has never had a skeleton.
    static SkeletonTicker* find(const QWidget* window);

    bool isRunning() const { return timer_.isActive(); }
    int visibleCount() const { return int(visible_.size()); }
    // Position of the sweep, 0 to 1, over the period.
    double phase(std::chrono::milliseconds period) const;
    // One frame: repaints every visible skeleton (the timer calls it; benchmarks too).
    void tick();

    void shown(SkeletonWrap* wrap);
    void hidden(SkeletonWrap* wrap);

private:
    explicit SkeletonTicker(QWidget* window);
    QTimer timer_;
    AnimationPhase phase_;
    std::set<SkeletonWrap*> visible_;
};

// The shimmer wrapper: holds the blocks of a pattern, gives them their base colour and, unless
// the platform asks to reduce motion, sweeps a highlight across them (right to left in
// right-to-left text). It is announced as one node labelled "Loading" (or the given label).
class SkeletonWrap : public QWidget {
public:
    static constexpr std::chrono::milliseconds kPeriod{1400};

    // Colours read from the theme (at each frame and after a theme change) and the time of one
    // sweep; without colours the theme's surface-container-highest and surface-bright.
    struct Look {
        std::function<QColor(const QWidget*)> base{};
        std::function<QColor(const QWidget*)> highlight{};
        std::chrono::milliseconds period = kPeriod;
    };

    explicit SkeletonWrap(QWidget* child, const QString& semanticLabel = {}, QWidget* parent = nullptr);
    ~SkeletonWrap() override;
    void setLook(Look look);
    std::chrono::milliseconds period() const { return look_.period; }

    bool animates() const;
    QColor baseColor() const;
    QColor highlightColor() const;
    // The fill of a block at a rectangle in this wrapper's coordinates.
    QBrush blockBrush(const QRectF& rectInWrap) const;
    QWidget* child() const { return child_; }
    // The strip the highlight covers at a phase, in this wrapper's coordinates.
    QRect bandRect(double phase) const;
    // Repaints only what the moving highlight changed since the last frame.
    void advanceShimmer();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    double bandCentre(double phase) const;
    double bandHalfWidth() const;
    void readColors();

    QWidget* child_;
    QPointer<SkeletonTicker> ticker_;
    QRect lastBand_;
    QColor base_;  // read once a frame, not once a block
    QColor highlight_;
    Look look_;
};

// One grey block: a rectangle with a corner radius, or a circle. Without a width or height it
// takes the space its parent gives.
class SkeletonBox : public QWidget {
public:
    enum class Shape { rectangle, circle };
    SkeletonBox(Shape shape, double radius, std::optional<double> width, std::optional<double> height,
                QMarginsF margin = {}, QWidget* parent = nullptr);

    Shape shape() const { return shape_; }
    double radius() const { return radius_; }
    // The wrapper's base colour, or outside any wrapper the theme's surface-container-highest.
    QColor fillColor() const;
    SkeletonWrap* wrap() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shape shape_;
    double radius_;
    QMarginsF margin_;
};

// A placeholder pattern whose blocks are sized from its window: fitToWindow() runs each time it is
// shown or resized.
class WindowSizedPattern : public QWidget {
public:
    using QWidget::QWidget;

protected:
    virtual void fitToWindow() = 0;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// The loading placeholders. Patterns go through wrap(); for card, list and grid `context` is the
// widget the pattern is placed in (its window's device class picks the per-tier values; none
// counts as desktop).
struct AppSkeleton {
    using ItemBuilder = std::function<QWidget*(int index)>;

    static SkeletonBox* box(double radius, std::optional<double> width = {}, std::optional<double> height = {},
                            QMarginsF margin = {});
    static SkeletonBox* line(std::optional<double> width = {}, double height = 14);
    static SkeletonBox* circle(double size = 40);
    static SkeletonWrap* chip(double width, double height = 32);
    static SkeletonWrap* card(const QWidget* context, std::optional<double> height = {}, bool withImage = true,
                              bool withActions = false);
    static SkeletonWrap* list(const QWidget* context, std::optional<int> itemCount = {}, ItemBuilder itemBuilder = {},
                              double separator = 0, QMarginsF padding = {});
    static SkeletonWrap* grid(const QWidget* context, std::optional<int> columns = {}, ItemBuilder itemBuilder = {},
                              double spacing = 16, double aspectRatio = 0.75, QMarginsF padding = {});
    static SkeletonWrap* wrap(QWidget* child, const QString& semanticLabel = {});

    // The patterns below build their content where they are placed: the device class of their
    // window picks the per-tier values, again after a resize that changes it.
    static SkeletonWrap* tableRow();
    static SkeletonWrap* profileCard();
    static SkeletonWrap* statsRow();
    static SkeletonWrap* listTile();
    static SkeletonWrap* button();
    static SkeletonWrap* formField();
    static SkeletonWrap* avatar();
    static SkeletonWrap* paragraph();

    // The bare rows and cards the list and grid use when a builder gives nothing.
    static QWidget* bareListTile();
    static QWidget* bareGridCard();
};
