/*
 * Builds the small world the scanner tests share: a cart, a scanner bloc and a two-product catalog
 * on a clock that moves only when told. Scans resolve through the use case to the fake catalog and
 * end in the orders bloc. Events must be pumped before results are read.
 */
#pragma once

#include <QCoreApplication>
#include <map>
#include <memory>

#include "core/helpers/clock.h"
#include "features/point_of_sale/application/watch_catalog_use_case.h"
#include "support/fake_camera_controller.h"
#include "features/point_of_sale/support/fake_barcode_catalog.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "features/point_of_sale/view/pos_scanner_bloc.h"

namespace scanner_test {
using ::FakeCameraController;

// The text must be a valid amount, since the parse result is dereferenced unchecked.
inline Money amount(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// The name is stored as JSON with both languages, and the texts go in unescaped, so they must not
// contain quotes.
inline PosItemEntity item(qint64 id, const char* en, const char* ar, const char* price, const char* barcode) {
    PosItemEntity entity;
    entity.id = id;
    entity.name = QStringLiteral("{\"en\":\"%1\",\"ar\":\"%2\"}").arg(QString::fromUtf8(en), QString::fromUtf8(ar));
    entity.price = amount(price);
    entity.taxPercent = amount("15");
    entity.barcode = QString::fromLatin1(barcode);
    return entity;
}

inline void settle() {
    // Several passes, because handling one event may queue another.
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
}

// The cart, the scanner and a catalog with 1234 (Espresso, 11.50) and 5678 (Green tea, 8.70).
struct ScannerWorld {
    ScannerWorld() {
        catalog->items = {{QStringLiteral("1234"), item(1, "Espresso", "إسبريسو", "11.50", "1234")},
                          {QStringLiteral("5678"), item(2, "Green tea", "شاي أخضر", "8.70", "5678")}};
    }
    void openTab() {
        orders.add(PosOrdersCreateNewOrder{});
        settle();
    }

    ManualClock clock;
    std::shared_ptr<FakeBarcodeCatalog> catalog = std::make_shared<FakeBarcodeCatalog>();
    std::shared_ptr<WatchCatalogUseCase> useCase = std::make_shared<WatchCatalogUseCase>(catalog);
    PosOrdersBloc orders;
    // Declared last: it is built from the members above and destroyed before them.
    PosScannerBloc scanner{useCase, orders, clock};
};

}  // namespace scanner_test
