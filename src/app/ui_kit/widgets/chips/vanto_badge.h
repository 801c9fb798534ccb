#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "ui_kit/theme/text_theme.h"
#include "ui_kit/widgets/display/kit_enums.h"

// A toned badge: an optional glyph and a label (upper-cased when asked, at most two lines),
// filled with the palette's background at 0.5 and bordered in its border colour. A compact
// badge shows the glyph alone on a narrow window.
class VantoBadge : public QWidget {
public:
    struct Options {
        QString icon;  // kit icon name
        VantoBadgeSize size = VantoBadgeSize::md;
        bool uppercase = false;
        std::function<void()> onTap;
        QString tooltip;
        bool compact = false;
        std::optional<QColor> iconColor;  // black without it
        TextRole textRole = TextRole::labelSmall;
    };
    struct Palette {
        QColor foreground, background, border;
    };

    VantoBadge(VantoBadgeTone tone, const QString& label, Options options, QWidget* parent = nullptr);
    VantoBadge(VantoBadgeTone tone, const QString& label, QWidget* parent = nullptr)
        : VantoBadge(tone, label, Options{}, parent) {}
    // A badge with its own colours: the info glyph, size md, upper case, a transparent border.
    static VantoBadge* custom(const QColor& iconColor, const QColor& background, const QColor& foreground,
                              const QString& label, TextRole textRole = TextRole::labelSmall, QWidget* parent = nullptr);

    Palette palette() const;
    // The palette's background at half, and the label's ink: the foreground's hue, reading
    // 4.5:1 on that fill over the page.
    QColor fillColor() const;
    QColor textColor() const;
    static Palette tonePalette(const QWidget* context, VantoBadgeTone tone);
    bool iconOnly() const;
    QMarginsF padding() const;
    double glyphSize() const { return options_.size == VantoBadgeSize::sm ? 10 : 20; }
    double gap() const { return options_.size == VantoBadgeSize::sm ? 4 : 5; }
    QString shownLabel() const;
    QColor iconColor() const { return options_.iconColor.value_or(Qt::black); }
    bool isCustom() const { return custom_.has_value(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QFont labelFont() const;
    VantoBadgeTone tone_;
    QString label_;
    Options options_;
    std::optional<Palette> custom_;
};

// A count pill 22 high: filled (highlighted) or muted; a muted count reads at least 4.5:1.
class AppCountBadge : public QWidget {
public:
    struct Colors {
        std::optional<QColor> activeColor, activeBgColor, inactiveColor, inactiveBgColor;
    };
    AppCountBadge(int count, bool highlighted, Colors colors = {}, QWidget* parent = nullptr);
    QColor textColor() const;
    QColor fillColor() const;
    QString text() const { return QString::number(count_); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont countFont() const;
    int count_;
    bool highlighted_;
    Colors colors_;
};

class QPainter;

// The "New" / "جديد" ribbon over the corner of a module card.
class NewRibbon : public QWidget {
public:
    explicit NewRibbon(std::optional<bool> mirrored = {}, QWidget* parent = nullptr);
    bool mirrored() const;
    QString text() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The ribbon with its label, `size` high including the fold, as drawn over a card that paints
    // its own (`context` gives the language and colours); `opacity` dims the whole.
    static void paint(QPainter& painter, const QWidget* context, QSizeF size, bool mirrored, double opacity = 1.0);
    static QSize sizeFor(const QWidget* context);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<bool> mirrored_;
};
