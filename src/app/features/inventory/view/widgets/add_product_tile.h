#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/domain/entities/inventory_item_entity.h"

class AddProductInlinePanel;
class AppDivider;
class AppSpinner;
class InventoryIdentifierChipsWidget;
class InventoryStockPillWidget;
class KitText;
class QLabel;
class QPainter;
class SarPrice;

// One catalog item offered for adding: its name, codes, price with tax and stock, opening into
// the quantity panel. Lists paint collapsed tiles with paintCollapsed() and put a real tile on
// the expanded row only. Dimmed, with a spinner, while its item's add runs.
class AddProductTile : public QWidget {
public:
    struct Options {
        bool isAdding = false;
        bool lockExpanded = false;
        bool showCard = true;
        std::function<void(qint64 quantity)> onCompleted{};
        // Called when a tap folds or opens the tile (the list keeps which row is open).
        std::function<void(bool expanded)> onToggled{};
        // Told each time the panel sends an add.
        std::function<void()> onSent{};
    };
    static constexpr double kRadius = 12;
    static constexpr double kPadding = 12;

    AddProductTile(InventoryBloc& bloc, InventoryItemEntity item, Options options, QWidget* parent = nullptr);

    const InventoryItemEntity& item() const { return item_; }
    bool isExpanded() const { return expanded_; }
    bool isAdding() const { return options_.isAdding; }
    void setAdding(bool adding);
    void setExpanded(bool expanded);
    void toggle();
    AddProductInlinePanel* panel() const { return panel_; }
    QString titleText() const;

    // The review modal of one item: a dialog (at most 460 wide) from 920 wide, else a bottom
    // sheet; completes with the quantity added, or none when closed without adding.
    // `onSent` is told each time the review sends its add.
    static QCoro::Task<std::optional<int>> showReview(QWidget* context, InventoryBloc& bloc, InventoryItemEntity item,
                                                      std::function<void(const InventoryItemEntity&)> onSent = {});

    // A collapsed card tile as the lists paint it, and its height.
    static void paintCollapsed(QPainter& painter, const QRectF& rect, const InventoryItemEntity& item, bool isAdding,
                               const QWidget* context);
    static int collapsedHeight(const InventoryItemEntity& item, const QWidget* context);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void retranslate();
    void completed(qint64 quantity);
    void syncTrailing();

    QPointer<InventoryBloc> bloc_;
    InventoryItemEntity item_;
    Options options_;
    bool expanded_;
    KitText* name_;
    InventoryIdentifierChipsWidget* chips_;
    SarPrice* price_;
    InventoryStockPillWidget* pill_;
    QLabel* chevron_;
    AppSpinner* spinner_;
    AppDivider* divider_ = nullptr;
    AddProductInlinePanel* panel_ = nullptr;
    class QVBoxLayout* column_;
};
