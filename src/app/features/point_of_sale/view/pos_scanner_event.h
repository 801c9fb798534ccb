#pragma once

#include <QString>
#include <variant>

#include "features/point_of_sale/domain/entities/pos_item_entity.h"

// Scanned codes appear in text forms by their length only: a keyboard listener may catch keys
// that were meant elsewhere.
#define VANTO_SCANNER_VALUE(Name) \
    bool operator==(const Name&) const = default; \
    QString describe() const

struct PosScannerOpened { VANTO_SCANNER_VALUE(PosScannerOpened); };
struct PosScannerBarcodeReceived { QString barcode; VANTO_SCANNER_VALUE(PosScannerBarcodeReceived); };
struct PosScannerDismissed { VANTO_SCANNER_VALUE(PosScannerDismissed); };
using PosScannerEvent = std::variant<PosScannerOpened, PosScannerBarcodeReceived, PosScannerDismissed>;

struct PosScannerIdle { VANTO_SCANNER_VALUE(PosScannerIdle); };
struct PosScannerWaiting { VANTO_SCANNER_VALUE(PosScannerWaiting); };
struct PosScannerSearching { QString barcode; VANTO_SCANNER_VALUE(PosScannerSearching); };
struct PosScannerFound { PosItemEntity item; VANTO_SCANNER_VALUE(PosScannerFound); };
struct PosScannerNotFound { QString barcode; VANTO_SCANNER_VALUE(PosScannerNotFound); };
// message is English; messageAr the Arabic text where one exists, else the same text.
struct PosScannerError {
    QString message;
    QString messageAr;
    VANTO_SCANNER_VALUE(PosScannerError);
};

#undef VANTO_SCANNER_VALUE

using PosScannerState = std::variant<PosScannerIdle, PosScannerWaiting, PosScannerSearching, PosScannerFound,
                                     PosScannerNotFound, PosScannerError>;

// The exhaustive match over the scanner's states: the callback of the state's variant is called.
template <class Idle, class Waiting, class Searching, class Found, class NotFound, class Error>
auto when(const PosScannerState& state, Idle idle, Waiting waiting, Searching searching, Found found,
          NotFound notFound, Error error) {
    return std::visit(
        [&](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, PosScannerIdle>) return idle();
            else if constexpr (std::is_same_v<S, PosScannerWaiting>) return waiting();
            else if constexpr (std::is_same_v<S, PosScannerSearching>) return searching(s.barcode);
            else if constexpr (std::is_same_v<S, PosScannerFound>) return found(s.item);
            else if constexpr (std::is_same_v<S, PosScannerNotFound>) return notFound(s.barcode);
            else return error(s.message);
        },
        state);
}
