/*
 * Draws a tappable card whose border and fill follow selected_, and builds an icon, title and
 * subtitle content for its choice variant. A tap only calls the callback; the card does not select
 * itself, so the owner answers with setSelected(), which refreshes the margins and repaints.
 * AppIconChoiceCard adds no behaviour: it makes its content first and passes it to the base
 * constructor.
 */
#include "ui_kit/widgets/cards/app_selectable_card.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ui_kit/layout/app_spacing.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_icon_badge.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/display/kit_text.h"

namespace {
const QColor kAccent(0x2A, 0x82, 0xD5);

AppIconBadge* iconBadge(const QString& icon, int diameter, bool selected) {
    AppIconBadge::Options options;
    options.icon = icon;
    options.side = diameter;
    // Leaves 45% of the diameter between the two insets: for 48 each inset is 13.2, which leaves
    // 21.6.
    options.inset = diameter * (1 - 0.45) / 2;
    options.fill = [](const QWidget*) { return withAlpha(kAccent, 0.12); };
    options.ink = [selected](const QWidget* w) { return selected ? kAccent : ctx::colorScheme(w).onSurfaceVariant; };
    return new AppIconBadge(std::move(options));
}
}  // namespace

namespace {
// Returns a widget without a parent; the card's layout adopts it. The row form limits the subtitle
// to 2 lines, the stacked form centres both texts and allows each 4.
QWidget* choiceContent(const QString& icon, const QString& title, const QString& subtitle, bool selected,
                       bool horizontal) {
    auto* content = new QWidget;
    auto* titleText = new KitText(title, TextRole::labelLarge);
    titleText->setObjectName(QStringLiteral("choiceTitle"));
    titleText->setColor([selected](const QWidget* w) { return selected ? kAccent : ctx::colorScheme(w).onSurface; });
    auto* subtitleText = new KitText(subtitle, TextRole::bodySmall);
    subtitleText->setObjectName(QStringLiteral("choiceSubtitle"));
    subtitleText->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    if (horizontal) {
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(iconBadge(icon, 48, selected));
        row->addSpacing(16);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        subtitleText->setMaxLines(2);
        texts->addWidget(titleText);
        texts->addWidget(subtitleText);
        // The texts take all the width that the badge and the gap leave.
        row->addLayout(texts, 1);
    } else {
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(iconBadge(icon, 55, selected), 0, Qt::AlignHCenter);
        column->addSpacing(12);
        titleText->setMaxLines(4);
        subtitleText->setMaxLines(4);
        titleText->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        subtitleText->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        column->addWidget(titleText);
        column->addSpacing(12);
        column->addWidget(subtitleText);
    }
    return content;
}
}  // namespace

AppSelectableCard::AppSelectableCard(QWidget* child, bool selected, std::function<void()> onTap, QMarginsF padding,
                                     Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), selected_(selected), onTap_(std::move(onTap)), padding_(padding) {
    setObjectName(QStringLiteral("appSelectableCard"));
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    if (child) layout->addWidget(child, 0, alignment);
    // Must come after the layout is created, since applyPadding() reaches it through layout().
    applyPadding();
}

// Keeps the sum of border and filler at 1.5 in both states: 0.5 + 1 unselected, 0 + 1.5 selected.
// The content therefore does not move on selection. With a padding of 16 each margin is 17.5,
// which toMargins() rounds to 18 either way.
void AppSelectableCard::applyPadding() {
    const double extra = 1.5 - borderWidth();
    const double b = borderWidth();
    layout()->setContentsMargins(QMarginsF(padding_.left() + extra + b, padding_.top() + extra + b,
                                           padding_.right() + extra + b, padding_.bottom() + extra + b)
                                     .toMargins());
}

void AppSelectableCard::setSelected(bool selected) {
    selected_ = selected;
    applyPadding();
    update();
}

void AppSelectableCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    const double b = borderWidth();
    p.setPen(QPen(selected_ ? kAccent : s.outlineVariant, b));
    p.setBrush(selected_ ? withAlpha(kAccent, 0.06) : s.surface);
    // A pen is centred on its path, so the rect is pulled in by half the border, 0.75 when
    // selected, to keep the whole stroke inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(b / 2, b / 2, -b / 2, -b / 2), 12, 12);
}

void AppSelectableCard::mouseReleaseEvent(QMouseEvent* event) {
    // The release must happen inside the card, so pressing and then dragging off cancels the tap.
    // An empty callback is allowed. The base handler runs after the callback, so the card must
    // still exist when the callback returns.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    QWidget::mouseReleaseEvent(event);
}

AppIconChoiceCard::AppIconChoiceCard(const QString& icon, const QString& title, const QString& subtitle, bool selected,
                                     std::function<void()> onTap, bool horizontal, QWidget* parent)
    : AppSelectableCard(choiceContent(icon, title, subtitle, selected, horizontal), selected, std::move(onTap),
                        AppSpacing::all(16), horizontal ? (Qt::AlignLeading | Qt::AlignVCenter) : Qt::AlignCenter,
                        parent) {
    // Runs after the base constructor and so replaces the name set there.
    setObjectName(QStringLiteral("appIconChoiceCard"));
    // Clears the alignment passed above, because an aligned item keeps to its size hint while an
    // unaligned one fills the cell. The row can then spread over the card's full width and give
    // its texts room.
    if (horizontal) layout()->itemAt(0)->setAlignment(Qt::Alignment());
}
