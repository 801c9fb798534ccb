#include "app_setup/settings/locale_repository.h"

#include <exception>

#include "app_setup/settings/locale_data_source_local.h"

namespace {
Failure failureOf(const std::exception& e) {
    const QString text = QString::fromUtf8(e.what());
    return Failure::of(text, text);
}
}  // namespace

LocaleRepositoryImpl::LocaleRepositoryImpl(std::shared_ptr<LocaleDataSourceLocal> local)
    : local_(std::move(local)) {}

QCoro::Task<Result<std::optional<QLocale>>> LocaleRepositoryImpl::getLocale() {
    try {
        co_return co_await local_->getLocale();
    } catch (const std::exception& e) {
        co_return std::unexpected(failureOf(e));
    }
}

QCoro::Task<Result<void>> LocaleRepositoryImpl::setLocale(QLocale locale) {
    try {
        co_await local_->setLocale(locale);
        co_return {};
    } catch (const std::exception& e) {
        co_return std::unexpected(failureOf(e));
    }
}
