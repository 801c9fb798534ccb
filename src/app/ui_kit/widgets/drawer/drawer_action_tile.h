#pragma once

#include <QWidget>

#include "ui_kit/widgets/drawer/compact_sidebar_drawer_action.h"

class KitText;

// One drawer entry: a rounded card (error-container at 35 % when destructive) with the glyph,
// the title over the subtitle, and a chevron at the end; a tap anywhere runs the entry.
class DrawerActionTile : public QWidget {
public:
    explicit DrawerActionTile(CompactSidebarDrawerAction action, QWidget* parent = nullptr);
    const CompactSidebarDrawerAction& action() const { return action_; }
    KitText* titleText() const { return title_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CompactSidebarDrawerAction action_;
    KitText* title_;
};
