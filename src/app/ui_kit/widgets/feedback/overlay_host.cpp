#include "ui_kit/widgets/feedback/overlay_host.h"

#include <QWidget>

#include "app_setup/settings/settings_scope.h"

QWidget* overlayHostOf(QWidget* context) {
    if (!context) return nullptr;
    if (SettingsScope* scope = SettingsScope::maybeOf(context)) return scope;
    return context->window();
}
