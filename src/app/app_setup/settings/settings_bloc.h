#pragma once

#include <QLocale>
#include <memory>
#include <optional>

#include "ui_kit/theme/app_theme.h"
#include "app_setup/settings/locale_repository.h"
#include "app_setup/settings/settings_event.h"
#include "app_setup/settings/settings_state.h"
#include "app_setup/settings/theme_repository.h"
#include "core/state/bloc.h"

// The display settings of the run: theme and locale. Each event moves the state to
// processing, then to idle with the new value, or to error with the old values and the
// failure, which is also reported to the observer.
class SettingsBloc final : public Bloc<SettingsEvent, SettingsState> {
public:
    SettingsBloc(SettingsState initial, std::shared_ptr<LocaleRepository> localeRepository,
                 std::shared_ptr<ThemeRepository> themeRepository, QObject* parent = nullptr);

    // The idle state holding what the repositories read (either may be absent).
    static QCoro::Task<SettingsState> loadInitialState(std::shared_ptr<LocaleRepository> localeRepository,
                                                       std::shared_ptr<ThemeRepository> themeRepository);

    std::optional<QLocale> locale() const { return localeOf(state()); }
    std::optional<AppTheme> appTheme() const { return appThemeOf(state()); }

protected:
    QCoro::Task<> onEvent(SettingsEvent event, Emitter emit) override;

private:
    QCoro::Task<> onUpdateTheme(SettingsUpdateTheme event, Emitter emit);
    QCoro::Task<> onUpdateLocale(SettingsUpdateLocale event, Emitter emit);
    void fail(Failure failure, const Emitter& emit);

    std::shared_ptr<LocaleRepository> localeRepository_;
    std::shared_ptr<ThemeRepository> themeRepository_;
};
