/*
 * Translates order statuses between the enum, their names and the server's wire texts. The enum
 * value is the index into one table of rows, from which wire and name read directly; fromWire goes
 * the other way through a hash built from the same rows, so the two directions cannot disagree.
 */
#include "core/constant/order_status.h"

#include <QHash>

namespace {

struct Row {
    const char16_t* name;
    const char16_t* wire;
};

// Rows must stand in the order of the enum: onTheWay has the value 8 and so reads the ninth row. A
// status added to the enum needs its row at the same position and a higher count.
constexpr std::array<Row, OrderStatus::count> rows = {{
    {u"placed", u"placed"},
    {u"pending", u"pending"},
    {u"pendingPayment", u"pending_payment"},
    {u"processing", u"processing"},
    {u"sentToPos", u"sent to pos"},
    {u"pickedUp", u"picked up"},
    {u"readyForPickup", u"ready for pickup"},
    {u"missingTimeSlot", u"missing time slot"},
    {u"onTheWay", u"on the way"},
    {u"holded", u"holded"},
    {u"complete", u"complete"},
    {u"closed", u"closed"},
    {u"returned", u"returned"},
    {u"waitingForApproval", u"waiting for approval"},
    {u"canceled", u"canceled"},
    {u"refunded", u"refunded"},
    {u"rejected", u"rejected"},
    {u"issue", u"Issue"},
    {u"partialUnavailable", u"Partial N/A"},
    {u"fullUnavailable", u"Full N/A"},
    {u"subPending", u"sub-pending"},
    {u"waitingForAssignment", u"waiting for assignment"},
    {u"shipped", u"shipped"},
    {u"assignment", u"assignment"},
    {u"deleted", u"deleted"},
    {u"unknown", u"unknown"},
}};

}  // namespace

const std::array<OrderStatus, OrderStatus::count>& OrderStatus::values() {
    static const auto all = [] {
        std::array<OrderStatus, count> out{};
        // The cast relies on the enumerators running from 0 to count - 1 without gaps.
        for (std::size_t i = 0; i < count; ++i) out[i] = OrderStatus(static_cast<Value>(i));
        return out;
    }();
    return all;
}

OrderStatus OrderStatus::fromWire(const std::optional<QString>& text) {
    // Keys must be distinct, since a later insert would replace an earlier status with the same
    // wire text.
    static const QHash<QString, OrderStatus> index = [] {  // built once, at the first call
        QHash<QString, OrderStatus> map;
        for (OrderStatus status : values()) map.insert(status.wire(), status);
        return map;
    }();
    if (!text) return unknown;
    // Matching is exact, letter case included: "Issue" is found, "issue" gives unknown.
    return index.value(*text, unknown);
}

QString OrderStatus::wire() const { return QString::fromUtf16(rows[value_].wire); }
QString OrderStatus::name() const { return QString::fromUtf16(rows[value_].name); }
