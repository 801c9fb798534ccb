/*
 * Picks the widget that overlays attach to, and gives null for a null context.
 */
#include "ui_kit/widgets/feedback/overlay_host.h"

#include <QWidget>

#include "ui_kit/theme/kit_theme_holder.h"

QWidget* overlayHostOf(QWidget* context) {
    if (!context) return nullptr;
    if (const KitThemeHolder* holder = KitThemeHolder::maybeOf(context); holder && holder->host()) return holder->host();
    return context->window();
}
