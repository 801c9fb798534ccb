// The inventory's hot paths: decoding a page of stock rows, appending a page to a long list with
// its duplicate checks, one state change over a long list, and a scanner's code through the
// keyboard listener.
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QWidget>
#include <benchmark/benchmark.h>

#include "core/helpers/clock.h"
#include "features/inventory/data/models/inventory_models.h"
#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/view/state/inventory_state.h"
#include "features/inventory/view/widgets/desktop_barcode_scanner.h"

namespace {

QJsonObject row(int id) {
    return QJsonObject{{"item_id", id},
                       {"name", QJsonObject{{"en", QStringLiteral("Item number %1").arg(id)}, {"ar", QStringLiteral("الصنف %1").arg(id)}}},
                       {"price", "12.50"},
                       {"tax_percent", 15},
                       {"quantity", id % 40},
                       {"minimum_quantity", 5},
                       {"sku", QStringLiteral("SKU-%1").arg(id)},
                       {"barcode", QStringLiteral("628%1").arg(id, 10, 10, QLatin1Char('0'))},
                       {"type", "product"},
                       {"brand", "Brand"},
                       {"image_view_url", QStringLiteral("https://cdn.example/items/%1.png").arg(id)},
                       {"is_active", 1},
                       {"category", QJsonObject{{"id", 3}, {"name", QJsonObject{{"en", "Drinks"}}},
                                                {"parent", QJsonObject{{"id", 1}, {"name", QJsonObject{{"en", "Food"}}}}}}}};
}

QByteArray answer(int rows) {
    QJsonArray list;
    for (int i = 0; i < rows; ++i) list.append(row(i + 1));
    const QJsonObject pagination{{"total", 1000}, {"per_page", rows}, {"current_page", 1},
                                 {"next_page_url", "https://acme.example/api/list-stock?page=2"}};
    return QJsonDocument(QJsonObject{{"status", "success"},
                                     {"message", QJsonObject{{"en", "ok"}}},
                                     {"data", QJsonObject{{"stock_list", list}, {"pagination", pagination}}}})
        .toJson(QJsonDocument::Compact);
}

QList<InventoryItemEntity> entities(int first, int count) {
    QList<InventoryItemEntity> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) out.append(toEntity(InventoryItemModel::fromJson(row(first + i))));
    return out;
}

// Target: under 2 ms for 100 rows, from the body's bytes to the entities.
void BM_DecodeHundredRowAnswer(benchmark::State& state) {
    const QByteArray body = answer(100);
    for (auto _ : state) {
        const InventoryResponseEntity entity = toEntity(InventoryResponse::fromMap(QJsonDocument::fromJson(body).object()));
        benchmark::DoNotOptimize(entity.data.items.size());
    }
}
BENCHMARK(BM_DecodeHundredRowAnswer)->Unit(benchmark::kMicrosecond);

// Target: under 1 ms for 15 rows after 10,000, each checked against the listed ids.
void BM_AppendFifteenToTenThousand(benchmark::State& state) {
    QList<InventoryRow> listed;
    for (const InventoryItemEntity& item : entities(1, 10000)) listed.append(item);
    const QList<InventoryItemEntity> page = entities(9995, 15);  // five of them listed already
    for (auto _ : state) {
        const QList<InventoryRow> rows = inventory_rows::appendNew(listed, page);
        if (rows.size() != 10009) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(rows.constData());
    }
}
BENCHMARK(BM_AppendFifteenToTenThousand)->Unit(benchmark::kMicrosecond);

// Target: under 1 ms: a state change beside 10,000 listed rows, as the holder emits it (the
// next state built, compared with the current one, taken, described for the observer).
void BM_EmissionOverTenThousandRows(benchmark::State& state) {
    InventoryScopeState::Loaded loaded;
    for (const InventoryItemEntity& item : entities(1, 10000)) loaded.items.append(item);
    InventoryState current;
    current.stock = InventoryScopeState::loaded(std::move(loaded));
    qint64 id = 0;
    for (auto _ : state) {
        InventoryState next = current;
        next.addingItems = QSet<qint64>{++id};
        if (next == current) state.SkipWithError("equal");
        current = std::move(next);
        benchmark::DoNotOptimize(current.describe());
    }
}
BENCHMARK(BM_EmissionOverTenThousandRows)->Unit(benchmark::kMicrosecond);

QCoro::Task<> count(int* delivered) {
    ++*delivered;
    co_return;
}

// Target: under 0.3 ms: 13 keys and Enter through the application's event filter to onScan.
void BM_ThirteenKeysAndEnterToOnScan(benchmark::State& state) {
    ManualClock clock;
    DesktopBarcodeScanner scanner(clock);
    QWidget window;
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    int delivered = 0;
    DesktopBarcodeScanner::Stop stop =
        scanner.listenSilently(&window, [&delivered](QString) -> QCoro::Task<> { return count(&delivered); });
    int sent = 0;
    for (auto _ : state) {
        const QString code = QStringLiteral("628%1").arg(sent++ % 1000, 10, 10, QLatin1Char('0'));
        for (const QChar c : code) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&window, &press);
            clock.advance(std::chrono::milliseconds(10));
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(&window, &enter);
    }
    stop();
    if (delivered != sent) state.SkipWithError("a code was not delivered");
}
BENCHMARK(BM_ThirteenKeysAndEnterToOnScan)->Unit(benchmark::kMicrosecond);

}  // namespace
