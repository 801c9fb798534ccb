#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class QVariantAnimation;

// A filled dot, still or pulsing. A pulse runs its level from 0 to 1 and back, each way over
// `halfPeriod` through `easing`, repeating while the dot is shown; the level moves the pulsing
// disc's opacity and diameter between their ends. The disc is the dot itself, or a halo behind
// a still dot. Under reduce motion the level stays at `stillLevel`. Colours are read at every paint.
class AppDot : public QWidget {
public:
    using ColorFn = std::function<QColor(const QWidget*)>;
    struct Pulse {
        std::chrono::milliseconds halfPeriod{0};
        QEasingCurve::Type easing = QEasingCurve::Linear;
        double opacityFrom = 1, opacityTo = 1;  // at level 0 and level 1
        double scaleFrom = 1, scaleTo = 1;      // of the disc's diameter
        double stillLevel = 1;
        double haloDiameter = 0;  // above 0: a halo of this diameter pulses behind the dot
    };
    // An outline round the dot, centred on its edge.
    struct Ring {
        ColorFn color;
        double width = 1.5;
    };
    struct Options {
        double diameter = 8;
        ColorFn color;
        int box = 0;  // the square the dot is centred in; 0: its diameter rounded up
        std::optional<Pulse> pulse;
        std::optional<Ring> ring;
    };

    explicit AppDot(Options options, QWidget* parent = nullptr);
    // A still dot.
    AppDot(double diameter, ColorFn color, QWidget* parent = nullptr);
    AppDot(double diameter, const QColor& color, QWidget* parent = nullptr);

    void setColor(ColorFn color);
    QColor color() const;
    const Options& options() const { return options_; }
    // The pulse's eased level; the still level when not pulsing.
    double level() const;
    double discOpacity() const;
    double discDiameter() const;
    bool isPulsing() const;
    // The running pulse, for stepping; null for a still dot.
    QVariantAnimation* animation() const { return animation_; }
    QSize sizeHint() const override { return size(); }
    QSize minimumSizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Options options_;
    QVariantAnimation* animation_ = nullptr;
};
