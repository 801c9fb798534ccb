#pragma once

#include <QtGlobal>

// NTP timestamps: 32.32 fixed-point seconds since 1900-01-01 UTC, converted to and from
// milliseconds since 1970. Both directions round to the nearest step, so a value survives
// a round trip exactly.
namespace ntp_timestamp {

inline constexpr quint64 kUnixEpochOffsetSeconds = 2208988800ULL;  // 1900 -> 1970

inline quint64 fromUnixMs(qint64 unixMs) {
    const qint64 ntpMs = unixMs + static_cast<qint64>(kUnixEpochOffsetSeconds) * 1000;
    const quint64 seconds = static_cast<quint64>(ntpMs / 1000);
    const quint64 millis = static_cast<quint64>(ntpMs % 1000);
    const quint64 fraction = ((millis << 32) + 500) / 1000;
    return (seconds << 32) + fraction;
}

inline qint64 toUnixMs(quint64 timestamp) {
    const quint64 seconds = timestamp >> 32;
    const quint64 fraction = timestamp & 0xffffffffULL;
    const quint64 millis = (fraction * 1000 + (1ULL << 31)) >> 32;
    return static_cast<qint64>((seconds - kUnixEpochOffsetSeconds) * 1000 + millis);
}

// Big-endian 64-bit value at data[offset].
inline quint64 read64(const char* data, int offset) {
    quint64 value = 0;
    for (int i = 0; i < 8; ++i) value = (value << 8) | static_cast<quint8>(data[offset + i]);
    return value;
}

inline void write64(char* data, int offset, quint64 value) {
    for (int i = 7; i >= 0; --i) {
        data[offset + i] = static_cast<char>(value & 0xff);
        value >>= 8;
    }
}

}  // namespace ntp_timestamp
