#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "core/routing/app_route.h"
#include "features/location/api/location_binding_state.h"
#include "features/location/api/setup_records.h"

class LocationBindingBloc;
class LocationPickStep;
class DeviceRegisterStep;
class QHBoxLayout;
class QVBoxLayout;
class SetupNavBar;
class SetupStepArea;
class SetupThemeScope;
class TextController;

// The first-time setup of a device: tenant, setup type, location and device name, then the
// summary that binds the device, over the app-wide binding state holder. It rebuilds from every
// state of the holder and reacts, after the frame, to a change of its name check or bind status.
// Narrow windows show the horizontal rail, the step, the buttons and the footer; wide windows the
// top bar, the sidebar (heading and vertical rail) and the content card. A success opens the
// success sheet once (narrow) or replaces the steps (wide).
class SetupPage : public QWidget {
public:
    // Where the page finds the binding state holder once it stands in its window.
    using BlocSource = std::function<std::shared_ptr<LocationBindingBloc>(const QWidget* page)>;
    using Navigate = std::function<void(AppRoute route)>;

    explicit SetupPage(std::optional<int> initialStep, BlocSource blocSource, Navigate navigate = {},
                       QWidget* parent = nullptr);
    ~SetupPage() override;

    int currentStep() const { return currentStep_; }
    bool showsSummary() const { return showSummary_; }
    std::optional<QString> nameError() const { return nameError_; }
    bool canAdvance() const;
    bool isBusy() const;
    TextController* deviceNameController() const { return newDeviceCtrl_; }
    TextController* searchController() const { return searchCtrl_; }
    SetupNavBar* navBar() const { return navBar_; }
    QWidget* stepView() const;
    // The key of what the step area shows: "success", "summary" or "step-<n>".
    QString stepKey() const;
    int successSheetsOpened() const { return sheetsOpened_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void open();
    void onState();
    void onStatusChanged(const LocationBindingState& previous, const LocationBindingState& current);
    void render();
    void buildScaffold(bool wide, bool successWide);
    QWidget* buildStep(const QString& key);
    void updateStepInPlace();
    void watchScrolling(QWidget* root);
    void later(std::function<void()> action);

    void next();
    void back();
    void selectTenant(const TenantEntity& tenant);
    void onLocationPicked(const QString& id);
    void onSearchChanged(const QString& text);
    void fetchLocations();
    void fetchDevices();
    void maybeLoadMore();
    void showSuccessSheet();
    void go(AppRoute route);

    const LocationBindingState& state() const;
    QString language() const;
    QString locationName() const;
    QString tenantName() const;
    QString deviceLabel() const;
    QString modeLabel() const;
    QString successMessage() const;
    QList<SetupDevice> registeredDevices() const;

    std::optional<int> initialStep_;
    BlocSource blocSource_;
    Navigate navigate_;
    std::shared_ptr<LocationBindingBloc> bloc_;
    LocationBindingState previous_;

    int currentStep_ = 0;
    bool showSummary_ = false;
    bool goingForward_ = true;
    bool successShown_ = false;
    std::optional<QString> nameError_;
    QString lastQuery_;
    TextController* newDeviceCtrl_;
    TextController* searchCtrl_;

    bool opened_ = false;
    bool autoPickPending_ = false;
    int sheetsOpened_ = 0;
    std::optional<bool> builtWide_;
    std::optional<bool> builtSuccessWide_;
    int railStep_ = -1;
    SetupThemeScope* themeScope_ = nullptr;
    QWidget* scaffold_ = nullptr;
    QVBoxLayout* railHolder_ = nullptr;
    QPointer<QWidget> rail_;
    SetupStepArea* stepArea_ = nullptr;
    SetupNavBar* navBar_ = nullptr;
    QString builtKey_;
    QString builtSignature_;
};
