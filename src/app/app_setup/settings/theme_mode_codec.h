#pragma once

#include <QString>
#include <stdexcept>

#include "ui_kit/theme/app_theme.h"

// An argument that cannot be used: names the argument and says why.
class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(QString argumentName, const QString& message)
        : std::invalid_argument(message.toStdString()), name_(std::move(argumentName)) {}
    const QString& argumentName() const { return name_; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    QString name_;
};

// The stored text of a theme mode: "ThemeMode.light" or "ThemeMode.dark". `system` is
// stored as light, and a stored "ThemeMode.system" reads back as light.
class ThemeModeCodec {
public:
    QString encode(ThemeMode mode) const;
    // Throws ArgumentError on "input" ("Cannot convert <text> to ThemeMode") for any other text.
    ThemeMode decode(const QString& input) const;
};
