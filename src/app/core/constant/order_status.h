#pragma once

#include <QString>
#include <array>
#include <optional>

// The status of an order or sub-order, with the wire text the server sends.
class OrderStatus {
public:
    enum Value {
        placed, pending, pendingPayment, processing, sentToPos, pickedUp, readyForPickup, missingTimeSlot,
        onTheWay, holded, complete, closed, returned, waitingForApproval, canceled, refunded, rejected,
        issue, partialUnavailable, fullUnavailable, subPending, waitingForAssignment, shipped, assignment,
        deleted, unknown,
    };
    static constexpr std::size_t count = 26;

    constexpr OrderStatus(Value value = unknown) : value_(value) {}  // NOLINT: a value converts implicitly
    constexpr operator Value() const { return value_; }

    // Every status, in the order above.
    static const std::array<OrderStatus, count>& values();
    // The status whose wire text equals `text` exactly; `unknown` for none or no text.
    static OrderStatus fromWire(const std::optional<QString>& text);

    QString wire() const;
    QString name() const;  // "onTheWay"
    QString describe() const { return QStringLiteral("OrderStatus.") + name(); }

private:
    Value value_;
};

// The two statuses the point-of-sale order history shows.
enum class OrderStatusType { completed, inProgress };
