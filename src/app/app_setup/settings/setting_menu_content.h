#pragma once

#include <QLocale>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <memory>
#include <vector>

#include "ui_kit/widgets/modals/setting_modal.h"

struct AppThemeData;
class Clock;
class KitText;
class ThermalPrinterServiceContract;
class QLabel;
class QPushButton;

// What the menu's device rows reach, handed by the root: the receipt printer's service (none:
// "Not connected" and no dialog), the version refresh before the admin panel opens, and the
// run's clock for the printer dialog.
struct SettingMenuServices {
    std::function<std::shared_ptr<ThermalPrinterServiceContract>()> printer;
    std::function<void()> updateVersion;
    std::shared_ptr<Clock> clock;
    std::function<void(QWidget* opener)> openAdminPanel;  // the admin guard, from the root
};

// The settings menu: who uses the device, theme and language, the device-level rows (admin,
// printer, update) and signing out. It fits any container; the settings modal holds it.
class SettingMenuContent : public QWidget {
    Q_OBJECT
public:
    explicit SettingMenuContent(QWidget* opener, SettingModalOptions options = {}, SettingMenuServices services = {},
                                QWidget* parent = nullptr);

    // The printer row's subtitle: the configured printer's name, else "Not connected".
    void loadPrinterSummary();

    // As tall as its blocks where the floating panel holds them.
    QSize sizeHint() const override;

private:
    // Builds the menu anew when the theme or the language differs from the one it was built in.
    void refresh();
    void build(QWidget* blocks);
    QString printerSummary() const;
    void changeLanguage(const QString& code);
    void closeMenu();
    // The theme and language pills follow the settings.
    void syncPills();
    QWidget* row(QWidget* parent, const SettingOptionConfig& option, const char* name);

    QPointer<QWidget> opener_;
    SettingMenuServices services_;
    std::optional<SettingProfileConfig> profile_;
    std::optional<std::vector<SettingOptionConfig>> options_;
    std::function<SettingModalOptions()> rebuild_;
    std::optional<QString> printerName_;
    QString version_ = QStringLiteral("...");
    QWidget* built_ = nullptr;
    QWidget* body_ = nullptr;
    std::shared_ptr<const AppThemeData> builtTheme_;
    QString builtLocale_;
    KitText* printerSubtitle_ = nullptr;
    KitText* versionSubtitle_ = nullptr;
    QString selectedPillStyle_;
    QString unselectedPillStyle_;
};
