#pragma once

#include <QLabel>
#include <QList>
#include <QPair>
#include <QScrollArea>
#include <QWidget>
#include <functional>

#include "ui_kit/theme/text_theme.h"
#include "ui_kit/widgets/display/kit_glyph.h"
#include "ui_kit/widgets/display/kit_text.h"

class QVBoxLayout;
class QHBoxLayout;
class FlowLayout;

// The building blocks the showcase pages share.
namespace showcase {

// A column layout without margins on `owner`.
QVBoxLayout* columnOn(QWidget* owner, int spacing = 0);
// A row layout without margins on `owner`.
QHBoxLayout* rowOn(QWidget* owner, int spacing = 0);
// A widget holding `items` in a wrapping flow.
QWidget* wrap(const QList<QWidget*>& items, int spacing, int runSpacing, QWidget* parent = nullptr);
// A text in a role, with an optional weight and colour.
KitText* text(const QString& value, TextRole role, int weight = 0, ThemeColor color = {}, QWidget* parent = nullptr);
// The large label, weight 600, on-surface-variant text that introduces an example.
KitText* caption(const QString& value, QWidget* parent = nullptr);
// A monospace text in a role; its colour follows the theme.
QLabel* monoText(const QString& value, TextRole role, int weight = 0, ThemeColor color = {}, QWidget* parent = nullptr);
// A fixed gap in a column.
QWidget* gap(int height);

// An icon-set glyph drawn in a colour read from the theme.
using GlyphIcon = KitGlyph;
// A row's trailing chevron, pointing to the end side in either direction.
KitGlyph* forwardChevron(double size, ThemeColor color);

// A box filling itself with a colour from the theme, with rounded corners and an optional border.
class ColorBox : public QWidget {
public:
    ColorBox(ThemeColor fill, double radius, QWidget* parent = nullptr);
    void setBorder(ThemeColor border, double width = 1);
    void setFill(ThemeColor fill);
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemeColor fill_;
    ThemeColor border_;
    double borderWidth_ = 0;
    double radius_;
};

// One tab's body: title, description and the content in an outlined card, in a scrolling
// list capped at 1280 and centred, padded by the device class's side padding.
class ShowcaseBody : public QWidget {
public:
    ShowcaseBody(const QString& title, const QString& description, QWidget* child, QWidget* parent = nullptr);
    // The column that holds title, description and card (under the width cap).
    QWidget* column() const { return column_; }
    QWidget* content() const { return child_; }
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyPadding();

    QScrollArea* scroll_;
    QWidget* column_;
    QWidget* child_;
    QWidget* inner_;
};

// A class name in bold monospace over a one-line description.
QWidget* classHeader(const QString& name, const QString& description, QWidget* parent = nullptr);
// The standard divider with 20 above and below.
QWidget* classDivider(QWidget* parent = nullptr);
// Key and value rows (2 : 3), in the given order.
QWidget* keyValueCard(const QList<QPair<QString, QString>>& entries, QWidget* parent = nullptr);
// A labelled skeleton example.
QWidget* skeletonDemo(const QString& label, QWidget* child, QWidget* parent = nullptr);

}  // namespace showcase
