#pragma once

#include <QString>

struct AppThemeData;

// The style sheet of a theme: component styles and text roles, generated once per theme.
QString generateStyleSheet(const AppThemeData& theme);
