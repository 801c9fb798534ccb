/*
 * Holds the theme and locale settings as states and saves changes through two repositories.
 * loadInitialState reads the stored values; after that an event leads to SettingsProcessing, then
 * to SettingsIdle with the new value once it is written, or to SettingsError with the values
 * unchanged.
 */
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
    // value_or gives nullopt both for a failed read and for one that found nothing, so a read
    // error leaves its setting unset instead of stopping the load.
    co_return SettingsIdle{locale.value_or(std::nullopt), theme.value_or(std::nullopt)};
}

QCoro::Task<> SettingsBloc::onEvent(SettingsEvent event, Emitter emit) {
    // std::get throws for another alternative, so a third event type needs its own branch.
    if (auto* theme = std::get_if<SettingsUpdateTheme>(&event)) co_await onUpdateTheme(*theme, emit);
    else co_await onUpdateLocale(std::get<SettingsUpdateLocale>(event), emit);
}

QCoro::Task<> SettingsBloc::onUpdateTheme(SettingsUpdateTheme event, Emitter emit) {
    QPointer<SettingsBloc> self(this);
    emit(SettingsProcessing{locale(), appTheme()});
    // The write may outlive the bloc: the repository stays alive until it ends.
    const std::shared_ptr<ThemeRepository> repository = themeRepository_;
    const Result<void> written = co_await repository->setTheme(event.appTheme);
    // After the wait the bloc may be gone; its members must not be touched then.
    if (!self) co_return;
    if (written) {
        emit(SettingsIdle{locale(), event.appTheme});
        co_return;
    }
    fail(written.error(), emit);
}

QCoro::Task<> SettingsBloc::onUpdateLocale(SettingsUpdateLocale event, Emitter emit) {
    QPointer<SettingsBloc> self(this);
    emit(SettingsProcessing{locale(), appTheme()});
    const std::shared_ptr<LocaleRepository> repository = localeRepository_;
    const Result<void> written = co_await repository->setLocale(event.locale);
    if (!self) co_return;
    if (written) {
        // Matches what is saved, the language alone: en_GB becomes plain English here, as it would
        // when read back.
        emit(SettingsIdle{QLocale(event.locale.language()), appTheme()});
        co_return;
    }
    fail(written.error(), emit);
}

void SettingsBloc::fail(Failure failure, const Emitter& emit) {
    // locale() and appTheme() are passed along so that the error state still carries the settings
    // in force.
    emit(SettingsError{failure, locale(), appTheme()});
    reportError(failure.en);
}
