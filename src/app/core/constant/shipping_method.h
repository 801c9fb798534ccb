#pragma once

#include <QString>
#include <array>
#include <optional>

// The kind of fulfilment of a shipping method.
enum class Fulfillment { delivery, pickup, onSite };

// How an order reaches its customer, with the wire text the server sends.
class ShippingMethod {
public:
    enum Value { homeDelivery, storePickup, onSiteDelivery, shipping, subOrder };
    static constexpr std::size_t count = 5;

    constexpr ShippingMethod(Value value = homeDelivery) : value_(value) {}  // NOLINT: implicit on purpose
    constexpr operator Value() const { return value_; }

    static const std::array<ShippingMethod, count>& values();
    // The first method whose wire text equals `text`; `homeDelivery` for none or no text.
    static ShippingMethod fromWire(const std::optional<QString>& text);

    QString wire() const;
    Fulfillment fulfillment() const;
    QString describe() const;

private:
    Value value_;
};
