#pragma once

#include <QCoroTask>
#include <QLocale>
#include <QPointF>
#include <QSize>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "ui_kit/widgets/modals/setting_option_config.h"
#include "ui_kit/widgets/modals/setting_profile_config.h"

class QWidget;

struct SettingModalOptions {
    std::optional<SettingProfileConfig> profile{};
    std::optional<std::vector<SettingOptionConfig>> options{};
    std::optional<QLocale> localeOverride{};
    // The opener's profile and options built again in the language then in force: a language
    // switch from the menu reopens it with them. Without it the menu reopens with the app's.
    std::function<SettingModalOptions()> rebuild{};
};

// Opens the settings menu: a bottom sheet with a drag-handle bar in windows narrower than
// 920, otherwise a floating panel under the app bar's settings button, 12 from the edge that
// holds it.
class SettingModal {
public:
    using Options = SettingModalOptions;
    // The wide panel for a window: its size, its anchor and where it scales from.
    struct Placement {
        double width = 0;
        double height = 0;
        QPointF anchor{};
        QPointF scaleAlignment{};
    };
    static Placement wide(QSize window, bool rightToLeft, double topInset = 0);

    static QCoro::Task<std::optional<QVariant>> show(QWidget* context, Options options = {});
};
