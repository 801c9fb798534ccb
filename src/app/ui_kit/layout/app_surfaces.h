#pragma once

#include <QColor>

#include "ui_kit/theme/app_theme_data.h"

class QWidget;

// Surface colours of the theme of a widget.
class AppSurfaces {
public:
    explicit AppSurfaces(const AppThemeData& theme) : theme_(theme) {}

    // Light: on-primary; dark: surface container.
    QColor card() const { return theme_.isDark() ? theme_.colorScheme.surfaceContainer : theme_.colorScheme.onPrimary; }
    // Light: surface; dark: surface container high.
    QColor elevated() const {
        return theme_.isDark() ? theme_.colorScheme.surfaceContainerHigh : theme_.colorScheme.surface;
    }

private:
    const AppThemeData& theme_;
};
