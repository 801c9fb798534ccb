#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>

// A row or column of placeholders: `count` boxes of `extent` along the axis and the full size
// across it, `gap` apart, each drawn by the painter from its index. The drawing is kept in a
// picture of the widget's size, direction and theme: the placeholders stand under the reload
// overlay, whose every animated frame repainted them beneath it.
class LoadingCards : public QWidget {
public:
    using Painter = std::function<void(QPainter&, const QRectF&, int index, const QWidget* themed)>;
    LoadingCards(int count, Qt::Orientation axis, double extent, double gap, Painter painter, QWidget* parent = nullptr);
    int count() const { return count_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCards(QPainter& p) const;

    int count_;
    Qt::Orientation axis_;
    double extent_;
    double gap_;
    Painter painter_;
    QPixmap drawn_;
    QString drawnFor_;  // the size, direction and theme `drawn_` was made for
};

// The catalog's loading placeholders.
struct PosCatalogLoadingViews {
    // Three rows of `columns` wide cards.
    static QWidget* wideItems(int columns, QWidget* parent = nullptr);
    static QWidget* narrowItems(QWidget* parent = nullptr);
    static QWidget* categoryStrip(bool compact, QWidget* parent = nullptr);
};
