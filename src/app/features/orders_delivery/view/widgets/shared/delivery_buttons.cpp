/*
 * Builds option sets for action buttons and text links, so callers name only what differs from the
 * defaults.
 */
#include "features/orders_delivery/view/widgets/shared/delivery_buttons.h"

namespace delivery {

AppActionButton::Options styledButton(std::optional<ButtonStyleFn> style, QString icon) {
    AppActionButton::Options o;
    o.icon = std::move(icon);
    // An absent style becomes the primary one, so the option is always filled.
    o.style = style ? std::move(style) : std::optional<ButtonStyleFn>(AppButtonStyles::primaryStyle());
    return o;
}

AppTextLink::Options linkOptions(std::optional<QColor> color, QString icon) {
    AppTextLink::Options o;
    o.color = std::move(color);
    o.icon = std::move(icon);
    return o;
}

}  // namespace delivery
