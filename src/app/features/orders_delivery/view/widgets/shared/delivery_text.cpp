/*
 * Helpers for text and layout in two languages: margins that follow the reading direction, and the
 * choice between English and Arabic texts.
 */
#include "features/orders_delivery/view/widgets/shared/delivery_text.h"

#include "features/orders_delivery/domain/entities/delivery_order.h"
#include <QLayout>
#include <QWidget>

#include "ui_kit/widgets/context_extension.h"

namespace delivery {

void setStartEndMargins(QWidget* widget, int start, int top, int end, int bottom) {
    if (!widget || !widget->layout()) return;
    // Qt's margins are left and right, so start and end swap in right-to-left: start 8, end 20
    // gives left 20, right 8.
    const bool rtl = widget->layoutDirection() == Qt::RightToLeft;
    widget->layout()->setContentsMargins(rtl ? end : start, top, rtl ? start : end, bottom);
}

bool arabicTexts(const QWidget* widget) {
    // Asks tr2 itself which text it picks, so the answer agrees with the other texts shown for
    // this widget.
    return ctx::tr2(widget, QStringLiteral("en"), QStringLiteral("ar")) == QLatin1String("ar");
}

QString textFor(const QWidget* widget, const TextPair& pair) { return ctx::tr2(widget, pair.en, pair.ar); }

std::optional<QString> statusTextIn(const QJsonObject& map, bool arabic) {
    const QJsonValue value = map.value(arabic ? QLatin1String("ar") : QLatin1String("en"));
    // A missing key or a non-string value gives none, while an empty string counts as a text.
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

std::optional<QString> statusTextIn(const LocalizedStatus& status, bool arabic) {
    return statusTextIn(status.map(), arabic);
}

}  // namespace delivery
