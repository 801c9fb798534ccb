#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui_kit/widgets/app_bar/preferred_size_widget.h"
#include "ui_kit/widgets/app_bar/wide_app_bar_logo_variant.h"
#include "ui_kit/widgets/modals/setting_option_config.h"
#include "ui_kit/widgets/modals/setting_profile_config.h"

class AppCompactSettingsDrawer;
class AppSearchBar;
class ChromeHooks;
class KitText;
class NotificationBell;
class TextController;
class VantoIconButton;

struct WideAppBarOptions {
    std::function<void()> onBack{};
    bool showBack = false;
    std::vector<QWidget*> leading{};
    QWidget* titleWidget = nullptr;
    bool showLogo = true;
    std::vector<QWidget*> actions{};
    bool showNotifications = true;
    bool showSettings = true;
    bool compactMenuIcon = false;
    std::optional<SettingProfileConfig> settingsProfile{};
    std::optional<std::vector<SettingOptionConfig>> settingsOptions{};
    // (bar, settings tap, narrow) -> the settings button.
    std::function<QWidget*(QWidget*, std::function<void()>, bool)> settingsButtonBuilder{};
    bool showModePill = false;
    bool searchLayout = false;
    bool showLanguageButton = false;
    bool showThemeButton = false;
    WideAppBarLogoVariant logoVariant = WideAppBarLogoVariant::vanto;
    QString title{};
    QString subtitle{};
};

// The desktop shells' top bar: back button, the device's identity (logo with the live dot,
// company, location, mode pill), the screen's widgets and the actions (language, theme, bell,
// settings), or in the search layout the identity, a search field that opens the command
// palette and the actions. Below 920 wide it keeps the logo badge only and smaller buttons.
// It runs right to left when the settings' language is Arabic, and is remade when the window
// crosses 920, the settings change or the session snapshot changes.
class WideAppBar : public QWidget, public PreferredSizeWidget {
public:
    using Options = WideAppBarOptions;
    explicit WideAppBar(Options options, QWidget* parent = nullptr);
    ~WideAppBar() override;

    // 72 in the search layout, 60 otherwise.
    int preferredHeight() const override { return options_.searchLayout ? 72 : 60; }
    QSize sizeHint() const override;
    bool isNarrow() const { return narrow_; }
    const Options& options() const { return options_; }
    TextController* searchController() const { return controller_.get(); }
    // What the bar shows now (for tests and screens).
    QString companyName() const;
    QString locationName() const;
    NotificationBell* bell() const { return bell_; }
    // The settings button's tap: the page's end drawer when narrow and there is one, else
    // the settings modal.
    void onSettingsTap();
    // Remakes the row (the caller's widgets are kept).
    void rebuild();
    int builds() const { return builds_; }

    static VantoIconButton* buildIconButton(const QString& icon, std::function<void()> onTap, const QString& tooltip,
                                            bool isCompact = false);
    // The end drawer for narrow windows; none from 920 wide.
    static AppCompactSettingsDrawer* buildAppCompactSettingsDrawer(
        QWidget* context, std::optional<SettingProfileConfig> settingsProfile = std::nullopt,
        std::optional<std::vector<SettingOptionConfig>> settingsOptions = std::nullopt,
        std::optional<std::vector<SettingOptionConfig>> drawerOnlyOptions = std::nullopt);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void bind();
    QWidget* buildDefault();
    QWidget* buildSearch();
    QWidget* backButton();
    QWidget* identity();
    QWidget* logo(double size);
    QWidget* settingsButton();
    QWidget* languageButton();
    QWidget* themeButton();
    void keepCallerWidgets();

    Options options_;
    std::unique_ptr<TextController> controller_;
    QWidget* row_ = nullptr;
    NotificationBell* bell_ = nullptr;
    KitText* company_ = nullptr;
    KitText* location_ = nullptr;
    QPointer<QWidget> watchedWindow_;
    QPointer<QObject> themeHolder_;
    QPointer<ChromeHooks> hooks_;
    QPointer<QObject> session_;
    bool narrow_ = false;
    int builds_ = 0;
    bool rebuilding_ = false;
    bool pending_ = false;
};
