#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "features/location/api/setup_records.h"

class QWidget;
class TextController;

// What the location step lists below its search bar.
struct SetupLocationResults {
    QList<SetupLocation> locations;
    std::optional<QString> selectedId;
    bool loading = false;
    bool loadingMore = false;
    std::optional<QString> errorMessage;
    int total = 0;
    QString query;  // the search text the empty state speaks of
    bool operator==(const SetupLocationResults&) const = default;
};

// The devices the device step lists below its name field.
struct SetupDeviceResults {
    QList<SetupDevice> devices;
    bool loading = false;
    bool loadingMore = false;
    std::optional<QString> errorMessage;
    int total = 0;
    bool operator==(const SetupDeviceResults&) const = default;
};

// The device setup's step screens for another feature's flow over the run's binding (the admin's
// rebind). Each call makes a new widget under `parent`; the location and device steps are then
// updated in place, so their fields keep the focus.
class SetupStepViews {
public:
    virtual ~SetupStepViews() = default;

    virtual QWidget* tenantPick(QList<SetupTenant> tenants, std::optional<QString> selectedId,
                                std::function<void(QString)> onSelect, bool compact, QWidget* parent) const = 0;
    virtual QWidget* userTypePick(std::optional<bool> isPersonal, std::function<void(bool)> onSelect, bool compact,
                                  QWidget* parent) const = 0;
    virtual QWidget* locationPick(QList<SetupLocation> locations, std::optional<QString> selectedId,
                                  std::function<void(QString)> onSelect, const QString& tenantName,
                                  TextController* searchController, bool loading, bool loadingMore,
                                  std::optional<QString> errorMessage, std::function<void()> onRetry,
                                  std::function<void()> onLoadMore, int total, QWidget* parent) const = 0;
    virtual QWidget* deviceRegister(QList<SetupDevice> devices, const QString& locationName,
                                    TextController* nameController, std::function<void()> onNameChanged, bool loading,
                                    bool loadingMore, std::optional<QString> errorMessage,
                                    std::optional<QString> serverNameError, std::function<void()> onRetry,
                                    std::function<void()> onLoadMore, int total, bool sameLocation,
                                    QWidget* parent) const = 0;
    virtual QWidget* confirm(const QString& tenantName, const QString& locationName, const QString& deviceLabel,
                             const QString& modeLabel, bool isPersonal, QWidget* parent) const = 0;
    virtual QWidget* success(const QString& tenantName, const QString& tenantInitials, const QString& locationName,
                             const QString& deviceLabel, std::function<void()> onContinue, const QString& modeLabel,
                             bool isPersonal, const QString& title, const QString& message, const QString& buttonLabel,
                             QWidget* parent) const = 0;

    // Shows other results in a location step made here; false for any other widget.
    virtual bool showLocations(QWidget* step, SetupLocationResults results) const = 0;
    // Shows other devices and the server's name error in a device step made here; false for any
    // other widget.
    virtual bool showDevices(QWidget* step, SetupDeviceResults devices, std::optional<QString> serverNameError) const = 0;
};
