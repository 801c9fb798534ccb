#pragma once

#include <QWidget>
#include <optional>

#include "features/inventory/domain/entities/inventory_item_entity.h"

class KitText;
class QLabel;
class SarPrice;

// One item just added by a scan: a check, the name and barcode, the price with tax and "×n".
class RecentScanChip : public QWidget {
public:
    RecentScanChip(InventoryItemEntity item, qint64 quantity, std::optional<double> width = {}, bool onDark = false,
                   QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();

    InventoryItemEntity item_;
    qint64 quantity_;
    bool onDark_;
    QLabel* check_;
    KitText* name_;
    KitText* barcode_;
    QLabel* count_;
};
