#pragma once

#include <QColor>
#include <QWidget>

#include "ui_kit/theme/wcag_contrast.h"

class KitText;


// The examples of the layout showcase's token and layout tabs; none reads or writes data.
QWidget* makeTwoPaneExample(QWidget* parent = nullptr);
QWidget* makePagePaddingExample(QWidget* parent = nullptr);
QWidget* makeSemanticSpacingExample(QWidget* parent = nullptr);
QWidget* makeCenteredReadingExample(QWidget* parent = nullptr);
QWidget* makeHandheldAwareExample(QWidget* parent = nullptr);
QWidget* makeRtlPaddingExample(QWidget* parent = nullptr);
QWidget* makeDensityTokensExample(QWidget* parent = nullptr);
QWidget* makeSemanticColorsExample(QWidget* parent = nullptr);
QWidget* makeContrastCheckerExample(QWidget* parent = nullptr);
QWidget* makeTenantBrandExample(QWidget* parent = nullptr);
QWidget* makeFormFactorExample(QWidget* parent = nullptr);
QWidget* makeSuccessSheetSection(QWidget* parent = nullptr);

// A tile that flips between "Off" and "On", its colour change over the motion token.
class MotionTokensExample : public QWidget {
public:
    explicit MotionTokensExample(QWidget* parent = nullptr);
    bool isOn() const { return on_; }
    void flip();
    // The current fill (mid-animation while one runs).
    QColor currentFill() const { return fill_; }
    int lastDurationMs() const { return lastDuration_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor targetFill() const;
    bool on_ = false;
    QColor fill_;
    int lastDuration_ = -1;
    KitText* label_;
    class QVariantAnimation* animation_;
};
