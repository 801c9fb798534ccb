#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "ui_kit/widgets/toggles/segmented_icon_item.h"

// A rounded track of icon segments with tooltips. Only a tap on a segment that is not
// selected reports its value.
class AppSegmentedIconToggle : public QWidget {
public:
    struct Options {
        double radius = 16;
        double padding = 4;
        std::optional<QColor> background{};  // the lowest surface container when absent
    };
    AppSegmentedIconToggle(QList<SegmentedIconItem> items, QVariant value, std::function<void(const QVariant&)> onChanged,
                           Options options, QWidget* parent = nullptr);

    void setValue(const QVariant& value);
    QVariant value() const { return value_; }
    int selectedIndex() const;
    QRect segmentRect(int index) const;
    QColor glyphColor(int index) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QList<SegmentedIconItem> items_;
    QVariant value_;
    std::function<void(const QVariant&)> onChanged_;
    Options options_;
};
