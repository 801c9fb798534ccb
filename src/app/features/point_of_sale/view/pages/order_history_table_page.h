#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "core/components/database/engine/watch_hub.h"
#include "core/constant/order_status.h"
#include "features/point_of_sale/domain/entities/pos_order_entity.h"

class AppFilterChip;
class AppPageHeader;
class CreateOrderUseCase;
class PosDataGrid;
class KitText;
class QLabel;
class QLineEdit;
class QHBoxLayout;
class ActivePosSessionUseCase;
class TextController;

enum class OrderFilter { all, currentSession, onProcess, completed };

// Completed when the status, in lower case, is "completed"; anything else is in progress.
OrderStatusType statusForOrder(const PosOrderEntity& order);
// The orders that match the search (trimmed by the caller; customer name, phone, reference number,
// ignoring case) and the filter, in their incoming order.
std::vector<PosOrderEntity> applyOrderFilters(const std::vector<PosOrderEntity>& orders, OrderFilter filter,
                                              const QString& search, std::optional<qint64> sessionId);

// Every stored point-of-sale order, newest first, with filter chips, a search and a table whose
// double-tap opens the order shown in that row.
class OrderHistoryTablePage : public QWidget {
public:
    struct Options {
        std::function<void(const PosOrderEntity&)> onOpenOrder{};
        std::function<void()> onBack{};
        // Replaces the kit's wide app bar when given.
        std::function<QWidget*(QWidget* parent)> appBarBuilder{};
    };

    OrderHistoryTablePage(CreateOrderUseCase& useCase, ActivePosSessionUseCase& session, Options options,
                          QWidget* parent = nullptr);

    void setFilter(OrderFilter filter);
    void setSearch(const QString& text);
    OrderFilter filter() const { return filter_; }
    QString search() const { return search_; }
    const std::vector<PosOrderEntity>& shownOrders() const { return shown_; }
    PosDataGrid* grid() const { return grid_; }
    bool showsEmpty() const;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void rebuildTexts();
    void openShownRow(int shownIndex);

    CreateOrderUseCase& useCase_;
    Options options_;
    std::vector<PosOrderEntity> orders_;
    std::vector<PosOrderEntity> shown_;
    std::optional<qint64> sessionId_;
    OrderFilter filter_ = OrderFilter::all;
    QString search_;
    TextController* searchCtrl_;
    QWidget* searchField_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;
    AppPageHeader* title_;
    QHBoxLayout* chipRow_ = nullptr;
    std::vector<AppFilterChip*> chips_;
    QWidget* tableHost_;
    QWidget* empty_;
    KitText* emptyText_;
    PosDataGrid* grid_ = nullptr;
    QString gridLanguage_;
    db::WatchSubscription ordersWatch_;
    db::WatchSubscription sessionWatch_;
};
