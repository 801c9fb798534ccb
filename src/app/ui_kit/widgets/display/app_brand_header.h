#pragma once

#include <QWidget>

class AppLocaleToggle;
class AppThemeToggle;

// The compact sign-in and setup header: the product logo at the start and the locale toggle
// (and, when asked, the theme toggle) at the end.
class AppBrandHeader : public QWidget {
public:
    explicit AppBrandHeader(bool showThemeToggle = false, QWidget* parent = nullptr);
    AppLocaleToggle* localeToggle() const { return locale_; }
    AppThemeToggle* themeToggle() const { return theme_; }

private:
    AppLocaleToggle* locale_;
    AppThemeToggle* theme_ = nullptr;
};
