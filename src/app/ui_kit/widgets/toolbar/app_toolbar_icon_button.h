#pragma once

#include <QAbstractButton>
#include <functional>
#include <optional>

#include "ui_kit/widgets/display/kit_text.h"

// A 36 x 36 toolbar button showing a kit glyph, with a tooltip and an optional count pill
// over its top right corner. Without a press action it is drawn faded and ignores taps.
class AppToolbarIconButton : public QAbstractButton {
public:
    struct Options {
        ThemeColor color{};  // default on-surface-variant
        double iconSize = 18;
        std::optional<int> badgeCount{};
    };
    AppToolbarIconButton(const QString& icon, const QString& tooltip, std::function<void()> onPressed,
                         Options options, QWidget* parent = nullptr);

    void setOnPressed(std::function<void()> onPressed);
    bool isActive() const { return bool(onPressed_); }
    QColor glyphColor() const;
    std::optional<int> badgeCount() const { return options_.badgeCount; }
    void setBadgeCount(std::optional<int> count);
    // The square of the button inside the widget (the pill may stand beside it).
    QRect buttonRect() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QSize badgeSize() const;
    QFont badgeFont() const;
    QString icon_;
    std::function<void()> onPressed_{};
    Options options_;
    bool hovered_ = false;
};
