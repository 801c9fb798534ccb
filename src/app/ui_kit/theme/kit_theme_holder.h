#pragma once

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "ui_kit/theme/app_theme.h"
#include "ui_kit/theme/app_theme_data.h"

// What the kit reads of the display settings where a widget stands: the theme in force, the
// settings' theme value and locale, and whether motion is reduced. The window root provides
// one on itself and feeds it; the kit's widgets find it along their parent chain and listen
// to `changed`.
class KitThemeHolder : public QObject {
    Q_OBJECT
public:
    explicit KitThemeHolder(QObject* parent = nullptr);

    // Provides the holder to `host` and its descendants; overlays of the window go to `host`.
    void provideOn(QWidget* host);
    static KitThemeHolder* maybeOf(const QWidget* widget);

    // The theme in force (the default light theme until one is set).
    const AppThemeData& theme() const;
    std::shared_ptr<const AppThemeData> themePtr() const { return theme_; }
    AppTheme appTheme() const { return appTheme_; }
    QLocale locale() const { return locale_; }
    // The holder's own reduce-motion choice, else the process-wide setting.
    bool reduceMotion() const;
    QWidget* host() const { return host_; }

    // All three at once, with one `changed` when anything differs.
    void update(std::shared_ptr<const AppThemeData> theme, const AppTheme& appTheme, const QLocale& locale);
    // Each setter emits `changed` when the value differs.
    void setTheme(std::shared_ptr<const AppThemeData> theme);
    void setAppTheme(const AppTheme& appTheme);
    void setLocale(const QLocale& locale);
    void setReduceMotion(std::optional<bool> reduce);

    // A kit widget asks for another locale or theme mode; whoever feeds the holder applies it.
    void requestLocale(const QLocale& locale) { Q_EMIT localeRequested(locale); }
    void requestThemeMode(ThemeMode mode) { Q_EMIT themeModeRequested(mode); }

Q_SIGNALS:
    void changed();
    void localeRequested(const QLocale& locale);
    void themeModeRequested(ThemeMode mode);

private:
    std::shared_ptr<const AppThemeData> theme_;
    AppTheme appTheme_ = AppTheme::defaults();
    QLocale locale_;
    std::optional<bool> reduceMotion_;
    QPointer<QWidget> host_;
};
