#pragma once

#include <QAbstractButton>
#include <functional>
#include <optional>

#include "ui_kit/widgets/buttons/app_button_styles.h"

class AppButtonSpinner;

// The kit's action button. With a style it is in styled mode (disabled while `enabled` is
// false); without one it is a pill, filled or outlined, disabled only by having no press
// action. A press while it is loading or disabled does nothing, so a screen cannot submit twice,
// unless `pressWhileLoading` says the action itself guards against a second run.
class AppActionButton : public QAbstractButton {
public:
    struct Options {
        QString icon;  // kit icon name; "chevron-end" and "chevrons-end" follow the direction
        bool filled = true;
        std::optional<ButtonStyleFn> style;
        bool isLoading = false;
        bool enabled = true;
        std::optional<QColor> iconColor;
        bool pressWhileLoading = false;
    };
    AppActionButton(const QString& label, std::function<void()> onPressed, Options options, QWidget* parent = nullptr);
    AppActionButton(const QString& label, std::function<void()> onPressed, QWidget* parent = nullptr)
        : AppActionButton(label, std::move(onPressed), Options{}, parent) {}

    void setLabel(const QString& label);
    void setLoading(bool loading);
    bool isLoading() const { return options_.isLoading; }
    void setActionEnabled(bool enabled);
    void setOnPressed(std::function<void()> onPressed);
    bool isStyledMode() const { return options_.style.has_value(); }
    // Whether a press runs the action now.
    bool acceptsPress() const;
    // The icon drawn, for the current direction; empty without one.
    QString shownIcon() const;
    ButtonStyle currentStyle() const;
    QFont textFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void refresh();
    double iconSize() const { return isStyledMode() ? 18 : 16; }
    // No gap beside an icon without a label, which stands centred.
    double iconGap() const { return text().isEmpty() ? 0 : isStyledMode() ? 8 : 6; }

    std::function<void()> onPressed_;
    Options options_;
    AppButtonSpinner* spinner_;
    bool hovered_ = false;
};
