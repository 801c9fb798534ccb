#pragma once

#include <QAbstractButton>
#include <functional>

class HoverFade;

// The wide bar's square icon button: 38 (34 compact) with radius 10 (8), a 1.5 border and
// the glyph at 17 (15); on hover primary-container at 60 % behind a primary glyph and border.
class VantoIconButton : public QAbstractButton {
public:
    VantoIconButton(const QString& icon, std::function<void()> onTap, const QString& tooltip, bool isCompact = false,
                    QWidget* parent = nullptr);
    bool isCompact() const { return compact_; }
    int side() const { return compact_ ? 34 : 38; }
    QString icon() const { return icon_; }
    bool isHovered() const;
    QSize sizeHint() const override { return QSize(side(), side()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // The frame and the colours of the moment; the glyph is drawn by paintContent.
    virtual void paintContent(QPainter& painter, const QColor& iconColor);
    HoverFade* hover_;

private:
    QString icon_;
    bool compact_;
};
