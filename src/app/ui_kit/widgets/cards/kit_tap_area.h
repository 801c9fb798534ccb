#pragma once

#include <QWidget>
#include <functional>

// A plain container that runs an action when clicked anywhere on it (children that handle the
// click themselves keep it).
class KitTapArea : public QWidget {
public:
    explicit KitTapArea(std::function<void()> onTap, QWidget* parent = nullptr);
    void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onTap_;
};
