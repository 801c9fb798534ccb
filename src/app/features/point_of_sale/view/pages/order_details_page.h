#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/components/database/engine/watch_hub.h"
#include "features/point_of_sale/domain/entities/pos_order_entity.h"
#include "features/point_of_sale/domain/entities/receipt_data.h"
#include "features/point_of_sale/domain/entities/tender_entity.h"

class CreateOrderUseCase;
class PosOrderItemsTable;
class QLabel;
class QScrollArea;
class QStackedLayout;

// The order's status as shown: completed, in progress, or the stored text.
QString localizedOrderStatus(const QWidget* context, const QString& status);
// Each tender's trimmed method once, in order of first appearance; empty ones left out.
QStringList uniqueTenderMethods(const std::vector<TenderEntity>& tenders);

// One stored order, live: its customer, order and payment cards, its lines and tenders, and the
// reprint of its receipt. An order that reconciliation moves to its server id stays on screen.
class OrderDetailsPage : public QWidget {
public:
    struct Options {
        std::function<void()> onBack{};
        // The current session, read at each reprint.
        std::function<AppSessionSnapshotPtr()> session{};
        // Prints a reprinted receipt (the documents service and the printer).
        std::function<void(QWidget* context, ReceiptData data)> printReceipt{};
        std::function<QWidget*(QWidget* parent)> appBarBuilder{};
    };

    OrderDetailsPage(CreateOrderUseCase& useCase, qint64 id, std::optional<PosOrderEntity> order, Options options,
                     QWidget* parent = nullptr);

    qint64 orderId() const { return id_; }
    const std::optional<PosOrderEntity>& order() const { return order_; }
    const std::vector<PosOrderDetailsEntity>& lines() const { return lines_; }
    const std::vector<TenderEntity>& tenders() const { return tenders_; }
    // The reprint path: refused without lines ("No order items found").
    void printReceipt();
    void openTenders();
    void showMenuToast(int action);
    PosOrderItemsTable* itemsTable() const { return items_; }
    bool showsNoOrder() const;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void watch(qint64 id);
    void onOrder(const std::optional<PosOrderEntity>& order);
    void render();
    void relayout();

    CreateOrderUseCase& useCase_;
    Options options_;
    qint64 id_;
    std::optional<PosOrderEntity> order_;
    std::vector<PosOrderDetailsEntity> lines_;
    std::vector<TenderEntity> tenders_;
    bool following_ = false;
    bool wide_ = true;
    QStackedLayout* stack_;
    QLabel* noOrder_;
    QScrollArea* scroll_;
    QWidget* body_;
    QWidget* summary_;
    PosOrderItemsTable* items_;
    db::WatchSubscription orderWatch_;
    db::WatchSubscription linesWatch_;
    db::WatchSubscription tendersWatch_;
};
