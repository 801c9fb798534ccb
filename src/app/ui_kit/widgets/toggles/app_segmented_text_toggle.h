#pragma once

#include <QWidget>
#include <functional>

#include "ui_kit/widgets/toggles/segmented_text_item.h"

class AppCountBadge;
class KitText;

// A soft rounded track of text segments with optional count pills. Only a tap on a segment
// that is not selected reports its value.
class AppSegmentedTextToggle : public QWidget {
public:
    AppSegmentedTextToggle(QList<SegmentedTextItem> items, QString value, std::function<void(const QString&)> onChanged,
                           QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString value() const { return value_; }
    QWidget* segment(int index) const { return segments_.value(index); }
    AppCountBadge* badge(int index) const;
    QColor labelColor(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    QList<SegmentedTextItem> items_;
    QString value_;
    std::function<void(const QString&)> onChanged_;
    QList<QWidget*> segments_;
    QList<KitText*> labels_;
    QList<AppCountBadge*> badges_;  // null for an item without a count
};
