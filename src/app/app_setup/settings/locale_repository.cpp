/*
 * Forwards to the local data source and turns its exceptions into failures, so that callers get a
 * Result to check: read errors go through settingsReadFailure, write errors through
 * settingsWriteFailure.
 */
#include "app_setup/settings/locale_repository.h"

#include "app_setup/settings/locale_data_source_local.h"
#include "app_setup/settings/settings_failure.h"

LocaleRepositoryImpl::LocaleRepositoryImpl(std::shared_ptr<LocaleDataSourceLocal> local)
    : local_(std::move(local)) {}

QCoro::Task<Result<std::optional<QLocale>>> LocaleRepositoryImpl::getLocale() {
    try {
        co_return co_await local_->getLocale();
    } catch (const std::exception& e) {
        co_return std::unexpected(settingsReadFailure(e));
    }
}

QCoro::Task<Result<void>> LocaleRepositoryImpl::setLocale(QLocale locale) {
    try {
        co_await local_->setLocale(locale);
        // Empty braces make a successful Result that carries no value.
        co_return {};
    } catch (const std::exception& e) {
        co_return std::unexpected(settingsWriteFailure(e));
    }
}
