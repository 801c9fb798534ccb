#pragma once

#include <QMarginsF>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui_kit/layout/app_spacing.h"
#include "ui_kit/widgets/display/kit_text.h"

// The base pill: an optional leading glyph (4 apart) and a label, filled and bordered 0.6.
// With a tap action it reacts to clicks; without one it does not.
class AppChip : public QWidget {
public:
    struct Options {
        QString leadingIcon;  // kit icon name
        std::function<void()> onTap;
        ThemeColor background;   // surface
        ThemeColor borderColor;  // outline at 0.2
        ThemeColor foreground;   // on-surface
        std::optional<QMarginsF> padding;  // 8 x 4
        std::optional<double> borderRadius;  // 7
        TextRole textRole = TextRole::labelMedium;
        int weight = 0;
        bool centred = false;
        ThemeColor leadingDot{};  // a dot 6 by 6 before the label, in this colour, when no glyph
    };
    AppChip(const QString& label, Options options, QWidget* parent = nullptr);

    QString label() const { return label_; }
    void setLabel(const QString& label);
    QColor backgroundColor() const;
    QColor borderColor() const;
    QColor foregroundColor() const;
    // The leading dot's colour, when the chip has one.
    std::optional<QColor> leadingDotColor() const;
    QMarginsF padding() const { return options_.padding.value_or(AppSpacing::symmetric(8, 4)); }
    double radius() const { return options_.borderRadius.value_or(7); }
    bool isTappable() const { return bool(options_.onTap); }
    QFont labelFont() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void setOptions(Options options);
    const Options& options() const { return options_; }

private:
    QString label_;
    Options options_;
};

// A read-only status pill in a tone colour: the tone at 12 % behind, 22 % as border.
class AppStatusChip : public AppChip {
public:
    struct Style {
        QString icon;
        std::optional<QColor> background;
        std::optional<QColor> borderColor;
        std::optional<QMarginsF> padding;
    };
    AppStatusChip(const QString& label, const QColor& color, Style style, QWidget* parent = nullptr);
    AppStatusChip(const QString& label, const QColor& color, QWidget* parent = nullptr)
        : AppStatusChip(label, color, Style{}, parent) {}
};

// A selectable filter: the caller toggles `selected` and rebuilds it.
class AppFilterChip : public AppChip {
public:
    struct Colors {
        std::optional<QColor> selectedBackground, background, selectedBorderColor, borderColor, selectedForeground,
            foreground;
    };
    AppFilterChip(const QString& label, bool selected, std::function<void()> onTap, const QString& icon = {},
                  Colors colors = {}, QMarginsF padding = AppSpacing::symmetric(12, 8), QWidget* parent = nullptr);
    bool isSelected() const { return selected_; }
    // A dot 6 by 6 in this colour before the label.
    void setLeadingDot(ThemeColor color);

private:
    bool selected_;
};

// An applied-filter tag with a delete button.
class AppRemovableChip : public AppChip {
public:
    AppRemovableChip(const QString& label, std::function<void()> onRemove, std::optional<QColor> color = {},
                     QWidget* parent = nullptr);
};
