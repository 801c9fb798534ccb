#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

class QVariantAnimation;

// A filled circle marking something live: its opacity runs 0 to 1 in 1.9 s and back, for as long
// as it is shown; under reduce motion it stays fully opaque. The colour is read at every paint.
class PulsingDot : public QWidget {
public:
    static constexpr int kHalfPeriodMs = 1900;

    PulsingDot(double diameter, std::function<QColor(const QWidget*)> color, QWidget* parent = nullptr);
    ~PulsingDot() override;

    double opacity() const;
    bool isAnimating() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double diameter_;
    std::function<QColor(const QWidget*)> color_;
    QVariantAnimation* animation_ = nullptr;  // made while shown
};
