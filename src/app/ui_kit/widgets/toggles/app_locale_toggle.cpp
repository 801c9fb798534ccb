#include "ui_kit/widgets/toggles/app_locale_toggle.h"


#include "app_setup/settings/settings_scope.h"
#include "ui_kit/widgets/context_extension.h"

AppLocaleToggle::AppLocaleToggle(bool compact, QWidget* parent)
    : AppPillToggle({AppPillSegment{QStringLiteral("ar"), QStringLiteral("ع"), {}},
                     AppPillSegment{QStringLiteral("en"), QStringLiteral("EN"), {}}},
                    QVariant(),
                    [this](const QVariant& code) {
                        if (SettingsScope* scope = SettingsScope::maybeOf(this)) scope->setLocale(QLocale(code.toString()));
                    },
                    Options{.height = compact ? 30.0 : 36.0}, parent) {
    setObjectName(QStringLiteral("appLocaleToggle"));
    setValue(ctx::locale(this));
}

void AppLocaleToggle::showEvent(QShowEvent* event) {
    AppPillToggle::showEvent(event);
    setValue(ctx::locale(this));
    // Follows the settings from then on.
    if (SettingsScope* scope = SettingsScope::maybeOf(this); scope && scope != followed_) {
        if (followed_) disconnect(followed_, nullptr, this, nullptr);
        followed_ = scope;
        connect(scope, &SettingsScope::localeChanged, this, [this] { setValue(ctx::locale(this)); });
    }
}
