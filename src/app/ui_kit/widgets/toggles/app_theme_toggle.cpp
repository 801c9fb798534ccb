/*
 * Offers two theme modes as sun and moon segments and sends the tapped one to the theme holder as
 * a request. The tint follows the holder: its change signal leads to a fresh read of the mode.
 */
#include "ui_kit/widgets/toggles/app_theme_toggle.h"


#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/context_extension.h"

// Modes travel as int in the segments, in setValue() and back through toInt(), so the comparison
// that finds the selected segment is between like types.
AppThemeToggle::AppThemeToggle(bool compact, QWidget* parent)
    : AppPillToggle({AppPillSegment{QVariant::fromValue(int(ThemeMode::light)), {}, QStringLiteral("sun")},
                     AppPillSegment{QVariant::fromValue(int(ThemeMode::dark)), {}, QStringLiteral("moon")}},
                    QVariant(),
                    [this](const QVariant& mode) {
                        if (KitThemeHolder* holder = KitThemeHolder::maybeOf(this))
                            holder->requestThemeMode(ThemeMode(mode.toInt()));
                    },
                    Options{.height = compact ? 30.0 : 36.0}, parent) {
    setObjectName(QStringLiteral("appThemeToggle"));
    setValue(int(ctx::themeMode(this)));
}

void AppThemeToggle::showEvent(QShowEvent* event) {
    AppPillToggle::showEvent(event);
    // Catches a mode that differs from the one read in the constructor, before the toggle had its
    // final place.
    setValue(int(ctx::themeMode(this)));
    // Follows the settings from then on.
    if (KitThemeHolder* scope = KitThemeHolder::maybeOf(this); scope && scope != followed_) {
        // Without this a toggle moved to another holder would still react to the old one.
        if (followed_) disconnect(followed_, nullptr, this, nullptr);
        followed_ = scope;
        connect(scope, &KitThemeHolder::changed, this, [this] { setValue(int(ctx::themeMode(this))); });
    }
}
