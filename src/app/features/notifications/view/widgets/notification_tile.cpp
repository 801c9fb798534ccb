/*
 * Formats a notification's update time and builds the open form of a notification row from nested
 * layouts. The constructor creates the widgets without texts; retranslate(), run through
 * ThemeFollower, then fills in texts, fonts and colours from the notification, the current locale
 * and the colour scheme. The tile never closes or resizes itself: it emits collapseRequested from
 * the collapse button or the action's callback, and sizeChanged when its layout is invalidated,
 * and leaves the rest to whoever listens.
 */
#include "features/notifications/view/widgets/notification_tile.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/constant/display_date.h"
#include "core/helpers/json_read_record.h"
#include "features/notifications/view/widgets/notification_actions.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_glyph.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

namespace notification_tile_text {
namespace {
// Both the date and the time go through this conversion, because the zone can shift the day as
// well: 22:30 UTC is 01:30 on the next day at UTC+3. Unreadable text gives nullopt, which the
// callers turn into an empty string.
std::optional<QDateTime> localOf(const QString& text) {
    const std::optional<QDateTime> at = json_read::record::parseIsoDateTime(text);
    if (!at) return std::nullopt;
    return at->toLocalTime();
}
}  // namespace
// Arabic puts the day before the month; every other language code gets the month first.
QString dateOf(const QString& updatedAt, const QString& language) {
    const auto at = localOf(updatedAt);
    const bool arabic = language == u"ar";
    return at ? display_date::format(at->date(), arabic ? QStringLiteral("d MMM") : QStringLiteral("MMM d"), arabic) : QString();
}
QString timeOf(const QString& updatedAt, const QString& language) {
    const auto at = localOf(updatedAt);
    return at ? display_date::clock(at->time(), language == u"ar") : QString();
}
}  // namespace notification_tile_text

// The notification must not be null, since the body reads it unchecked. The parameters have been
// moved from by then, so the body uses the fields instead.
NotificationTile::NotificationTile(NotificationRef notification, NotificationScreenDeps deps, QWidget* parent)
    : QWidget(parent), notification_(std::move(notification)), deps_(std::move(deps)) {
    setObjectName(QStringLiteral("notificationTile-") + notification_->notificationId);
    setAttribute(Qt::WA_StyledBackground, false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(6);
    title_ = new KitText(QString(), TextRole::labelLarge, this);
    title_->setMaxLines(0);
    title_->setWeight(600);
    column->addWidget(title_);
    auto* meta = new QHBoxLayout;
    meta->setSpacing(8);
    date_ = new KitText(QString(), TextRole::bodySmall, this);
    date_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    auto* divider = new QWidget(this);
    divider->setObjectName(QStringLiteral("tileDivider"));
    // The divider, like the chip, gets its colours later in retranslate(), which finds it by this
    // object name.
    divider->setFixedSize(1, 14);
    chip_ = new QLabel(this);
    chip_->setObjectName(QStringLiteral("priorityChip"));
    meta->addWidget(date_);
    meta->addWidget(divider);
    meta->addWidget(chip_);
    meta->addStretch(1);
    column->addLayout(meta);

    card_ = new QWidget(this);
    card_->setObjectName(QStringLiteral("notificationContent"));
    card_->setAttribute(Qt::WA_StyledBackground, true);
    auto* inner = new QVBoxLayout(card_);
    inner->setContentsMargins(12, 8, 12, 10);
    inner->setSpacing(6);
    auto* top = new QHBoxLayout;
    // The glyph is chosen once from the notification, while its colour is a function of the widget
    // and so isn't tied to one scheme.
    glyph_ = new KitGlyph(leadingGlyph(*notification_), 20, [](const QWidget* w) { return ctx::colorScheme(w).primary; }, card_);
    collapse_ = new QToolButton(card_);
    collapse_->setObjectName(QStringLiteral("collapseCard"));
    collapse_->setCursor(Qt::PointingHandCursor);
    // The closed card's expand button turned up: a 24 box with a ring inset by 1.
    collapse_->setFixedSize(24, 24);
    collapse_->setIconSize(QSize(14, 14));
    connect(collapse_, &QToolButton::clicked, this, &NotificationTile::collapseRequested);
    top->addWidget(glyph_);
    top->addStretch(1);
    top->addWidget(collapse_);
    inner->addLayout(top);
    message_ = new KitText(QString(), TextRole::bodySmall, card_);
    message_->setMaxLines(0);
    inner->addWidget(message_);
    // The action keeps this callback and may call it after the tile is gone, so it holds a
    // QPointer, which turns null on destruction, instead of a bare this.
    QPointer<NotificationTile> self(this);
    action_ = showDynamicNotification(card_, notification_, deps_, [self] {
        if (self) Q_EMIT self->collapseRequested();
    });
    inner->addWidget(action_);
    column->addWidget(card_);
    // Comes last because retranslate() touches the widgets created above, and this callback is its
    // only caller.
    ThemeFollower::install(this, [this] { retranslate(); });
}

void NotificationTile::retranslate() {
    const ColorScheme& s = ctx::colorScheme(this);
    const QString lang = ctx::locale(this);
    title_->setText(notification_->title.of(lang));
    const QString date = notification_tile_text::dateOf(notification_->metadata.updatedAt, lang);
    const QString time = notification_tile_text::timeOf(notification_->metadata.updatedAt, lang);
    // Date and time are parsed from the same text, so testing the date covers both. Each part is
    // isolated so that mixed-direction text can't reorder the two around the dot.
    date_->setText(date.isEmpty() ? QString() : bidi::isolated(date) + QStringLiteral(" · ") + bidi::isolated(time));
    const QColor urgency = notification_->metadata.urgencyColor();
    chip_->setText(notification_->metadata.localizedStatus(ctx::isAr(this)));
    chip_->setFont(ctx::font(this, TextRole::labelSmall, 600));
    // The fill is translucent, so the label colour is worked out against what is really seen
    // behind it: the urgency colour at 10% over the surface, with 3.5 as the contrast asked for.
    chip_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2,%3,%4,0.10); border: 1px solid rgba(%2,%3,%4,0.40);"
                                        " border-radius: 8px; padding: 1px 8px; }")
                             .arg(WcagContrast::readableOn(urgency, blendOver(withAlpha(urgency, 0.10), s.surface), 3.5).name())
                             .arg(urgency.red())
                             .arg(urgency.green())
                             .arg(urgency.blue()));
    // The divider has no field; this name must match the one set in the constructor, as the result
    // is used directly.
    findChild<QWidget*>(QStringLiteral("tileDivider"))->setStyleSheet(QStringLiteral("background: %1;").arg(s.outlineVariant.name()));
    card_->setStyleSheet(QStringLiteral("QWidget#notificationContent { border: 1px solid rgba(%1,%2,%3,0.25); border-radius: 12px; }")
                             .arg(s.surfaceTint.red())
                             .arg(s.surfaceTint.green())
                             .arg(s.surfaceTint.blue()));
    // The sizes add up to the fixed 24 box: 20 of content, 1 of border and 1 of margin on each
    // side. Without the margin the ring is 22 wide, so a radius of 11 makes it a circle.
    collapse_->setStyleSheet(QStringLiteral("QToolButton#collapseCard { border: 1px solid %1; border-radius: 11px; margin: 1px;"
                                            " min-width: 20px; max-width: 20px; min-height: 20px; max-height: 20px;"
                                            " padding: 0; background: transparent; }")
                                 .arg(s.outline.name()));
    collapse_->setIcon(QIcon(KitIcons::pixmap(this, QStringLiteral("chevron-up"), 14, s.outline, devicePixelRatioF())));
    collapse_->setToolTip(ctx::tr2(this, QStringLiteral("Collapse"), QStringLiteral("طي")));
    message_->setText(notification_->message.of(lang));
}

// The base class handles the event first. Qt posts LayoutRequest when a child's size hint changes,
// for instance after new text, and the row's height has to follow.
bool NotificationTile::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest) Q_EMIT sizeChanged();
    return handled;
}

// Fills the whole rectangle so that nothing painted beneath the tile shows through, then draws the
// hairline half a pixel above the bottom edge, where the closed row has its own.
void NotificationTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ctx::colorScheme(this).surface);
    p.setPen(QPen(ctx::colorScheme(this).outlineVariant, 0.5));
    p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}
