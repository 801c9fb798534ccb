#pragma once

#include <QAbstractButton>
#include <functional>

// The compact bar's round back button: a 37 circle (white at 70 %, or the high surface
// container in the dark theme) with a chevron pointing back in the reading direction.
// Without an action it pops the route it stands in.
class CircleBackButton : public QAbstractButton {
public:
    explicit CircleBackButton(std::function<void()> onTap = {}, QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(37, 37); }
    QString chevron() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void retranslate();
};
