/*
 * Stacks the body's widgets in one column and lets the owner swap the banner and the content
 * later. A replaced widget is deleted here, so callers must not reuse it.
 */
#include "features/inventory/view/widgets/inventory_single_pane_body.h"

#include <QVBoxLayout>

InventorySinglePaneBody::InventorySinglePaneBody(QWidget* searchBar, QWidget* filtersBar, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("inventorySinglePaneBody"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    if (searchBar) column_->addWidget(searchBar);
    if (filtersBar) column_->addWidget(filtersBar);
    column_->addSpacing(12);
}

void InventorySinglePaneBody::setScanBanner(QWidget* banner) {
    // Passing the current banner again must return early, or it would be scheduled for deletion
    // while still shown.
    if (banner_ == banner) return;
    if (banner_) banner_->deleteLater();
    banner_ = banner;
    if (!banner) return;
    banner->setParent(this);
    banner->setContentsMargins(0, 8, 0, 0);
    column_->insertWidget(1, banner);
    banner->show();
}

void InventorySinglePaneBody::setContent(QWidget* content) {
    if (content_ == content) return;
    if (content_) content_->deleteLater();
    content_ = content;
    if (content) column_->addWidget(content, 1);
}
