#pragma once

#include <QAbstractButton>
#include <functional>

class HoverFade;

// The wide footer's 32 x 32 square button (radius 8, glyph 16): filled with the primary colour
// when active, otherwise the surface with a 0.8 outline-variant border; hover tints it.
class FooterBtn : public QAbstractButton {
public:
    FooterBtn(const QString& icon, bool active, const QString& tooltip, std::function<void()> onTap, QWidget* parent = nullptr);
    bool isActive() const { return active_; }
    // The kit glyph it draws.
    QString glyph() const { return icon_; }
    void setGlyph(const QString& icon) {
        icon_ = icon;
        update();
    }
    QColor borderColor() const;
    QSize sizeHint() const override { return QSize(32, 32); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString icon_;
    bool active_;
    HoverFade* hover_;
};
