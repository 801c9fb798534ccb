#pragma once

#include <QString>
#include <array>

class AppLocalizations;

// The status of an attendance slot, read from the server's text.
class SlotStatusEnum {
public:
    enum Value { onTime, timeOff, late, attended, incomplete, missingCheckout, holiday, absent };
    static constexpr std::size_t count = 8;

    constexpr SlotStatusEnum(Value value = absent) : value_(value) {}  // NOLINT: implicit on purpose
    constexpr operator Value() const { return value_; }

    static const std::array<SlotStatusEnum, count>& values();
    // The text lower-cased, then matched against the wire texts; anything else is `absent`.
    static SlotStatusEnum toSlotStatus(const QString& text);

    QString wire() const;  // "on-time"...; `absent` has none
    QString labelEn() const;
    QString labelAr() const;
    QString localized(const AppLocalizations& localizations) const;

private:
    Value value_;
};

// The status of a server text, as `SlotStatusEnum::toSlotStatus`.
inline SlotStatusEnum toSlotStatus(const QString& text) { return SlotStatusEnum::toSlotStatus(text); }
