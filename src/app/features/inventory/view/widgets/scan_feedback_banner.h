#pragma once

#include <QWidget>
#include <functional>

#include "ui_kit/widgets/painters/box_shadow.h"

class KitText;
class QLabel;
class QToolButton;

enum class ScanFeedbackTone { success, error };

// The banner after a scan: the tone's icon, a title and a detail (left out when empty), and a
// close button when a dismiss action is given. Solid: the opaque style over the camera picture.
class ScanFeedbackBanner : public QWidget {
public:
    struct Options {
        ScanFeedbackTone tone = ScanFeedbackTone::success;
        QString title;
        QString detail;
        QString icon;  // kit icon name; the tone's own when empty
        std::function<void()> onDismiss;
        bool solid = false;
    };
    explicit ScanFeedbackBanner(Options options, QWidget* parent = nullptr);

    QColor accentColor() const;
    QColor textColor() const;
    // The solid style's fill: the accent, or its container in dark.
    QColor solidColor() const;
    QString iconName() const;
    bool hasDetail() const { return !options_.detail.isEmpty(); }
    // Black at 40 %, 4 down, blur 12, for the solid style; none otherwise.
    BoxShadow shadow() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();

    Options options_;
    QLabel* icon_;
    KitText* title_;
    KitText* detail_;
    QToolButton* close_ = nullptr;
};
