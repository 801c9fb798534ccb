#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "core/helpers/clock.h"
#include "core/state/bloc.h"
#include "features/point_of_sale/application/watch_catalog_use_case.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "features/point_of_sale/view/pos_scanner_event.h"

// Scanned codes to cart lines: each code is cleaned, a repeat of the last accepted code within
// 900 ms (on the monotonic clock) is dropped, and a code found in the local catalog adds one unit
// to the cart's shown tab. Codes are handled one at a time; opened and dismissed take effect at
// once, even during a lookup.
class PosScannerBloc final : public Bloc<PosScannerEvent, PosScannerState> {
public:
    static constexpr std::chrono::milliseconds cooldown{900};
    static constexpr int maxCodeLength = 128;

    PosScannerBloc(std::shared_ptr<WatchCatalogUseCase> catalog, PosOrdersBloc& orders, Clock& clock,
                   QObject* parent = nullptr);

    // Control characters and spaces removed, other white space trimmed at both ends.
    static QString normalizeBarcode(const QString& raw);

protected:
    QCoro::Task<> onEvent(PosScannerEvent event, Emitter emit) override;

private:
    QCoro::Task<> barcodeReceived(QString raw, Emitter emit);
    bool isRepeat(const QString& code) const;

    std::shared_ptr<WatchCatalogUseCase> catalog_;
    QPointer<PosOrdersBloc> orders_;
    Clock& clock_;
    QString lastCode_;
    std::optional<std::chrono::milliseconds> lastAcceptedAt_;
};
