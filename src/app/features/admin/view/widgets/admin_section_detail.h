#pragma once

#include <QWidget>

#include "features/admin/domain/admin_section.h"
#include "features/admin/view/admin_panel_services.h"

// The content of one admin section: the location binding and device naming sections, and the
// coming-soon view for every other one.
class AdminSectionDetail : public QWidget {
public:
    AdminSectionDetail(AdminSection section, QWidget* context, const AdminPanelServices& services, QWidget* parent = nullptr);
    AdminSection section() const { return section_; }

private:
    AdminSection section_;
};

// A section still in development: the trail, the title and description, and a card saying
// the section will come in an upcoming release.
class AdminComingSoonView : public QWidget {
public:
    AdminComingSoonView(AdminSection section, QWidget* context, QWidget* parent = nullptr);
    // "<title> will be configurable from here in an upcoming release." or its Arabic form.
    static QString sentence(AdminSection section, bool arabic);
};
