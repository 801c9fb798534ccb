#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// The blinking caret of an empty, active code box: a 2 x 26 bar fading in and out over 600 ms.
class OtpCursor : public QWidget {
public:
    explicit OtpCursor(QColor color, QWidget* parent = nullptr);
    bool isBlinking() const;
    double opacity() const { return opacity_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor color_;
    double opacity_ = 0;
    QVariantAnimation* blink_;
};

// One digit box of the code entry: 64 high, the digit, or the caret when it is the active empty box.
class OtpBox : public QWidget {
public:
    OtpBox(const QString& digit, bool isActive, QColor accentColor, QWidget* parent = nullptr);
    bool showsCaret() const;
    QSize sizeHint() const override { return QSize(56, 64); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString digit_;
    bool active_;
    QColor accent_;
    OtpCursor* cursor_ = nullptr;
};
