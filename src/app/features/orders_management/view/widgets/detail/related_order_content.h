#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/orders_management/domain/entities/order_config_entity.h"
#include "features/orders_management/view/state/orders_state.h"
#include "features/orders_management/view/widgets/shared/document_viewer.h"

class AppSectionCard;
class Clock;
class OrdersBloc;

// What the related-order modal and drawer reach: the page's state holder (held weakly, as a
// modal may outlive its page), the run's clock and the document viewer.
struct RelatedOrderDeps {
    QPointer<OrdersBloc> bloc;
    Clock* clock = nullptr;
    DocumentViewerDeps viewer;
};

// The content of a related-order modal. It follows the state holder's detail slice once the
// slice is about its order (by id and kind), building its child afresh on each change by value
// and on a language or theme change, and closes its own route when the state holder goes.
class DetailSliceFollower : public QWidget {
public:
    using Builder = std::function<QWidget*(const OrderDetailSection& detail, QWidget* parent)>;

    DetailSliceFollower(QPointer<OrdersBloc> bloc, int orderId, OrderType type, OrderDetailSection initial, Builder builder,
                        QWidget* parent = nullptr);

    const OrderDetailSection& shown() const { return shown_; }
    QWidget* child() const { return child_; }
    int buildCount() const { return buildCount_; }

private:
    void follow();
    void build();
    void closeRoute();

    QPointer<OrdersBloc> bloc_;
    int orderId_;
    OrderType type_;
    OrderDetailSection shown_;
    Builder builder_;
    bool matched_ = false;
    QPointer<QWidget> child_;
    int buildCount_ = 0;
};

// The pieces the modal and the drawer share.
namespace related_order {
// Whether the context's device class is a small one (handheld or mobile).
bool isCompact(const QWidget* context);
// The status chip by the configured definition of the order's kind.
QWidget* statusChip(bool arabic, const OrderEntity& order, const std::optional<OrderConfigEntity>& config);
// "Order Information", tinted, the status chip trailing: the fields two per row, 24 across, 16 down.
AppSectionCard* infoCard(bool arabic, const QList<QWidget*>& fields, QWidget* trailing, bool modal);
// The items as read-only cards 12 apart in a tinted card with their count (primary on primary
// at 9 %), without a divider.
AppSectionCard* itemsCard(const QWidget* context, const QString& title, bool arabic, const QList<OrderItemEntity>& items, bool collapsible, bool modal);
// Opens the content in a modal from the start side, at most 480 wide, titled in the current
// language (and again on a language change).
void open(QWidget* context, QWidget* content, const char16_t* titleEn, const char16_t* titleAr);
// The 2 px bar across the top of a loading modal.
QWidget* loadingBar();
}  // namespace related_order
