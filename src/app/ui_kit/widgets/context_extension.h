#pragma once

#include <QColor>
#include <QFont>
#include <QLocale>
#include <QString>
#include <stdexcept>

#include "core/helpers/type_name.h"
#include "core/state/scope.h"

#include "ui_kit/theme/app_theme.h"
#include "ui_kit/layout/app_colors.h"
#include "ui_kit/layout/app_density.h"
#include "ui_kit/layout/app_surfaces.h"
#include "ui_kit/theme/app_theme_data.h"

class QWidget;
class AppLocalizations;

// What every screen reads from its place in the window: the theme of the nearest theme holder
// (the default light theme outside any), the texts, the language and the direction. This is the
// kit's one theme façade: custom-painted widgets read their tokens here when they paint, so a
// theme change that repaints the window shows the new tokens.
namespace ctx {

const AppThemeData& theme(const QWidget* widget);
const ColorScheme& colorScheme(const QWidget* widget);
const TextTheme& textTheme(const QWidget* widget);
const AppDensity& density(const QWidget* widget);
const AppColors& colors(const QWidget* widget);
const TextStyle& textStyle(const QWidget* widget, TextRole role);
// The font of a text role; weight (100-900) and size override the role's when given.
QFont font(const QWidget* widget, TextRole role, int weight = 0, double size = 0);
AppSurfaces surfaces(const QWidget* widget);
// The theme's colour scheme is dark.
bool isDark(const QWidget* widget);
// The theme's page background.
QColor pageBackground(const QWidget* widget);

// The settings' theme value (the default theme outside a scope).
AppTheme appTheme(const QWidget* widget);
ThemeMode themeMode(const QWidget* widget);

// The localizations of the widget's language.
const AppLocalizations& loc(const QWidget* widget);
// The language code ("ar", "en") of the widget's current locale, withdrawn codes replaced.
QString locale(const QWidget* widget);
// The settings' locale is Arabic (by script).
bool isAr(const QWidget* widget);
Qt::LayoutDirection direction(const QWidget* widget);
bool isRtl(const QWidget* widget);
// The window is at least 920 wide: screens take their wide layout.
bool isWide(const QWidget* widget);

// An English/Arabic pair for the widget's language: English when the localizations are the
// English ones, Arabic otherwise.
QString tr2(const QWidget* widget, const QString& en, const QString& ar);

// The width and height of the window the widget stands in.
int deviceSizeWidth(const QWidget* widget);
int deviceSizeHeight(const QWidget* widget);

// Closes the widget's route: its dialog, unless another modal dialog lies above it (then
// nothing happens); outside a dialog, the navigator provided above it pops.
void safePop(QWidget* widget);

// Shows a snack bar in the window's messenger; it does not persist.
void showSnackBarMessage(QWidget* widget, const QString& iconName, const QString& message, bool isError = false);
// Removes every snack bar of the window's messenger.
void clearSnackBarStack(QWidget* widget);

// The nearest object of type T provided above the widget (Scope). Qt widgets follow changes
// through signals, so `listen` and the aspect only tell what the caller will connect to.
template <class T>
T* inhMaybeOf(const QWidget* widget, bool /*listen*/ = false) {
    return Scope::maybeOf<T>(widget);
}
// Both throw ScopeError when nothing above the widget provides a T.
template <class T>
T& inhOf(const QWidget* widget, bool /*listen*/ = false) {
    return Scope::of<T>(widget);
}
template <class T, class Aspect = int>
T& inheritFrom(const QWidget* widget, Aspect /*aspect*/ = {}) {
    return Scope::of<T>(widget, ScopeError::Kind::model);
}

}  // namespace ctx

// The language code of a locale with withdrawn codes replaced ("iw" -> "he").
QString languageCodeOf(const QLocale& locale);
// True when the language code is one of the Arabic-script set ("ar").
bool isArabicScript(const QLocale& locale);
