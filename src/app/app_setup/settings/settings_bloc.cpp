#include "app_setup/settings/settings_bloc.h"

#include <QPointer>
#include <stdexcept>

#include "app_setup/settings/locale_data_source_local.h"
#include "app_setup/settings/theme_data_source_local.h"
#include "core/services/logging/logger_logging.h"

SettingsBloc::SettingsBloc(SettingsState initial, std::shared_ptr<LocaleRepository> localeRepository,
                           std::shared_ptr<ThemeRepository> themeRepository, QObject* parent)
    : Bloc(std::move(initial), parent),
      localeRepository_(std::move(localeRepository)),
      themeRepository_(std::move(themeRepository)) {}

QCoro::Task<std::unique_ptr<SettingsBloc>> SettingsBloc::load(std::shared_ptr<PreferencesStore> store) {
    auto localeRepository =
        std::make_shared<LocaleRepositoryImpl>(std::make_shared<LocaleDataSourceLocal>(store));
    auto themeRepository = std::make_shared<ThemeRepositoryImpl>(std::make_shared<ThemeDataSourceLocal>(store));
    SettingsState initial = co_await loadInitialState(localeRepository, themeRepository);
    co_return std::make_unique<SettingsBloc>(std::move(initial), localeRepository, themeRepository);
}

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

QCoro::Task<> SettingsBloc::onEvent(SettingsEvent event, Emitter emit) {
    if (auto* theme = std::get_if<SettingsUpdateTheme>(&event)) co_await onUpdateTheme(*theme, emit);
    else co_await onUpdateLocale(std::get<SettingsUpdateLocale>(event), emit);
}

QCoro::Task<> SettingsBloc::onUpdateTheme(SettingsUpdateTheme event, Emitter emit) {
    QPointer<SettingsBloc> self(this);
    emit(SettingsProcessing{locale(), appTheme()});
    const Result<void> written = co_await themeRepository_->setTheme(event.appTheme);
    if (!self) co_return;
    if (written) {
        emit(SettingsIdle{locale(), event.appTheme});
        co_return;
    }
    emit(SettingsError{written.error().en, locale(), appTheme()});
    throw std::runtime_error(written.error().en.toStdString());
}

QCoro::Task<> SettingsBloc::onUpdateLocale(SettingsUpdateLocale event, Emitter emit) {
    QPointer<SettingsBloc> self(this);
    emit(SettingsProcessing{locale(), appTheme()});
    const Result<void> written = co_await localeRepository_->setLocale(event.locale);
    if (!self) co_return;
    if (written) {
        emit(SettingsIdle{QLocale(event.locale.language()), appTheme()});
        co_return;
    }
    emit(SettingsError{written.error().en, locale(), appTheme()});
    throw std::runtime_error(written.error().en.toStdString());
}
