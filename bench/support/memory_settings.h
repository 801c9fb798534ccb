#pragma once

#include <QCoreApplication>
#include <memory>

#include "app_setup/settings/locale_repository.h"
#include "app_setup/settings/settings_bloc.h"
#include "app_setup/settings/theme_repository.h"

// Settings kept in memory, so a figure is the re-styling and not the preferences file.
struct MemoryThemeRepository final : ThemeRepository {
    std::optional<AppTheme> theme;
    QCoro::Task<Result<std::optional<AppTheme>>> getTheme() override { co_return theme; }
    QCoro::Task<Result<void>> setTheme(AppTheme value) override {
        theme = value;
        co_return Result<void>{};
    }
};

struct MemoryLocaleRepository final : LocaleRepository {
    std::optional<QLocale> locale;
    QCoro::Task<Result<std::optional<QLocale>>> getLocale() override { co_return locale; }
    QCoro::Task<Result<void>> setLocale(QLocale value) override {
        locale = value;
        co_return Result<void>{};
    }
};

struct BenchSettings {
    std::unique_ptr<SettingsBloc> bloc = std::make_unique<SettingsBloc>(
        SettingsIdle{}, std::make_shared<MemoryLocaleRepository>(), std::make_shared<MemoryThemeRepository>());

    // Runs the event loop until the last change has been applied and painted.
    void settle() const {
        while (!std::holds_alternative<SettingsIdle>(bloc->state())) QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};
