#pragma once

#include <QLocale>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>

#include "ui_kit/theme/app_theme.h"
#include "app_setup/settings/settings_bloc.h"
#include "ui_kit/theme/app_theme_data.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/kit_caches.h"

// The window root through which every screen reads and changes the theme mode, density and
// locale. It follows the settings state holder and applies the theme of the current
// settings: palette, style sheet and font on itself (and, by default, on the application),
// the layout direction of the locale (Arabic mirrors the whole window at once) and, in the
// dark theme, the page gradient behind its child. It feeds the kit's theme holder, which it
// provides on itself beside the kit's caches; the kit reads those, never this scope. Text sizes
// follow the platform's text scale, clamped for the window's width. A change of theme while shown fades
// from the old look to the new one in 240 ms (none under reduce motion).
//
// Subscriptions: themeChanged is emitted for every state the holder emits (also for
// processing and for a locale change); localeChanged only when the language code changes.
class SettingsScope : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool applyToApplication = true;  // also set the application's palette and font
    };

    SettingsScope(SettingsBloc* bloc, QWidget* child, QWidget* parent, Options options);
    SettingsScope(SettingsBloc* bloc, QWidget* child = nullptr, QWidget* parent = nullptr)
        : SettingsScope(bloc, child, parent, Options{}) {}
    ~SettingsScope() override;

    // The nearest scope above a widget. All three throw ScopeError
    // without one; themeOf and localeOf name the signal a caller connects to.
    static SettingsScope& of(const QWidget* widget);
    static SettingsScope& themeOf(const QWidget* widget);
    static SettingsScope& localeOf(const QWidget* widget);
    static SettingsScope* maybeOf(const QWidget* widget);

    // The state's locale, else the default locale (the platform's when Arabic or English).
    QLocale locale() const;
    QString languageCode() const;
    bool isArabic() const;
    // The state's theme, else the default theme.
    AppTheme theme() const;
    const SettingsState& state() const;

    void setLocale(const QLocale& locale);
    void setThemeMode(ThemeMode mode);
    // The current theme with another density.
    void setDensity(DensityPreference density);
    // Light becomes dark; dark and system become light.
    void switchTheme();

    // The theme in force, and whether it is the dark one (system mode asks the platform).
    const AppThemeData& themeData() const { return holder_.theme(); }
    std::shared_ptr<const AppThemeData> themeDataPtr() const { return holder_.themePtr(); }
    bool isDark() const;

    // A tenant's brand colours (nothing: the built-in schemes).
    void setBrandColors(std::optional<std::pair<QColor, QColor>> primaryAndSecondary);

    QWidget* child() const { return child_; }
    void setChild(QWidget* child);

    static constexpr std::chrono::milliseconds kThemeChangeDuration{240};

Q_SIGNALS:
    void themeChanged();
    void localeChanged();
    // After the palette, style sheet, font and direction have been applied.
    void themeApplied();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onState();
    ThemeInputs currentInputs() const;
    void apply();
    void fadeFrom(const QPixmap& before);

    QPointer<SettingsBloc> bloc_;
    QPointer<QWidget> child_;
    Options options_;
    KitThemeHolder holder_;
    KitCaches kitCaches_;
    ThemeCache themes_;
    SettingsState lastState_;
    std::optional<std::pair<QColor, QColor>> brand_;
    QString appliedLanguage_;
};
