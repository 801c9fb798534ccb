#pragma once

#include <QColor>
#include <QString>
#include <functional>

// One row of the settings menu, or one entry of the compact settings drawer.
struct SettingOptionConfig {
    QString icon;
    QColor iconBackground;
    QColor iconColor;
    QString title;
    QString subtitle;
    QString actionLabel;
    std::function<void()> onTap;
};
