#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "features/admin/domain/admin_section.h"

// The admin sections grouped by category in one scrolling list: rail rows (one selected) for
// the wide layout, cards for the narrow one. A tap calls onSelected with the section.
class AdminSectionList : public QWidget {
public:
    AdminSectionList(std::function<void(AdminSection)> onSelected, std::optional<AdminSection> selected, bool rail,
                     QWidget* context, QWidget* parent = nullptr);

    // The entry of a section (a rail row or a card).
    QWidget* entryOf(AdminSection section) const;
    // The category headers shown, in order, as they read (capitals).
    QStringList headerTexts() const;
    void setSelected(std::optional<AdminSection> selected);
    std::optional<AdminSection> selected() const { return selected_; }

private:
    std::function<void(AdminSection)> onSelected_;
    std::optional<AdminSection> selected_;
    bool rail_;
};
