#include "app_setup/settings/settings_bloc.h"

#include <QPointer>

#include "core/services/logging/logger_logging.h"

SettingsBloc::SettingsBloc(SettingsState initial, std::shared_ptr<LocaleRepository> localeRepository,
                           std::shared_ptr<ThemeRepository> themeRepository, QObject* parent)
    : Bloc(std::move(initial), parent),
      localeRepository_(std::move(localeRepository)),
      themeRepository_(std::move(themeRepository)) {}

QCoro::Task<SettingsState> SettingsBloc::loadInitialState(std::shared_ptr<LocaleRepository> localeRepository,
                                                          std::shared_ptr<ThemeRepository> themeRepository) {
    auto pendingLocale = localeRepository->getLocale();  // started now, awaited after the theme
    const Result<std::optional<AppTheme>> theme = co_await themeRepository->getTheme();
    const Result<std::optional<QLocale>> locale = co_await std::move(pendingLocale);
    if (!theme)
        LoggerLogging::root().warning(QStringLiteral("The stored theme could not be read: ") + theme.error().en);
    if (!locale)
        LoggerLogging::root().warning(QStringLiteral("The stored locale could not be read: ") + locale.error().en);
    co_return SettingsIdle{locale.value_or(std::nullopt), theme.value_or(std::nullopt)};
}

QCoro::Task<> SettingsBloc::onEvent(SettingsEvent event) {
    if (auto* theme = std::get_if<SettingsUpdateTheme>(&event)) co_await onUpdateTheme(*theme);
    else co_await onUpdateLocale(std::get<SettingsUpdateLocale>(event));
}

QCoro::Task<> SettingsBloc::onUpdateTheme(SettingsUpdateTheme event) {
    QPointer<SettingsBloc> self(this);
    emitState(SettingsProcessing{locale(), appTheme()});
    const Result<void> written = co_await themeRepository_->setTheme(event.appTheme);
    if (!self) co_return;
    if (written) {
        emitState(SettingsIdle{locale(), event.appTheme});
        co_return;
    }
    fail(written.error());
}

QCoro::Task<> SettingsBloc::onUpdateLocale(SettingsUpdateLocale event) {
    QPointer<SettingsBloc> self(this);
    emitState(SettingsProcessing{locale(), appTheme()});
    const Result<void> written = co_await localeRepository_->setLocale(event.locale);
    if (!self) co_return;
    if (written) {
        emitState(SettingsIdle{QLocale(event.locale.language()), appTheme()});
        co_return;
    }
    fail(written.error());
}

void SettingsBloc::fail(Failure failure) {
    emitState(SettingsError{failure, locale(), appTheme()});
    reportError(failure.en);
}
