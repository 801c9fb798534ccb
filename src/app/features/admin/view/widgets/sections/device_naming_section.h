#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "features/location/api/location_binding_flow.h"

class AppActionButton;
class DeviceNameField;
class QVBoxLayout;
class TextController;

// The device's current name and the field that renames it through the run's binding state
// holder. The field starts with the current name; a rename's outcome shows as a snack bar and
// returns the holder to idle.
class DeviceNamingSection : public QWidget {
public:
    // `binding` reads the run's binding state holder (none: the field renames nothing).
    DeviceNamingSection(QWidget* context, std::function<std::shared_ptr<LocationBindingFlow>()> binding,
                        QWidget* parent = nullptr);
    ~DeviceNamingSection() override;

    TextController* nameController() const { return name_; }
    AppActionButton* renameButton() const { return button_; }
    // The snapshot's device name, "—" without one.
    QString currentName() const;
    bool canRename() const;
    void submit();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();
    void fillFromSnapshot();
    void onBindingState();

    QWidget* context_;
    TextController* name_;
    std::function<std::shared_ptr<LocationBindingFlow>()> binding_;
    std::shared_ptr<LocationBindingFlow> bloc_;
    BindStatus lastStatus_ = BindStatusIdle{};
    QVBoxLayout* cardSlot_ = nullptr;
    QPointer<QWidget> card_;
    AppActionButton* button_ = nullptr;
    bool opened_ = false;
};
