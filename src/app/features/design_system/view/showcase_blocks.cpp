/*
 * Builds the shared pieces of the showcase: layouts without margins, themed texts, painted boxes
 * and the scrolling body of a tab. Most helpers return a new widget that the caller places in a
 * layout, which then gives it a parent. Colours travel as functions of a widget and are resolved
 * against the theme above that widget when it is styled or painted. ShowcaseBody combines these
 * pieces and sets its side padding again at each resize.
 */
#include "features/design_system/view/showcase_blocks.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "ui_kit/layout/flow_layout.h"
#include "ui_kit/layout/constrained_width.h"
#include "ui_kit/layout/device_class.h"
#include "ui_kit/layout/horizontal_spacing.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/cards/app_divider.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/holder_layout.h"

namespace showcase {

QVBoxLayout* columnOn(QWidget* owner, int spacing) {
    // Passing the owner installs the layout on it. Qt refuses a second layout on the same widget,
    // so use this once per owner.
    auto* l = new QVBoxLayout(owner);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    return l;
}

QHBoxLayout* rowOn(QWidget* owner, int spacing) {
    auto* l = new QHBoxLayout(owner);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    return l;
}

QWidget* wrap(const QList<QWidget*>& items, int spacing, int runSpacing, QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* flow = new FlowLayout(w, spacing, runSpacing);
    for (QWidget* item : items) flow->addWidget(item);
    return w;
}

KitText* text(const QString& value, TextRole role, int weight, ThemeColor color, QWidget* parent) {
    auto* t = new KitText(value, role, parent);
    // Weight 0 and an empty colour function both mean "leave the role's default".
    if (weight) t->setWeight(weight);
    if (color) t->setColor(std::move(color));
    // Callers that need a limit set it afterwards, as the page title does with 1.
    t->setMaxLines(0);
    return t;
}

KitText* caption(const QString& value, QWidget* parent) {
    return text(value, TextRole::labelLarge, 600, [](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; },
                parent);
}

namespace {
// A label that resolves its font and colour from the theme above it. It does so when built, when
// moved to another parent, at each show and at each theme change.
class MonoLabel : public QLabel {
public:
    MonoLabel(const QString& value, TextRole role, int weight, ThemeColor color, QWidget* parent)
        : QLabel(value, parent), role_(role), weight_(weight), color_(std::move(color)) {
        // One line: a wrapped label would align Latin text by its own direction, not the layout's.
        restyle();
    }

protected:
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        // Only a parent change restyles: restyle sets the font and palette, which send change
        // events back here, and reacting to those would loop.
        if (event->type() == QEvent::ParentChange) restyle();
    }
    void showEvent(QShowEvent* event) override {
        restyle();
        // The holder is sought on show because the label may have no parents earlier. The flag
        // keeps later shows from adding more connections.
        if (KitThemeHolder* holder = KitThemeHolder::maybeOf(this); holder && !connected_) {
            connected_ = true;
            connect(holder, &KitThemeHolder::changed, this, [this] { restyle(); });
        }
        QLabel::showEvent(event);
    }

private:
    void restyle() {
        QFont f = ctx::font(this, role_, weight_);
        f.setFamily(QStringLiteral("monospace"));
        // The hint lets Qt choose another fixed-width font where no family has this name.
        f.setStyleHint(QFont::Monospace);
        setFont(f);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, color_ ? color_(this) : ctx::colorScheme(this).onSurface);
        setPalette(p);
    }

    TextRole role_;
    int weight_;
    ThemeColor color_;
    bool connected_ = false;
};
}  // namespace

QLabel* monoText(const QString& value, TextRole role, int weight, ThemeColor color, QWidget* parent) {
    return new MonoLabel(value, role, weight, std::move(color), parent);
}

KitGlyph* forwardChevron(double size, ThemeColor color) {
    auto* chevron = new KitGlyph(QStringLiteral("chevron-right"), size, std::move(color));
    chevron->setMirroredInRtl(true);
    return chevron;
}

QWidget* gap(int height) {
    auto* w = new QWidget;
    w->setFixedHeight(height);
    return w;
}

// Keeps colour functions, not colours; each paint calls them again, so a repaint uses the theme of
// that moment.
ColorBox::ColorBox(ThemeColor fill, double radius, QWidget* parent) : QWidget(parent), fill_(std::move(fill)), radius_(radius) {}

void ColorBox::setBorder(ThemeColor border, double width) {
    border_ = std::move(border);
    borderWidth_ = width;
    update();
}

void ColorBox::setFill(ThemeColor fill) {
    fill_ = std::move(fill);
    update();
}

// Without a fill function the result is an invalid QColor.
QColor ColorBox::fillColor() const { return fill_ ? fill_(this) : QColor(); }

void ColorBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline, so half of it would fall outside the widget. A border of
    // 2 insets the shape by 1, and its outer edge meets the widget's edge.
    const double inset = border_ ? borderWidth_ / 2 : 0;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    p.setBrush(fill_ ? QBrush(fill_(this)) : Qt::NoBrush);
    p.setPen(border_ ? QPen(border_(this), borderWidth_) : Qt::NoPen);
    p.drawRoundedRect(r, radius_, radius_);
}

namespace {
// The flat content card: a 16-radius border in outline-variant at 60 %, clipped to its shape.
class ContentCard : public QWidget {
public:
    explicit ContentCard(QWidget* child, QWidget* parent = nullptr) : QWidget(parent) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(16, 16, 16, 16);
        l->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor border = ctx::colorScheme(this).outlineVariant;
        border.setAlphaF(0.6);
        p.setPen(QPen(border, 1));
        p.setBrush(ctx::colorScheme(this).surfaceContainerLow);
        // Half of the 1 wide pen, so the whole line stays inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }
};
}  // namespace

// Nests, from the outside in: scroll area, inner_ with the side padding, the 1280 cap, then
// column_. The padding lies outside the cap, so on a wide window the column can still use the full
// 1280.
ShowcaseBody::ShowcaseBody(const QString& title, const QString& description, QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child) {
    auto* outer = columnOn(this);
    column_ = new QWidget;
    QVBoxLayout* c = columnOn(column_);
    auto* heading = text(title, TextRole::headlineSmall, 700);
    c->addWidget(heading);
    c->addWidget(gap(4));
    c->addWidget(text(description, TextRole::bodyMedium, 0, [](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; }));
    c->addWidget(gap(20));
    c->addWidget(new ContentCard(child));
    c->addWidget(gap(32));
    // Takes up spare height, so short content stays at the top.
    c->addStretch();
    auto* capped = new ConstrainedWidth(column_, 1280);
    inner_ = new QWidget;
    auto* padded = columnOn(inner_);
    padded->addWidget(capped);
    scroll_ = seeThroughScrollArea(inner_, this);
    outer->addWidget(scroll_);
    // Must come after inner_ has its layout, whose margins it sets.
    applyPadding();
}

void ShowcaseBody::applyPadding() {
    const QMarginsF m = HorizontalSpacing::forDevice(deviceClassWith(this), 20);
    inner_->layout()->setContentsMargins(m.toMargins());
}

// A new size can mean another device class, so the padding is worked out again.
void ShowcaseBody::resizeEvent(QResizeEvent* event) {
    applyPadding();
    QWidget::resizeEvent(event);
}

QWidget* classHeader(const QString& name, const QString& description, QWidget* parent) {
    auto* w = new QWidget(parent);
    QVBoxLayout* l = columnOn(w);
    l->setContentsMargins(0, 0, 0, 8);
    l->addWidget(monoText(name, TextRole::titleSmall, 800));
    l->addWidget(gap(2));
    l->addWidget(text(description, TextRole::bodySmall, 0, [](const QWidget* x) { return ctx::colorScheme(x).onSurfaceVariant; }));
    return w;
}

QWidget* classDivider(QWidget* parent) {
    auto* w = new QWidget(parent);
    QVBoxLayout* l = columnOn(w);
    l->setContentsMargins(0, 20, 0, 20);
    l->addWidget(AppDivider::standard());
    return w;
}

// Rows follow the list's order, and an empty list gives an empty widget. The stretch factors
// divide what the spacing leaves: in a 512 wide row, 12 go to the gap, about 200 to the key and
// 300 to the value.
QWidget* keyValueCard(const QList<QPair<QString, QString>>& entries, QWidget* parent) {
    auto* w = new QWidget(parent);
    QVBoxLayout* l = columnOn(w, 8);
    for (const auto& [key, value] : entries) {
        auto* row = new QWidget;
        QHBoxLayout* r = rowOn(row, 12);
        r->addWidget(text(key, TextRole::labelLarge, 0, [](const QWidget* x) { return ctx::colorScheme(x).onSurfaceVariant; }), 2);
        auto* v = text(value, TextRole::bodyMedium);
        r->addWidget(v, 3);
        // Lets a row be found by its key; equal keys give rows with equal names.
        row->setObjectName(key);
        l->addWidget(row);
    }
    return w;
}

QWidget* skeletonDemo(const QString& label, QWidget* child, QWidget* parent) {
    auto* w = new QWidget(parent);
    QVBoxLayout* l = columnOn(w);
    l->addWidget(caption(label));
    l->addWidget(gap(8));
    l->addWidget(child);
    return w;
}

}  // namespace showcase
