/*
 * Declares the concrete factory that a flow reaches through the SetupStepViews interface. Seven
 * const methods each create one step, and two more push fresh results into a step created earlier.
 * The object has no fields, so the only link between the two groups is the QWidget pointer that
 * the caller keeps.
 */
#pragma once

#include "features/location/api/setup_step_views.h"

// The setup's own step widgets behind the step views another feature's flow asks for.
class SetupStepViewsImpl final : public SetupStepViews {
public:
    // An absent selectedId means that no tenant is chosen yet; onSelect receives the id of the
    // tapped tenant.
    QWidget* tenantPick(QList<SetupTenant> tenants, std::optional<QString> selectedId,
                        std::function<void(QString)> onSelect, bool compact, QWidget* parent) const override;
    QWidget* userTypePick(std::optional<bool> isPersonal, std::function<void(bool)> onSelect, bool compact,
                          QWidget* parent) const override;
    QWidget* locationPick(QList<SetupLocation> locations, std::optional<QString> selectedId,
                          std::function<void(QString)> onSelect, const QString& tenantName,
                          TextController* searchController, bool loading, bool loadingMore,
                          std::optional<QString> errorMessage, std::function<void()> onRetry,
                          std::function<void()> onLoadMore, int total, QWidget* parent) const override;
    // Of the two optional texts, serverNameError can be replaced later through showDevices.
    QWidget* deviceRegister(QList<SetupDevice> devices, const QString& locationName, TextController* nameController,
                            std::function<void()> onNameChanged, bool loading, bool loadingMore,
                            std::optional<QString> errorMessage, std::optional<QString> serverNameError,
                            std::function<void()> onRetry, std::function<void()> onLoadMore, int total,
                            bool sameLocation, QWidget* parent) const override;
    QWidget* confirm(const QString& tenantName, const QString& locationName, const QString& deviceLabel,
                     const QString& modeLabel, bool isPersonal, QWidget* parent) const override;
    // The caller supplies the title, message and button text, so the same view can close different
    // flows.
    QWidget* success(const QString& tenantName, const QString& tenantInitials, const QString& locationName,
                     const QString& deviceLabel, std::function<void()> onContinue, const QString& modeLabel,
                     bool isPersonal, const QString& title, const QString& message, const QString& buttonLabel,
                     QWidget* parent) const override;
    // Expects the widget that locationPick returned; a false result tells the caller that the step
    // on screen is a different one.
    bool showLocations(QWidget* step, SetupLocationResults results) const override;
    // Works on the widget from deviceRegister and leaves other widgets untouched, returning false
    // for them.
    bool showDevices(QWidget* step, SetupDeviceResults devices, std::optional<QString> serverNameError) const override;
};
