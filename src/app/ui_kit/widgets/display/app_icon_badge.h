#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

// A glyph on a round or rounded-square tile: the tile in `fill` with an optional border, the
// glyph in `ink`. With a core, a solid disc inside the tile holds the glyph (a ringed badge).
// The whole scales about its centre, and the glyph can fade; colours are read at every paint.
// Without a glyph it is a plain tile that children may stand on.
class AppIconBadge : public QWidget {
public:
    using ColorFn = std::function<QColor(const QWidget*)>;
    struct Options {
        QString icon;
        int side = 26;
        double radius = -1;  // below 0: a circle
        ColorFn fill;
        ColorFn ink;
        double inset = 5;  // the glyph's box from the badge's edge, or from the core's
        double strokeWidth = 1.5;
        double margin = 0;  // the tile's edge from the badge's
        ColorFn border;
        double borderWidth = 1;
        ColorFn core;
        double coreInset = 0;  // the core's edge from the tile's
    };

    explicit AppIconBadge(Options options, QWidget* parent = nullptr);
    // The glyph in `color` on a tint of it at `alpha`.
    static AppIconBadge* tinted(const QString& icon, int side, ColorFn color, double alpha, double inset,
                                QWidget* parent = nullptr);

    const Options& options() const { return options_; }
    QColor fillColor() const;
    QColor inkColor() const;
    void setScale(double scale);
    double scale() const { return scale_; }
    void setGlyphOpacity(double opacity);
    double glyphOpacity() const { return glyphOpacity_; }
    QSize sizeHint() const override { return size(); }
    QSize minimumSizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Options options_;
    double scale_ = 1;
    double glyphOpacity_ = 1;
};
