/*
 * Shows the current language as one of two pill segments and passes a tap on to the theme holder.
 * The tap does not move the tint itself: the holder's change signal makes the toggle read the
 * locale again.
 */
#include "ui_kit/widgets/toggles/app_locale_toggle.h"


#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/context_extension.h"

AppLocaleToggle::AppLocaleToggle(bool compact, QWidget* parent)
    : AppPillToggle({AppPillSegment{QStringLiteral("ar"), QStringLiteral("ع"), {}},
                     AppPillSegment{QStringLiteral("en"), QStringLiteral("EN"), {}}},
                    QVariant(),
                    [this](const QVariant& code) {
                        if (KitThemeHolder* holder = KitThemeHolder::maybeOf(this)) holder->requestLocale(QLocale(code.toString()));
                    },
                    Options{.height = compact ? 30.0 : 36.0}, parent) {
    setObjectName(QStringLiteral("appLocaleToggle"));
    setValue(ctx::locale(this));
}

void AppLocaleToggle::showEvent(QShowEvent* event) {
    AppPillToggle::showEvent(event);
    // The widget may have been placed under another holder since it was built, so the locale is
    // read again.
    setValue(ctx::locale(this));
    // Follows the settings from then on.
    if (KitThemeHolder* scope = KitThemeHolder::maybeOf(this); scope && scope != followed_) {
        // A holder left behind must no longer trigger updates; comparing with followed_ also keeps
        // repeated shows from adding connections.
        if (followed_) disconnect(followed_, nullptr, this, nullptr);
        followed_ = scope;
        connect(scope, &KitThemeHolder::changed, this, [this] { setValue(ctx::locale(this)); });
    }
}
