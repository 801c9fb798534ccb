#pragma once

#include <QMarginsF>
#include <QWidget>
#include <functional>

// A card that can be selected: the brand accent border and tint when selected. The content
// stays in place when the border thickens.
class AppSelectableCard : public QWidget {
public:
    AppSelectableCard(QWidget* child, bool selected, std::function<void()> onTap, QMarginsF padding = {},
                      Qt::Alignment alignment = Qt::AlignCenter, QWidget* parent = nullptr);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    double borderWidth() const { return selected_ ? 1.5 : 1.0; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyPadding();
    bool selected_;
    std::function<void()> onTap_;
    QMarginsF padding_;
};

// A choice card with a round icon badge, a title and a subtitle, stacked or in a row.
class AppIconChoiceCard : public AppSelectableCard {
public:
    AppIconChoiceCard(const QString& icon, const QString& title, const QString& subtitle, bool selected,
                      std::function<void()> onTap, bool horizontal = false, QWidget* parent = nullptr);
};
