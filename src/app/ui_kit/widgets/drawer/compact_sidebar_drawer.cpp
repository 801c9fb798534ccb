/*
 * Builds the whole drawer once, in the constructor: each action is moved into a tile of its own,
 * which runs it from then on, and the tiles are kept in the order given. Only the main entries sit
 * in the scroll area, so the header, the footer entries and the settings box hold their place
 * while the list moves. The background colour is looked up at each paint.
 */
#include "ui_kit/widgets/drawer/compact_sidebar_drawer.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/drawer/drawer_action_tile.h"
#include "ui_kit/widgets/drawer/drawer_header.h"
#include "ui_kit/widgets/drawer/drawer_settings_section.h"
#include "ui_kit/widgets/holder_layout.h"

CompactSidebarDrawer::CompactSidebarDrawer(const QString& title, QWidget* subtitle, QWidget* leading,
                                           std::vector<CompactSidebarDrawerAction> actions,
                                           std::vector<CompactSidebarDrawerAction> footerActions, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("compactSidebarDrawer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 10);
    column->setSpacing(0);
    header_ = new DrawerHeader(leading, title, subtitle, this);
    column->addWidget(header_);
    column->addSpacing(10);
    auto* list = new QWidget;
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(8);
    for (auto& a : actions) {
        auto* tile = new DrawerActionTile(std::move(a), list);
        tiles_.push_back(tile);
        listLayout->addWidget(tile);
    }
    // Takes the spare height below a short list, so the tiles stay together at the top.
    listLayout->addStretch(1);
    auto* scroll = seeThroughScrollArea(list);
    scroll->setObjectName(QStringLiteral("drawerEntries"));
    // The only stretching item of the column: it takes the height the others leave, which pins the
    // footer and settings to the bottom.
    column->addWidget(scroll, 1);
    if (!footerActions.empty()) {
        column->addSpacing(8);
        for (auto& a : footerActions) {
            auto* tile = new DrawerActionTile(std::move(a), this);
            footerTiles_.push_back(tile);
            column->addWidget(tile);
            column->addSpacing(8);
        }
    }
    settings_ = new DrawerSettingsSection(this);
    column->addWidget(settings_);
}

QSize CompactSidebarDrawer::sizeHint() const {
    // The fraction is cut off: a width of 375 gives 262, not 262.5.
    return QSize(int(ctx::deviceSizeWidth(this) * 0.7), QWidget::sizeHint().height());
}

void CompactSidebarDrawer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ctx::colorScheme(this).surfaceContainerLow);
}
