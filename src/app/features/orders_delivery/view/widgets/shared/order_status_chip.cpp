/*
 * Paints three small pieces of an order card: a status chip, a count-down pill and a
 * source-to-destination line. Their texts are child labels, while the backgrounds, dots and icon
 * are painted by hand in a start margin kept free for them, so margins and paint positions must
 * change together. The pill stores no time: each refresh and paint asks for a fresh reading from
 * the ticker's clock, and its show and hide events join it to the ticker and take it off.
 */
#include "features/orders_delivery/view/widgets/shared/order_status_chip.h"

#include <QHBoxLayout>
#include <QPainter>

#include "features/orders_delivery/domain/entities/delivery_order.h"
#include "features/orders_delivery/view/widgets/shared/delivery_text.h"
#include "features/orders_delivery/view/widgets/shared/delivery_ticker.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

namespace delivery {

namespace {
// In a dark theme the style's own background is replaced by a thin layer of the status colour,
// which lets the surface show through.
QColor tintFor(const OrderStatusStyle& style, const QWidget* w) {
    return ctx::isDark(w) ? withAlpha(style.color, 0.18) : style.background;
}
}  // namespace

OrderStatusChip::OrderStatusChip(std::optional<QString> status, std::optional<QString> localizedStatus, bool dense,
                                 QWidget* parent)
    : QWidget(parent), status_(std::move(status)), localized_(std::move(localizedStatus)) {
    setObjectName(QStringLiteral("orderStatusChip"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    dense_ = dense;
    label_ = new KitText({}, dense ? TextRole::labelSmall : TextRole::labelMedium);
    label_->setObjectName(QStringLiteral("orderStatusLabel"));
    label_->setWeight(600);
    label_->setColor([this](const QWidget* w) {
        // The tint can be translucent, so the text colour is chosen against the tint blended over
        // the surface, which is what the eye sees behind it.
        return WcagContrast::readableOn(style().color, blendOver(tintFor(style(), w), ctx::colorScheme(w).surface), 3.5);
    });
    row->addWidget(label_);
    ThemeFollower::install(this, [this] { retranslate(); });
}

QString OrderStatusChip::label() const { return style().label; }

void OrderStatusChip::setStatus(std::optional<QString> status, std::optional<QString> localizedStatus) {
    if (status == status_ && localizedStatus == localized_) return;
    status_ = std::move(status);
    localized_ = std::move(localizedStatus);
    // Sets the new label text; the update after it is for the dot, border and fill, which
    // paintEvent takes from the new style.
    retranslate();
    update();
}

void OrderStatusChip::retranslate() {
    // The wider start margin leaves room for the dot. The start values 18 and 22 are repeated in
    // paintEvent and must stay equal to those.
    setStartEndMargins(this, dense_ ? 18 : 22, dense_ ? 3 : 6, dense_ ? 8 : 12, dense_ ? 3 : 6);
    label_->setText(label());
}

void OrderStatusChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const OrderStatusStyle s = style();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(withAlpha(s.color, 0.22), 1));
    p.setBrush(tintFor(s, this));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double margin = dense_ ? 18 : 22;
    // The dot is 6 wide and ends 6 before the text. With the margin of 22 it spans 10 to 16 from
    // left to right; mirrored in a chip 100 wide it spans 84 to 90, with the text ending at 78.
    const double x = rtl ? width() - margin + 6 : margin - 12;
    p.setPen(Qt::NoPen);
    p.setBrush(s.color);
    p.drawEllipse(QRectF(x, height() / 2.0 - 3, 6, 6));
}

TimerPill::TimerPill(std::shared_ptr<const DeliveryPeriod> period, DeliveryTicker& ticker, QWidget* parent)
    : QWidget(parent), period_(std::move(period)), ticker_(&ticker) {
    setObjectName(QStringLiteral("timerPill"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    text_ = new KitText({}, TextRole::labelSmall);
    text_->setObjectName(QStringLiteral("timerPillText"));
    text_->setWeight(600);
    // Takes a fresh reading, so the text colour follows the urgency as time runs down; without a
    // reading it uses the normal one.
    text_->setColor([this](const QWidget* w) {
        const auto r = reading();
        const TimerUrgency urgency = r ? r->urgency : TimerUrgency::normal;
        return WcagContrast::readableOn(TimerUrgencyColors::fg(urgency, this),
                                        blendOver(TimerUrgencyColors::bg(urgency, this), ctx::colorScheme(w).surface), 3.5);
    });
    row->addWidget(text_);
    connect(&ticker, &DeliveryTicker::ticked, this, &TimerPill::refresh);
    ThemeFollower::install(this, [this] {
        setStartEndMargins(this, 24, 3, 8, 3);
        refresh();
    });
}

// The single source for the text, the colours and the painting; it is empty without a period or a
// ticker.
std::optional<TimerPillReading> TimerPill::reading() const {
    if (!period_ || !ticker_) return std::nullopt;
    return timerPillReading(*period_, ticker_->clock(), arabicTexts(this));
}

void TimerPill::refresh() {
    const auto r = reading();
    if (!r) {
        // Hiding a visible pill also brings hideEvent, which takes it off the ticker, so a pill
        // with nothing to show does not keep the beat running.
        setVisible(false);
        return;
    }
    text_->setText(bidi::ltr(r->text));
    // The urgency may have changed with the text, and the background and icon take their colours
    // from it.
    update();
}

void TimerPill::paintEvent(QPaintEvent*) {
    const auto r = reading();
    if (!r) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fg = TimerUrgencyColors::fg(r->urgency, this);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(withAlpha(fg, 0.22), 1));
    p.setBrush(TimerUrgencyColors::bg(r->urgency, this));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The icon is 14 wide and starts 6 from the edge, so it ends at 20, 4 before the text margin
    // of 24. Mirrored in a pill 100 wide it spans 80 to 94.
    const QRectF icon(rtl ? width() - 20 : 6, height() / 2.0 - 7, 14, 14);
    KitIcons::paint(p, icon, QStringLiteral("history"), fg);
}

void TimerPill::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (ticker_) ticker_->attach(this);
}

// Spontaneous hides count too, so a minimised window's pill leaves the beat; a detach for a pill
// not attached does nothing.
void TimerPill::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (ticker_) ticker_->detach(this);
}

OrderRouteLine::OrderRouteLine(QString source, QString destination, QColor color, int destinationMaxLines,
                               QWidget* parent)
    : QWidget(parent), color_(std::move(color)) {
    setObjectName(QStringLiteral("orderRouteLine"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(6);
    // The callback sets margins alone, so it can be installed before the two labels exist. The 22
    // pixels at the start hold the markers.
    ThemeFollower::install(this, [this] { setStartEndMargins(this, 22, 0, 0, 0); });
    source_ = new KitText(std::move(source), TextRole::bodySmall);
    source_->setObjectName(QStringLiteral("routeSource"));
    source_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    destination_ = new KitText(std::move(destination), TextRole::bodyMedium);
    destination_->setObjectName(QStringLiteral("routeDestination"));
    destination_->setWeight(600);
    destination_->setMaxLines(destinationMaxLines);
    column->addWidget(source_);
    column->addWidget(destination_);
}

void OrderRouteLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double x = rtl ? width() - 7 : 7;
    const double top = source_->geometry().center().y();
    // Measured from the destination's top, not its centre, so the marker stays beside the first
    // line when the text wraps.
    const double bottom = destination_->geometry().top() + 9;
    p.setPen(QPen(withAlpha(s.outline, 0.6), 1.2));
    // The line stops 5 short of each centre to stay clear of the circles of radius 4: centres at 8
    // and 31 give a line from 13 to 26.
    p.drawLine(QPointF(x, top + 5), QPointF(x, bottom - 5));
    p.setPen(QPen(s.outline, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(x, top), 4, 4);
    p.setPen(QPen(color_, 1.5));
    // The destination's marker is filled with the given colour, while the source's above is an
    // open ring in the outline colour.
    p.setBrush(color_);
    p.drawEllipse(QPointF(x, bottom), 4, 4);
}

}  // namespace delivery
