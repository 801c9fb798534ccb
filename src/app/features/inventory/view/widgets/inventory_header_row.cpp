/*
 * Builds the inventory's action row in one of two layouts, fixed by isWide at construction: a page
 * header with two labelled buttons, or two round buttons. The ThemeFollower callback runs
 * retranslate(), which relabels the wide buttons in place but rebuilds the round ones. Presses in
 * both layouts go through pressAdd() and pressCreateOrder(), so the permission check sits in one
 * place, ahead of the caller's callbacks.
 */
#include "features/inventory/view/widgets/inventory_header_row.h"

#include <QHBoxLayout>

#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_circle_action.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_page_header.h"
#include "ui_kit/widgets/theme_follower.h"

InventoryHeaderRow::InventoryHeaderRow(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("inventoryHeaderRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Only the wide layout creates header_, add_ and create_; in the narrow one they stay null, so
    // addButton() and createButton() return null there.
    if (options_.isWide) {
        AppPageHeader::Options header;
        header.titleEn = QStringLiteral("Inventory");
        header.titleAr = QStringLiteral("المخزون");
        header_ = new AppPageHeader(std::move(header), this);
        header_->setObjectName(QStringLiteral("inventoryTitle"));
        AppActionButton::Options outlined;
        outlined.filled = false;
        outlined.icon = QStringLiteral("building-store");
        // The label starts empty because retranslate() supplies it in the current language.
        add_ = new AppActionButton(QString(), [this] { pressAdd(); }, outlined, this);
        add_->setObjectName(QStringLiteral("inventoryAddItem"));
        AppActionButton::Options filled;
        filled.icon = QStringLiteral("box");
        create_ = new AppActionButton(QString(), [this] { pressCreateOrder(); }, filled, this);
        create_->setObjectName(QStringLiteral("inventoryCreateOrder"));
        header_->addAction(add_);
        header_->addAction(create_);
        row->addWidget(header_, 1);
    }
    ThemeFollower::install(this, [this] { retranslate(); });
}

QString InventoryHeaderRow::noPermissionText(const QWidget* c) {
    return ctx::tr2(c, QStringLiteral("You don't have permission to perform this action."),
                    QStringLiteral("ليس لديك صلاحية لتنفيذ هذا الإجراء."));
}

void InventoryHeaderRow::retranslate() {
    const QString addText = ctx::tr2(this, QStringLiteral("Add item"), QStringLiteral("إضافة عنصر"));
    const QString createText = ctx::tr2(this, QStringLiteral("Create order"), QStringLiteral("إنشاء طلب"));
    if (options_.isWide) {
        add_->setLabel(addText);
        create_->setLabel(createText);
        return;
    }
    // The round actions draw their label themselves: made again in the new language.
    auto* row = static_cast<QHBoxLayout*>(layout());
    // On the first run both pointers are null and delete does nothing. Later, the old circles must
    // go before the pointers are overwritten, and the loop below removes the leftover stretches,
    // which would otherwise grow by three on each rebuild.
    delete createCircle_;
    delete addCircle_;
    while (QLayoutItem* item = row->takeAt(0)) delete item;
    createCircle_ = new AppCircleAction(QStringLiteral("box"), createText, [this] { pressCreateOrder(); },
                                        options_.canCreateOrder, 35, this);
    createCircle_->setObjectName(QStringLiteral("inventoryCreateOrder"));
    addCircle_ = new AppCircleAction(QStringLiteral("building-store"), addText, [this] { pressAdd(); }, options_.canAddProduct, 35,
                                     this);
    addCircle_->setObjectName(QStringLiteral("inventoryAddItem"));
    // Three equal stretches share the free width, leaving the same gap before, between and after
    // the circles.
    row->addStretch();
    row->addWidget(createCircle_);
    row->addStretch();
    row->addWidget(addCircle_);
    row->addStretch();
}

void InventoryHeaderRow::pressAdd() {
    // Permission is tested at press time, before the callback, so a caller's onAdd never runs
    // without canAddProduct. With permission but an empty callback, the press does nothing.
    if (!options_.canAddProduct) return notifyNoPermission();
    if (options_.onAdd) options_.onAdd();
}

void InventoryHeaderRow::pressCreateOrder() {
    if (!options_.canCreateOrder) return notifyNoPermission();
    if (options_.onCreateOrder) options_.onCreateOrder();
}

void InventoryHeaderRow::notifyNoPermission() {
    ctx::clearSnackBarStack(this);
    ctx::showSnackBarMessage(this, QStringLiteral("lock"), noPermissionText(this), true);
}
