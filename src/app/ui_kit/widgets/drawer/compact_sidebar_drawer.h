#pragma once

#include <QWidget>
#include <vector>

#include "ui_kit/widgets/drawer/compact_sidebar_drawer_action.h"

class DrawerActionTile;
class DrawerHeader;
class DrawerSettingsSection;

// The narrow screens' drawer: 70 % of the window wide, the header, a scrolling list of
// entries, the footer entries and the settings box at the bottom.
class CompactSidebarDrawer : public QWidget {
public:
    CompactSidebarDrawer(const QString& title, QWidget* subtitle, QWidget* leading,
                         std::vector<CompactSidebarDrawerAction> actions,
                         std::vector<CompactSidebarDrawerAction> footerActions, QWidget* parent = nullptr);

    DrawerHeader* header() const { return header_; }
    std::vector<DrawerActionTile*> tiles() const { return tiles_; }
    std::vector<DrawerActionTile*> footerTiles() const { return footerTiles_; }
    DrawerSettingsSection* settingsSection() const { return settings_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DrawerHeader* header_;
    std::vector<DrawerActionTile*> tiles_;
    std::vector<DrawerActionTile*> footerTiles_;
    DrawerSettingsSection* settings_;
};
