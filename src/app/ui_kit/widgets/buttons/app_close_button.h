#pragma once

#include <QAbstractButton>
#include <QSize>

// The kit's close control: the "x" mark in the look of where it stands, named "Close" in the
// current language for tools and screen readers.
class AppCloseButton : public QAbstractButton {
public:
    enum class Look {
        outlined,    // a rounded square with the outline-variant border, over a surface
        circle,      // a 24 x 24 bordered circle centred in its tap target
        overCamera,  // a round dark veil with a white mark, over a camera picture
    };

    AppCloseButton(Look look, QSize size, QWidget* parent = nullptr);
    Look look() const { return look_; }
    // The colour the mark is drawn in, for the current theme.
    QColor markColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void retranslate();
    Look look_;
};
