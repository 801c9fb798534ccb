#pragma once

#include <QWidget>
#include <chrono>
#include <memory>

class ClockTimer;
class QVariantAnimation;
class QGraphicsOpacityEffect;

// A short message, green for success or red for an error, sliding in at the top of the window
// and closing itself after its display time. Each toast is its own overlay: toasts are not
// queued, and a newer one lies over an older one.
class ToastOverlay : public QWidget {
public:
    static constexpr std::chrono::milliseconds kDisplayTime{3000};
    ToastOverlay(QWidget* host, const QString& text, bool isError, std::chrono::milliseconds displayTime);
    ~ToastOverlay() override;

    void dismiss();
    QString text() const { return text_; }
    bool isError() const { return isError_; }
    QColor fill() const;
    void place();
    // The toast's own box in the host (the widget also covers its shadow around it).
    QRect toastGeometry() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRectF box() const;
    QRectF closeRect() const;
    double radius() const;
    QMarginsF padding() const;
    QString text_;
    bool isError_;
    QVariantAnimation* animation_;
    std::unique_ptr<ClockTimer> timer_;
    double progress_ = 1;
    bool dismissing_ = false;
};

// Shows a toast in the window of `context` and returns at once.
ToastOverlay* showCustomSnackBarOverlay(QWidget* context, const QString& text, bool isError = false,
                                        std::chrono::milliseconds displayTime = ToastOverlay::kDisplayTime);
