#pragma once

#include <QWidget>
#include <vector>

#include "features/point_of_sale/domain/entities/pos_order_entity.h"

class PosDataGrid;
class QLabel;

// The lines of a stored order on the POS grid, with sums under quantity and the money columns
// over the rows shown after filtering; "No order items found" without lines.
class PosOrderItemsTable : public QWidget {
public:
    explicit PosOrderItemsTable(QWidget* parent = nullptr);
    void setLines(std::vector<PosOrderDetailsEntity> lines);
    PosDataGrid* grid() const { return grid_; }
    bool showsEmpty() const;
    // A money cell or a footer: a number unchanged, text read as a decimal, 0 otherwise.
    static double moneyValue(const QVariant& value);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    std::vector<PosOrderDetailsEntity> lines_;
    QLabel* empty_;
    PosDataGrid* grid_ = nullptr;
    QString gridLanguage_;
};
