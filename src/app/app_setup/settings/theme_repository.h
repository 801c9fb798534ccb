/*
 * Declares the asynchronous interface for loading and saving the theme, with an implementation
 * that delegates to a shared local data source.
 */
#pragma once

#include <QCoroTask>
#include <memory>
#include <optional>

#include "ui_kit/theme/app_theme.h"
#include "core/helpers/result.h"

// A forward declaration is enough here, since a shared_ptr member can hold an incomplete type.
class ThemeDataSourceLocal;

// The stored theme.
class ThemeRepository {
public:
    virtual ~ThemeRepository() = default;
    virtual QCoro::Task<Result<std::optional<AppTheme>>> getTheme() = 0;
    virtual QCoro::Task<Result<void>> setTheme(AppTheme theme) = 0;
};

class ThemeRepositoryImpl final : public ThemeRepository {
public:
    explicit ThemeRepositoryImpl(std::shared_ptr<ThemeDataSourceLocal> local);
    QCoro::Task<Result<std::optional<AppTheme>>> getTheme() override;
    QCoro::Task<Result<void>> setTheme(AppTheme theme) override;

private:
    std::shared_ptr<ThemeDataSourceLocal> local_;
};
