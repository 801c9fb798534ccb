#pragma once

#include <QWidget>
#include <functional>

#include "ui_kit/widgets/toggles/app_pill_segment.h"

// A bordered pill of segments; the one whose value equals `value` is tinted. A tap on any
// segment reports its value, also on the selected one.
class AppPillToggle : public QWidget {
public:
    struct Options {
        double height = 30;
        double horizontalPadding = 16;
        double radius = 8;
        double borderWidth = 1.5;
    };
    AppPillToggle(QList<AppPillSegment> segments, QVariant value, std::function<void(const QVariant&)> onChanged,
                  Options options, QWidget* parent = nullptr);

    void setValue(const QVariant& value);
    QVariant value() const { return value_; }
    int selectedIndex() const;
    QRect segmentRect(int index) const;
    // The fill and content colours of a segment as drawn.
    QColor segmentFill(int index) const;
    QColor segmentContent(int index) const;
    // Whether a segment's left and right corners are rounded to 4.
    std::pair<bool, bool> innerCorners(int index) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QFont labelFont() const;
    double segmentWidth(int index) const;
    QPointF textOrigin(int index) const;

    QList<AppPillSegment> segments_;
    QVariant value_;
    std::function<void(const QVariant&)> onChanged_;
    Options options_;
};
