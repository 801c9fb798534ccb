/*
 * Renders scanner events and states as text, fixed strings for those without fields and named
 * records for the rest. Codes go through lengthOf, so their characters stay out of the
 * barcodeReceived, searching and notFound forms.
 */
#include "features/point_of_sale/view/pos_scanner_event.h"

#include "features/point_of_sale/domain/entities/pos_fields_text.h"

using namespace pos_text;

QString PosScannerOpened::describe() const { return QStringLiteral("PosScannerEvent.opened()"); }
QString PosScannerBarcodeReceived::describe() const {
    return record(QStringLiteral("PosScannerEvent.barcodeReceived"), {{"barcode", lengthOf(barcode)}});
}
QString PosScannerDismissed::describe() const { return QStringLiteral("PosScannerEvent.dismissed()"); }

QString PosScannerIdle::describe() const { return QStringLiteral("PosScannerState.idle()"); }
QString PosScannerWaiting::describe() const { return QStringLiteral("PosScannerState.waiting()"); }
QString PosScannerSearching::describe() const {
    return record(QStringLiteral("PosScannerState.searching"), {{"barcode", lengthOf(barcode)}});
}
QString PosScannerFound::describe() const {
    return record(QStringLiteral("PosScannerState.found"), {{"item", item.describe()}});
}
QString PosScannerNotFound::describe() const {
    return record(QStringLiteral("PosScannerState.notFound"), {{"barcode", lengthOf(barcode)}});
}
QString PosScannerError::describe() const {
    // Only the English text is written; two errors that differ in messageAr alone read the same
    // here yet compare unequal.
    return record(QStringLiteral("PosScannerState.error"), {{"message", message}});
}
