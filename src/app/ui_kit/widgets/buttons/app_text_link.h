#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "ui_kit/widgets/display/kit_enums.h"

// A tappable text: an optional leading glyph, a 4 gap and the label, in primary unless a
// colour is given. Without a tap action it draws the same and does nothing.
class AppTextLink : public QWidget {
public:
    struct Options {
        std::optional<QColor> color;
        QString icon;  // kit icon name
        AppTextLinkSize size = AppTextLinkSize::small;
        AppTextLinkWeight weight = AppTextLinkWeight::tight;
    };
    AppTextLink(const QString& label, std::function<void()> onTap, Options options, QWidget* parent = nullptr);
    AppTextLink(const QString& label, std::function<void()> onTap = {}, QWidget* parent = nullptr)
        : AppTextLink(label, std::move(onTap), Options{}, parent) {}

    QString label() const { return label_; }
    void setLabel(const QString& label);
    QColor color() const;
    double glyphSize() const;
    QFont labelFont() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString label_;
    std::function<void()> onTap_;
    Options options_;
};
