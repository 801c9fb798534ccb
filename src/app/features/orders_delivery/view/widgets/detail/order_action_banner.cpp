/*
 * Shows an outlined strip with an animation and an optional link, and a text that counts down a
 * delivery window. The strip hands out its animation view so that an owner can set the progress.
 * The countdown takes both its beat and its clock from a shared DeliveryTicker, attaches to it
 * while shown and detaches when hidden.
 */
#include "features/orders_delivery/view/widgets/detail/order_action_banner.h"

#include <QHBoxLayout>
#include <QPainter>

#include "features/orders_delivery/view/widgets/shared/delivery_ticker.h"
#include "features/orders_delivery/view/widgets/shared/order_status_style.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/lottie_view.h"
#include "ui_kit/widgets/display/missing_value.h"

namespace delivery {

OrderActionBanner::OrderActionBanner(const QString& animationPath, const QString& message, const QString& actionLabel,
                                     std::function<void()> action, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("orderActionBanner"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    // The colours are passed as a function of the widget, so they come from its theme and are not
    // fixed here.
    auto* animation = animation_ = new LottieView(animationPath, QSize(35, 35), LottieColors([](const QWidget* w) {
                                         return ColorLottieDelegates{ctx::colorScheme(w).primary,
                                                                     ctx::colorScheme(w).secondary};
                                     }));
    animation->setFixedSize(35, 35);
    row->addWidget(animation);
    auto* text = new KitText(message, TextRole::bodyMedium);
    text->setObjectName(QStringLiteral("orderActionBannerMessage"));
    text->setMaxLines(0);
    row->addWidget(text, 1);
    // With only one of the two, link_ stays null and hasLink() returns false. The action is tested
    // before it is moved into the link.
    if (!actionLabel.isEmpty() && action) {
        link_ = new AppTextLink(actionLabel, std::move(action));
        link_->setObjectName(QStringLiteral("orderActionBannerLink"));
        row->addWidget(link_);
    }
}

void OrderActionBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    p.setPen(QPen(s.outlineVariant.isValid() ? s.outlineVariant : s.outline, 1));
    p.setBrush(s.surface);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

DeliveryTimer::DeliveryTimer(std::shared_ptr<const DeliveryPeriod> period, DeliveryTicker& ticker, QColor color,
                             QWidget* parent)
    : QWidget(parent), period_(std::move(period)), ticker_(&ticker) {
    setObjectName(QStringLiteral("deliveryTimer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    text_ = new KitText({}, TextRole::titleMedium);
    text_->setMaxLines(0);
    text_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The caller's colour is captured by value, while the surface is read from the theme each time
    // this function runs.
    text_->setColor([color](const QWidget* w) { return WcagContrast::readableOn(color, ctx::colorScheme(w).surface, 3.5); });
    column->addWidget(text_);
    connect(&ticker, &DeliveryTicker::ticked, this, &DeliveryTimer::refresh);
    // Fills the label at once, so it is not empty until the first beat.
    refresh();
}

QString DeliveryTimer::text() const {
    // ticker_ is a QPointer and becomes null when the ticker is deleted; the text then falls back
    // to the missing-value text.
    if (!period_ || !ticker_) return missing_value::text();
    return detailTimerText(*period_, ticker_->clock());
}

// The time is kept left to right so that its digits and colons hold their order in an Arabic
// layout.
void DeliveryTimer::refresh() { text_->setText(bidi::ltr(text())); }

void DeliveryTimer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (ticker_) ticker_->attach(this);
    // The text may be out of date after a time hidden, so it is refreshed now and not on the next
    // beat.
    refresh();
}

void DeliveryTimer::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The ticker may already be gone when the view is hidden, hence the check.
    if (ticker_) ticker_->detach(this);
}

}  // namespace delivery
