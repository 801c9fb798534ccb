#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/location/api/setup_step_views.h"

class DeviceNameField;
class QVBoxLayout;
class TextController;

// Step 4: the device-name field and, below it, the devices already registered at the location
// (spinner, error with Retry, the first-device note, or the chips with their paging footer).
// A chip whose name equals the typed one (any case) turns to the error tone, and the field
// shows the duplicate message; else the server's name error. The page updates the list and the
// server error in place, so the field keeps its focus.
class DeviceRegisterStep : public QWidget {
public:
    using Devices = SetupDeviceResults;

    DeviceRegisterStep(QList<SetupDevice> devices, const QString& locationName, TextController* nameController,
                       std::function<void()> onNameChanged, bool loading, bool loadingMore,
                       std::optional<QString> errorMessage, std::optional<QString> serverNameError,
                       std::function<void()> onRetry, std::function<void()> onLoadMore, int total, bool sameLocation,
                       QWidget* parent = nullptr);

    void setDevices(Devices devices);
    void setServerNameError(std::optional<QString> error);
    const Devices& devices() const { return devices_; }
    bool isDuplicate() const;
    DeviceNameField* nameField() const { return field_; }
    QWidget* registeredArea() const { return area_; }
    static QString duplicateMessage(const QWidget* context);

private:
    void nameEdited();
    void refreshError();
    void rebuildArea();
    QWidget* buildArea();

    Devices devices_;
    TextController* nameController_;
    std::function<void()> onNameChanged_;
    std::optional<QString> serverNameError_;
    std::function<void()> onRetry_;
    std::function<void()> onLoadMore_;
    bool sameLocation_;
    DeviceNameField* field_;
    QVBoxLayout* areaHolder_;
    QPointer<QWidget> area_;
    QString shownName_;  // the trimmed name the chips were drawn for
};
