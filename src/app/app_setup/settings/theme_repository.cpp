/*
 * Forwards to the local data source and turns its exceptions into failure results, so callers
 * check a value instead of catching.
 */
#include "app_setup/settings/theme_repository.h"

#include "app_setup/settings/settings_failure.h"
#include "app_setup/settings/theme_data_source_local.h"

ThemeRepositoryImpl::ThemeRepositoryImpl(std::shared_ptr<ThemeDataSourceLocal> local) : local_(std::move(local)) {}

QCoro::Task<Result<std::optional<AppTheme>>> ThemeRepositoryImpl::getTheme() {
    try {
        // A theme that was never stored is a success holding nothing; only an exception becomes a
        // failure.
        co_return co_await local_->getTheme();
    } catch (const std::exception& e) {
        co_return std::unexpected(settingsReadFailure(e));
    }
}

QCoro::Task<Result<void>> ThemeRepositoryImpl::setTheme(AppTheme theme) {
    try {
        co_await local_->setTheme(theme);
        co_return {};
    } catch (const std::exception& e) {
        co_return std::unexpected(settingsWriteFailure(e));
    }
}
