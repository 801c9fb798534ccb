/*
 * Builds the setup step widgets and hands them out as plain QWidget pointers, so a caller works
 * with steps without knowing their concrete classes. The factory methods move the lists, callbacks
 * and optional values they receive by value into the new widget and keep nothing themselves, which
 * is why they can be const. Later data for a step comes back in through showLocations and
 * showDevices, which recover the concrete type from the QWidget pointer and report with a bool
 * whether it matched.
 */
#include "features/location/view/widgets/setup/steps/setup_step_views_impl.h"

#include "features/location/view/widgets/setup/steps/confirm_step.h"
#include "features/location/view/widgets/setup/steps/device_register_step.h"
#include "features/location/view/widgets/setup/steps/location_pick_step.h"
#include "features/location/view/widgets/setup/steps/setup_success_view.h"
#include "features/location/view/widgets/setup/steps/tenant_pick_step.h"
#include "features/location/view/widgets/setup/steps/user_type_pick_step.h"

// The returned step belongs to the given parent under Qt's parent rule; with a null parent the
// caller has to delete it or place it in a widget that takes it over.
QWidget* SetupStepViewsImpl::tenantPick(QList<SetupTenant> tenants, std::optional<QString> selectedId,
                                        std::function<void(QString)> onSelect, bool compact, QWidget* parent) const {
    return new TenantPickStep(std::move(tenants), std::move(selectedId), std::move(onSelect), compact, parent);
}

// The optional is passed on as it is, so "not chosen yet" stays distinct from a choice of false,
// which stands for the shared device.
QWidget* SetupStepViewsImpl::userTypePick(std::optional<bool> isPersonal, std::function<void(bool)> onSelect,
                                          bool compact, QWidget* parent) const {
    return new UserTypePickStep(isPersonal, std::move(onSelect), compact, parent);
}

QWidget* SetupStepViewsImpl::locationPick(QList<SetupLocation> locations, std::optional<QString> selectedId,
                                          std::function<void(QString)> onSelect, const QString& tenantName,
                                          TextController* searchController, bool loading, bool loadingMore,
                                          std::optional<QString> errorMessage, std::function<void()> onRetry,
                                          std::function<void()> onLoadMore, int total, QWidget* parent) const {
    // The arguments are positional, and loading and loadingMore are neighbouring bools, as are the
    // two void callbacks, so a swapped pair would still compile.
    return new LocationPickStep(std::move(locations), std::move(selectedId), std::move(onSelect), tenantName,
                                searchController, loading, loadingMore, std::move(errorMessage), std::move(onRetry),
                                std::move(onLoadMore), total, parent);
}

QWidget* SetupStepViewsImpl::deviceRegister(QList<SetupDevice> devices, const QString& locationName,
                                            TextController* nameController, std::function<void()> onNameChanged,
                                            bool loading, bool loadingMore, std::optional<QString> errorMessage,
                                            std::optional<QString> serverNameError, std::function<void()> onRetry,
                                            std::function<void()> onLoadMore, int total, bool sameLocation,
                                            QWidget* parent) const {
    return new DeviceRegisterStep(std::move(devices), locationName, nameController, std::move(onNameChanged), loading,
                                  loadingMore, std::move(errorMessage), std::move(serverNameError), std::move(onRetry),
                                  std::move(onLoadMore), total, sameLocation, parent);
}

QWidget* SetupStepViewsImpl::confirm(const QString& tenantName, const QString& locationName, const QString& deviceLabel,
                                     const QString& modeLabel, bool isPersonal, QWidget* parent) const {
    return new ConfirmStep(tenantName, locationName, deviceLabel, modeLabel, isPersonal, parent);
}

QWidget* SetupStepViewsImpl::success(const QString& tenantName, const QString& tenantInitials,
                                     const QString& locationName, const QString& deviceLabel,
                                     std::function<void()> onContinue, const QString& modeLabel, bool isPersonal,
                                     const QString& title, const QString& message, const QString& buttonLabel,
                                     QWidget* parent) const {
    return new SetupSuccessView(tenantName, tenantInitials, locationName, deviceLabel, std::move(onContinue), modeLabel,
                                isPersonal, title, message, buttonLabel, parent);
}

// Updates a step that is already on screen instead of building a new one. The result is true just
// when the step is a LocationPickStep; a null step or another widget gives false and the results
// are dropped.
bool SetupStepViewsImpl::showLocations(QWidget* step, SetupLocationResults results) const {
    auto* locations = dynamic_cast<LocationPickStep*>(step);
    if (locations) locations->setResults(std::move(results));
    return locations != nullptr;
}

// Refreshes the device list and the server's name error together. An absent error is passed on
// too, so every successful call hands the step both values.
bool SetupStepViewsImpl::showDevices(QWidget* step, SetupDeviceResults devices,
                                     std::optional<QString> serverNameError) const {
    // The cast checks the type at run time and yields null for a null pointer or another step, so
    // neither setter runs on the wrong widget.
    auto* register_ = dynamic_cast<DeviceRegisterStep*>(step);
    if (!register_) return false;
    register_->setDevices(std::move(devices));
    register_->setServerNameError(std::move(serverNameError));
    return true;
}
