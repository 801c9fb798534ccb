/*
 * Builds the settings menu a widget opens and wraps it in a plain container without margins. The
 * content comes from the chrome hook found from the opener when there is one, else from a simple
 * column made of the profile and the option titles.
 */
#include "ui_kit/widgets/modals/setting_menue.h"

#include <QVBoxLayout>

#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"

namespace {

KitText* line(const QString& text, TextRole role, int weight, bool muted) {
    auto* t = new KitText(text, role);
    // Weight 0 keeps the weight of the text role.
    if (weight) t->setWeight(weight);
    // The colour is given as a function of the widget, not as a fixed value, so it can be worked
    // out from the theme in force there.
    t->setColor([muted](const QWidget* w) {
        return muted ? ctx::colorScheme(w).onSurfaceVariant : ctx::colorScheme(w).onSurface;
    });
    return t;
}

}  // namespace

QWidget* SettingMenue::menuContent(QWidget* opener, const SettingModalOptions& given) {
    // A hook that returns null isn't an error: the column below is built instead.
    if (ChromeHooks* hooks = ChromeHooks::maybeOf(opener); hooks && hooks->settingMenuContent)
        if (QWidget* content = hooks->settingMenuContent(opener, given)) return content;
    const std::optional<SettingProfileConfig>& profile = given.profile;
    const std::optional<std::vector<SettingOptionConfig>>& options = given.options;
    // Stand-in until the application supplies the settings menu.
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("settingMenuStandIn"));
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(6);
    const QString notDefined = ctx::tr2(opener, QStringLiteral("Not Defined"), QStringLiteral("غير معرف"));
    // A missing profile and an empty name are treated alike, and the subtitle follows the same
    // rule.
    column->addWidget(line(profile && !profile->name.isEmpty() ? profile->name : notDefined, TextRole::titleSmall, 700, false));
    column->addWidget(line(profile && !profile->subtitle.isEmpty() ? profile->subtitle : notDefined, TextRole::bodySmall, 0, true));
    column->addSpacing(8);
    column->addWidget(line(ctx::tr2(opener, QStringLiteral("Settings"), QStringLiteral("الإعدادات")), TextRole::labelSmall, 700, true));
    if (options)
        for (const SettingOptionConfig& o : *options) column->addWidget(line(o.title, TextRole::bodyMedium, 600, false));
    // Takes the spare height, so the lines stay together at the top.
    column->addStretch(1);
    return w;
}

SettingMenue::SettingMenue(QWidget* opener, const SettingModalOptions& options, QWidget* parent)
    : QWidget(parent), content_(menuContent(opener, options)) {
    setObjectName(QStringLiteral("settingMenue"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The content came without a parent from the column above; adding it to this layout gives it
    // one.
    column->addWidget(content_, 1);
}
