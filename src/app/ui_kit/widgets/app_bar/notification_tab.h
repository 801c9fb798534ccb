#pragma once

#include <QAbstractButton>

// The wide bar's bell: a 38 square (34 in windows narrower than 920) on the surface colour
// with a 1.5 outline-variant border and the bell glyph; with `showBadge` a red count badge
// on its top end corner. A tap opens the notification list and asks for the inbox's next page.
class NotificationTab : public QAbstractButton {
public:
    NotificationTab(const QString& countText, bool showBadge, QWidget* parent = nullptr);

    QString countText() const { return countText_; }
    bool showsBadge() const { return showBadge_; }
    bool isCompact() const;
    int side() const { return isCompact() ? 34 : 38; }
    // The badge's inner spacing: 4 up to a count of 90, 2 above (a count that is not a number is 0).
    double badgePadding() const;
    static double badgePaddingFor(const QString& countText);
    // The button's square and the badge's circle inside the widget.
    QRect buttonRect() const;
    QRectF badgeRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont badgeFont() const;
    QString countText_;
    bool showBadge_;
};
