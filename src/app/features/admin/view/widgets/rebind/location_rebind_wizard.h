#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "core/helpers/clock.h"
#include "features/admin/view/admin_panel_services.h"
#include "features/admin/view/widgets/rebind/rebind_texts.h"
#include "features/location/api/location_binding_state.h"
#include "features/location/api/setup_records.h"
#include "ui_kit/widgets/setup/setup_nav_bar.h"
#include "ui_kit/widgets/setup/setup_step_area.h"

class QVBoxLayout;
class TextController;

// Binds an already set-up device to another location (or the same one under another name or
// setup type) through the run's binding state holder, starting from the current binding: the
// setup's four steps and its summary inside a surface card under the admin trail. Further pages
// come by scrolling, at most one per 800 ms on the clock. It ends in a success view whose button
// closes the wizard, or resets the app when the bind asks for a new sign-in.
class LocationRebindWizard : public QWidget {
public:
    LocationRebindWizard(std::function<void()> onClose, Clock& clock, AdminPanelServices services, QWidget* parent = nullptr);
    ~LocationRebindWizard() override;

    int currentStep() const { return step_; }
    bool showsSummary() const { return summary_; }
    bool succeeded() const { return succeeded_; }
    bool requiresLogout() const { return requiresLogout_; }
    std::optional<QString> nameError() const { return nameError_; }
    std::optional<QString> bindError() const { return bindError_; }
    bool canAdvance() const;
    bool isBusy() const;
    // "success", "summary" or "step-<n>".
    QString bodyKey() const;
    QWidget* body() const { return body_; }
    // Holds the body and slides between bodies.
    SetupStepArea* stepArea() const { return stepArea_; }
    SetupNavBar* navBar() const { return navBar_; }
    TextController* deviceNameController() const { return newDeviceCtrl_; }
    TextController* searchController() const { return searchCtrl_; }

    void next();
    void back();
    // A scroll report of the body: asks for a further page near the end.
    void scrolled(int position, int extent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void start();
    void onState();
    void onStatusChanged(const LocationBindingState& previous, const LocationBindingState& current);
    void render();
    QWidget* buildBody(const QString& key);
    void updateBodyInPlace();
    void watchScrolling(QWidget* root);
    void later(std::function<void()> action);
    void selectTenant(const QString& id);
    void pickLocation(const QString& id);
    void maybePreselectLocation();
    void resetApp();

    const LocationBindingState& state() const;
    QString language() const;
    bool arabic() const;
    bool isSameLocation() const;
    QString tenantName() const;
    QString tenantInitials() const;
    QString locationName() const;
    QList<SetupDevice> registeredDevices() const;

    std::function<void()> onClose_;
    AdminPanelServices services_;
    LoadMoreGate gate_;
    std::shared_ptr<LocationBindingFlow> bloc_;
    LocationBindingState previous_;
    TextController* newDeviceCtrl_;
    TextController* searchCtrl_;
    int step_ = 0;
    bool forward_ = true;
    std::optional<QString> bindError_;
    bool succeeded_ = false;
    bool requiresLogout_ = false;
    bool summary_ = false;
    std::optional<QString> nameError_;
    bool opened_ = false;
    QVBoxLayout* cardColumn_ = nullptr;
    QPointer<QWidget> rail_;
    QPointer<SetupStepArea> stepArea_;
    QPointer<QWidget> body_;
    QString bodyKey_;
    QPointer<SetupNavBar> navBar_;
    int railStep_ = -1;
};
