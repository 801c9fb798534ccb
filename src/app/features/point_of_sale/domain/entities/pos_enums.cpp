/*
 * Names the enum values for the records' text form. The switches have no default, so a compiler
 * with switch warnings on can point out an enumerator without a name; a value outside its enum
 * gives an empty string.
 */
#include "features/point_of_sale/domain/entities/pos_enums.h"

QString describe(PosViewMode mode) {
    switch (mode) {
    case PosViewMode::order: return QStringLiteral("order");
    case PosViewMode::payment: return QStringLiteral("payment");
    case PosViewMode::collecting: return QStringLiteral("collecting");
    }
    return {};
}

QString describe(KeypadMode mode) {
    switch (mode) {
    case KeypadMode::qty: return QStringLiteral("qty");
    case KeypadMode::price: return QStringLiteral("price");
    case KeypadMode::discount: return QStringLiteral("discount");
    }
    return {};
}

QString describe(TenderStatus status) {
    switch (status) {
    case TenderStatus::idle: return QStringLiteral("idle");
    case TenderStatus::pending: return QStringLiteral("pending");
    case TenderStatus::approved: return QStringLiteral("approved");
    case TenderStatus::declined: return QStringLiteral("declined");
    case TenderStatus::failed: return QStringLiteral("failed");
    }
    return {};
}

// The value is not looked at, as the enum has one enumerator; a second would need a switch here.
QString describe(PaymentStatus) { return QStringLiteral("idle"); }
