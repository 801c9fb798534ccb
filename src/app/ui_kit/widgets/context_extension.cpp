/*
 * Resolves what a widget needs from its surroundings: theme, language, direction, window size, and
 * the route or snack bar host it belongs to. Theme and language lookups go to the nearest
 * KitThemeHolder first and have a fallback outside one. The smaller theme getters all pass through
 * theme(), so they agree on the same source, and nothing is cached here. safePop walks the
 * possible containers of a widget in a fixed order and closes just one of them.
 */
#include "ui_kit/widgets/context_extension.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QWidget>

#include "core/constant/app_localizations.h"
#include "ui_kit/layout/responsive_info.h"
#include "ui_kit/widgets/feedback/overlay_host.h"
#include "ui_kit/widgets/feedback/snack_bar.h"
#include "ui_kit/widgets/frame/app_page_frame.h"
#include "ui_kit/widgets/kit_navigator.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/theme/kit_theme_holder.h"

namespace ctx {

const AppThemeData& theme(const QWidget* widget) {
    if (const KitThemeHolder* holder = KitThemeHolder::maybeOf(widget)) return holder->theme();
    return defaultLightTheme();
}

const ColorScheme& colorScheme(const QWidget* widget) { return theme(widget).colorScheme; }
const TextTheme& textTheme(const QWidget* widget) { return theme(widget).textTheme; }
const AppDensity& density(const QWidget* widget) { return theme(widget).density; }
const AppColors& colors(const QWidget* widget) { return theme(widget).colors; }
const TextStyle& textStyle(const QWidget* widget, TextRole role) { return theme(widget).textTheme[role]; }

QFont font(const QWidget* widget, TextRole role, int weight, double size) {
    // Works on a copy, so the overrides never reach the shared theme. Zero or less keeps the
    // role's own value: weight 700 with size 0 changes the weight alone.
    TextStyle style = textStyle(widget, role);
    if (weight > 0) style.weight = weight;
    if (size > 0) style.size = size;
    return style.toFont();
}
AppSurfaces surfaces(const QWidget* widget) { return AppSurfaces(theme(widget)); }
bool isDark(const QWidget* widget) { return theme(widget).colorScheme.dark; }

QColor pageBackground(const QWidget* widget) { return theme(widget).pageBackground(); }

AppTheme appTheme(const QWidget* widget) {
    if (const KitThemeHolder* holder = KitThemeHolder::maybeOf(widget)) return holder->appTheme();
    return AppTheme::defaults();
}

ThemeMode themeMode(const QWidget* widget) { return appTheme(widget).mode; }

// The language of the theme holder the widget stands under (the one whose change retranslates
// it), else the widget's own locale.
const AppLocalizations& loc(const QWidget* widget) {
    if (const KitThemeHolder* holder = KitThemeHolder::maybeOf(widget)) return AppLocalizations::forLocale(holder->locale());
    return AppLocalizations::of(widget);
}

QString locale(const QWidget* widget) {
    if (const KitThemeHolder* holder = KitThemeHolder::maybeOf(widget)) return languageCodeOf(holder->locale());
    // Without a widget, the application's default QLocale decides.
    return widget ? languageCodeOf(widget->locale()) : languageCodeOf(QLocale());
}

bool isAr(const QWidget* widget) {
    // The holder's locale wins over the widget's own, so this agrees with loc() and locale() under
    // the same holder.
    if (const KitThemeHolder* holder = KitThemeHolder::maybeOf(widget)) return isArabicScript(holder->locale());
    return locale(widget) == QLatin1String("ar");
}

Qt::LayoutDirection direction(const QWidget* widget) {
    // Reads Qt's layout direction, not the language, so isRtl() and isAr() can differ when a
    // widget's direction is set by itself.
    return widget ? widget->layoutDirection() : QGuiApplication::layoutDirection();
}

bool isRtl(const QWidget* widget) { return direction(widget) == Qt::RightToLeft; }

bool isWide(const QWidget* widget) { return responsive(widget).isWide(); }

QString tr2(const QWidget* widget, const QString& en, const QString& ar) { return loc(widget).isEnglish() ? en : ar; }

// Measures the top-level window, not the widget; a null widget gives 0.
int deviceSizeWidth(const QWidget* widget) { return widget ? widget->window()->width() : 0; }
int deviceSizeHeight(const QWidget* widget) { return widget ? widget->window()->height() : 0; }

// Each case returns after closing its own container, so one call never closes two levels. The
// navigator comes last, as popping it while a modal, drawer or dialog holds the widget would
// change the page underneath.
void safePop(QWidget* widget) {
    if (!widget) return;
    // The kit's own routes first: the modal route or the page frame's drawer the widget is in.
    if (ModalRoute* route = ModalRoute::enclosing(widget)) {
        route->pop();
        return;
    }
    if (AppPageFrame* frame = AppPageFrame::drawerFrameOf(widget)) {
        frame->closeDrawer();
        return;
    }
    QDialog* dialog = nullptr;
    // Starts at the widget itself, so a dialog may be passed directly, and stops at the nearest
    // dialog when dialogs are nested.
    for (QWidget* w = widget; w && !dialog; w = w->parentWidget()) dialog = qobject_cast<QDialog*>(w);
    if (dialog) {
        QWidget* top = QApplication::activeModalWidget();
        // With no active modal widget, top is null and a modeless dialog still closes.
        if (top && top != dialog) return;  // a modal above this one: not ours to close
        dialog->reject();
        return;
    }
    if (KitNavigator* navigator = Scope::maybeOf<KitNavigator>(widget)) navigator->pop();
}

void showSnackBarMessage(QWidget* widget, const QString& iconName, const QString& message, bool isError) {
    SnackBar::show(overlayHostOf(widget), iconName, message, isError);
}

void clearSnackBarStack(QWidget* widget) {
    SnackBar::clear(overlayHostOf(widget));
}

}  // namespace ctx

QString languageCodeOf(const QLocale& locale) {
    // The C locale names no human language, so it counts as English.
    if (locale.language() == QLocale::C) return QStringLiteral("en");
    return QLocale::languageToCode(locale.language());
}

bool isArabicScript(const QLocale& locale) { return languageCodeOf(locale) == QLatin1String("ar"); }
