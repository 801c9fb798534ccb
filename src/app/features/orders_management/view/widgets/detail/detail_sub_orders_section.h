#pragma once

#include <QDateTime>
#include <functional>
#include <optional>

#include "features/orders_management/domain/entities/order_config_entity.h"
#include "features/orders_management/domain/entities/order_entity.h"
#include "features/orders_management/view/widgets/detail/detail_section.h"

class Clock;
class QAbstractButton;

// Opens a sub-order's own detail.
using OpenSubOrder = std::function<void(OrderPtr subOrder)>;
// Opens a parent's detail: its id and, when the sub-order carried it, the parent in full.
using OpenParentOrder = std::function<void(int parentId, OrderPtr parent)>;

// The values the sub-order and parent rows show.
namespace sub_order_rows {
// "05 Mar 2025": two-digit day, English month abbreviation, year, in local time, in both languages.
QString tableDate(const QDateTime& created);
// The English names of where a sub-order goes from and to; "—" when missing or for a main order.
QString fromName(const OrderEntity& order);
QString toName(const OrderEntity& order);
// The sub-order's status by the configured sub-order definition, its own map, else the wire text.
QString subOrderStatusLabel(bool arabic, const OrderEntity& order, const std::optional<OrderConfigEntity>& config);
// The parent's status by the configured order definition, else the status itself; "—" when empty.
QString parentStatusLabel(bool arabic, const std::optional<QString>& status, const std::optional<OrderConfigEntity>& config);
// "#ORD-9" / "#طلب-9".
QString parentReference(bool arabic, int parentId);
}  // namespace sub_order_rows

// One sub-order of the wide table: reference, creation date, item count, from, to, status and,
// when it can be opened, the eye. Odd rows are tinted.
class SubOrderRow : public QWidget {
public:
    SubOrderRow(OrderPtr order, int index, const std::optional<OrderConfigEntity>& config, OpenSubOrder onOpen, bool arabic,
                QWidget* parent = nullptr);
    bool isTinted() const { return index_ % 2 == 1; }
    QAbstractButton* openButton() const { return open_; }
    // The cells' texts, start to end (the status chip's label last).
    QStringList cellTexts() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int index_;
    QAbstractButton* open_ = nullptr;
};

// One sub-order of the compact list: reference and status, date and item count, from → to. A
// tap opens it when it can be opened.
class CompactSubOrderTile : public QWidget {
public:
    CompactSubOrderTile(OrderPtr order, const std::optional<OrderConfigEntity>& config, OpenSubOrder onOpen, bool arabic,
                        const QDateTime& now, QWidget* parent = nullptr);
    bool opens() const { return static_cast<bool>(onOpen_); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    OrderPtr order_;
    OpenSubOrder onOpen_;
};

// "Sub Orders" with its count: a table from a 920 wide window, tiles below. Without an open
// action the rows and tiles only show.
class DetailSubOrdersSection : public DetailSection {
public:
    DetailSubOrdersSection(QList<OrderPtr> subOrders, std::optional<OrderConfigEntity> config, bool modal, OpenSubOrder onOpen,
                           Clock* clock, QWidget* parent = nullptr);
    void setSubOrders(QList<OrderPtr> subOrders, std::optional<OrderConfigEntity> config);
    QList<SubOrderRow*> rows() const;
    QList<CompactSubOrderTile*> tiles() const;

protected:
    QWidget* build(bool wide, bool arabic) override;

private:
    QList<OrderPtr> subOrders_;
    std::optional<OrderConfigEntity> config_;
    bool modal_;
    OpenSubOrder onOpen_;
    Clock* clock_;
};

// "Main Order": the parent of a sub-order, as one table row wide and as a card compact, with
// the way to its detail. Nothing when the sub-order names no parent.
class SubOrderParentSection : public DetailSection {
public:
    SubOrderParentSection(OrderPtr subOrder, std::optional<OrderConfigEntity> config, OpenParentOrder onOpen, Clock* clock,
                          QWidget* parent = nullptr);
    void setOrder(OrderPtr subOrder, std::optional<OrderConfigEntity> config);
    // Opens the parent, as its eye or link does.
    void openParent();
    QStringList texts() const;

protected:
    QWidget* build(bool wide, bool arabic) override;

private:
    OrderPtr order_;
    std::optional<OrderConfigEntity> config_;
    OpenParentOrder onOpen_;
    Clock* clock_;
};
