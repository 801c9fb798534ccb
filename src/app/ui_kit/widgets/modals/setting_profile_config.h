#pragma once

#include <QString>

// The settings menu's profile block: name, subtitle and an icon-set glyph.
struct SettingProfileConfig {
    QString name;
    QString subtitle;
    QString icon;
};
