/*
 * Declares the interface through which the locale is read and saved, and its implementation, which
 * shares ownership of a local data source.
 */
#pragma once

#include <QCoroTask>
#include <QLocale>
#include <memory>
#include <optional>

#include "core/helpers/result.h"

class LocaleDataSourceLocal;

// The stored locale.
class LocaleRepository {
public:
    virtual ~LocaleRepository() = default;
    // A success holding nullopt means that no usable language is stored, which is not a failure.
    virtual QCoro::Task<Result<std::optional<QLocale>>> getLocale() = 0;
    virtual QCoro::Task<Result<void>> setLocale(QLocale locale) = 0;
};

class LocaleRepositoryImpl final : public LocaleRepository {
public:
    explicit LocaleRepositoryImpl(std::shared_ptr<LocaleDataSourceLocal> local);
    QCoro::Task<Result<std::optional<QLocale>>> getLocale() override;
    QCoro::Task<Result<void>> setLocale(QLocale locale) override;

private:
    std::shared_ptr<LocaleDataSourceLocal> local_;
};
