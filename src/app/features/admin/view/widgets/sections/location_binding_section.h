#pragma once

#include <QPointer>
#include <QWidget>

#include "features/admin/view/admin_panel_services.h"

class QVBoxLayout;

// What the device is bound to (tenant, location, device name, status), with an Edit button
// that opens the rebind wizard in its place; the wizard's close brings the card back. The card
// follows the session snapshot.
class LocationBindingSection : public QWidget {
public:
    LocationBindingSection(QWidget* context, AdminPanelServices services, QWidget* parent = nullptr);

    bool isEditing() const { return editing_; }
    void setEditing(bool editing);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    QWidget* context_;
    AdminPanelServices services_;
    QVBoxLayout* column_;
    QPointer<QWidget> content_;
    bool editing_ = false;
    bool following_ = false;
};
