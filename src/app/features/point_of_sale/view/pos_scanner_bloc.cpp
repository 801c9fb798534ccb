/*
 * Turns a raw scan into a lookup and, on a match, an item in the cart. The code is normalized and
 * filtered first; the searching state then goes out before the catalog is awaited, and found, not
 * found or error follows. The last accepted code and its time are shared state, written before the
 * lookup starts.
 */
#include "features/point_of_sale/view/pos_scanner_bloc.h"

PosScannerBloc::PosScannerBloc(std::shared_ptr<WatchCatalogUseCase> catalog, PosOrdersBloc& orders, Clock& clock,
                               QObject* parent)
    : Bloc(PosScannerState{PosScannerIdle{}}, parent), catalog_(std::move(catalog)), orders_(&orders), clock_(clock) {}

QString PosScannerBloc::normalizeBarcode(const QString& raw) {
    QString code;
    code.reserve(raw.size());
    for (const QChar c : raw)
        if (c.unicode() > 0x20) code += c;
    return code.trimmed();
}

bool PosScannerBloc::isRepeat(const QString& code) const {
    // A code accepted at 1000 ms is a repeat at 1899 ms and new again at 1900 ms; a dropped repeat
    // does not extend the window.
    return lastAcceptedAt_ && code == lastCode_ && clock_.elapsed() < *lastAcceptedAt_ + cooldown;
}

QCoro::Task<> PosScannerBloc::onEvent(PosScannerEvent event, Emitter emit) {
    if (auto* received = std::get_if<PosScannerBarcodeReceived>(&event)) {
        co_await barcodeReceived(std::move(received->barcode), emit);
    } else if (std::holds_alternative<PosScannerOpened>(event)) {
        emit(PosScannerWaiting{});
    } else {
        emit(PosScannerIdle{});
    }
}

QCoro::Task<> PosScannerBloc::barcodeReceived(QString raw, Emitter emit) {
    const QString code = normalizeBarcode(raw);
    if (code.isEmpty() || code.size() > maxCodeLength || isRepeat(code)) co_return;
    lastCode_ = code;
    lastAcceptedAt_ = clock_.elapsed();
    emit(PosScannerSearching{code});
    QPointer<PosScannerBloc> self(this);
    std::optional<PosItemEntity> item;
    try {
        item = co_await catalog_->findByBarcode(code);
    } catch (const std::exception& e) {
        if (self) emit(PosScannerError{QString::fromUtf8(e.what()), QString::fromUtf8(e.what())});
        co_return;
    }
    // The bloc may have been destroyed during the lookup, so no member is touched before this
    // check.
    if (!self) co_return;
    if (!item) {
        emit(PosScannerNotFound{code});
        co_return;
    }
    if (!orders_ || !orders_->state().hasTabs()) {
        emit(PosScannerError{QStringLiteral("No open order"), QStringLiteral("لا يوجد طلب مفتوح")});
        co_return;
    }
    orders_->add(PosOrdersAddItem{*item, 1});
    emit(PosScannerFound{std::move(*item)});
}
