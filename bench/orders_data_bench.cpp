// The orders data layer: an orders page from its bytes to entities, a realtime order to its
// change, the realtime turns, and the order configuration with its tabs. Targets are printed
// beside the figures.
//
// Where the time of a realtime order (8.7 KB of payload text, 10 items and two sub-orders of 4)
// went (perf; the machine is shared, figures of runs at load 20 to 26), before -> after:
//   1. Qt's document of the payload, 63 to 67 us: every object and list of it grows its own
//      storage by reallocation and sorts its keys -> the text is read in place (JsonTextTree: one
//      pass, one node list for the whole payload, texts and numbers taken when read), 15 us;
//      text that is not plain JSON still goes to Qt's document;
//   2. field lookups, a quarter of the reading (about 50 ns a lookup: Qt compares each key in
//      its stored form) -> each object's members side by side, scanned by a short print of each
//      key (length, first, middle and last letter) before any key is compared;
//   3. the rest of the reading (texts, dates, models, entities) is unchanged, about 45 us.
// The whole decode: 134 to 141 us -> 61 to 67 us (target 120).
// The dispatch turn of 200 such messages is the dispatch's feature_type skim of each payload (6 to 8 us
// of about 9.5 us a message; it checks the whole text's shape): spaces and literals are told apart at
// their first letter, 1.82 -> 1.59 ms (target 2).
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <benchmark/benchmark.h>
#include <chrono>

#include "../tests/support/order_payloads.h"
#include "core/helpers/clock.h"
#include "core/helpers/json_text_tree.h"
#include "core/services/realtime/realtime_frames.h"
#include "core/services/realtime/web_socket_notification_service.h"
#include "features/orders_management/data/models/order_config_response_model.h"
#include "features/orders_management/data/models/order_conversions.h"
#include "features/orders_management/data/services/orders_realtime_service.h"
#include "core/helpers/service_locator.h"
#include "injection_container/web_socket_location_orders_service.h"

namespace {

using namespace order_payloads;

// 15 main orders of 8 items, each with two 4-item sub-orders: parsed, decoded and converted.
void BM_OrdersPageBytesToEntity(benchmark::State& state) {
    const QByteArray bytes = largePageBytes(15);
    for (auto _ : state) {
        const QJsonObject json = QJsonDocument::fromJson(bytes).object();
        OrderResponseEntity page = toEntity(OrderResponseModel::fromMap(json));
        benchmark::DoNotOptimize(page);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.SetLabel("target: < 2.5 ms");
}
BENCHMARK(BM_OrdersPageBytesToEntity)->Unit(benchmark::kMillisecond);

// The JSON parse of the same page alone, for comparison.
void BM_OrdersPageParseOnly(benchmark::State& state) {
    const QByteArray bytes = largePageBytes(15);
    for (auto _ : state) benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
}
BENCHMARK(BM_OrdersPageParseOnly)->Unit(benchmark::kMillisecond);

// A realtime order message: with 10 items and two sub-orders its payload is about 10 KB, with one
// item and no sub-order about 1.5 KB.
QJsonObject realtimeOrderFrame(int id, int items = 10) {
    QJsonObject payload = mainOrder(id, items, items > 1 ? 2 : 0);
    payload.insert("type", "order-updated");
    payload.insert("order_statuses", QJsonObject{{"pending", 4}, {"processing", 2}});
    return frame(QString::fromLatin1(realtime_feature::orderManagement), payload);
}

// One realtime order message (about 10 KB of payload text) to its change record.
void BM_RealtimeOrderToEntity(benchmark::State& state) {
    const QJsonObject message = realtimeOrderFrame(5);
    for (auto _ : state) benchmark::DoNotOptimize(OrdersRealtimeService::decode(message, false));
    state.counters["bytes"] = static_cast<double>(message.value("data").toString().toUtf8().size());
    state.SetLabel("target: < 120 us");
}
BENCHMARK(BM_RealtimeOrderToEntity)->Unit(benchmark::kMicrosecond);

// Its first step: the payload text read in place.
void BM_RealtimeOrderTextTree(benchmark::State& state) {
    const QString text = realtimeOrderFrame(5).value("data").toString();
    for (auto _ : state) benchmark::DoNotOptimize(JsonTextTree::parse(text));
}
BENCHMARK(BM_RealtimeOrderTextTree)->Unit(benchmark::kMicrosecond);

// For comparison, the way taken when the text is not plain JSON: Qt's document of the payload,
// then the order read from it.
void BM_RealtimeOrderDocumentParse(benchmark::State& state) {
    const QJsonObject message = realtimeOrderFrame(5);
    for (auto _ : state) benchmark::DoNotOptimize(realtime_frames::dataText(message));
}
BENCHMARK(BM_RealtimeOrderDocumentParse)->Unit(benchmark::kMicrosecond);

void BM_RealtimeOrderFromDocument(benchmark::State& state) {
    const QJsonObject payload = *realtime_frames::dataText(realtimeOrderFrame(5));
    for (auto _ : state) benchmark::DoNotOptimize(toEntity(MainOrderModelMapper::fromJson(payload), true));
}
BENCHMARK(BM_RealtimeOrderFromDocument)->Unit(benchmark::kMicrosecond);

struct RealtimeWorld {
    explicit RealtimeWorld(int items) {
        locator.registerLazySingleton<OrdersRealtimeService>([this] { return std::make_shared<OrdersRealtimeService>(clock); });
        dispatch.registerHandler(QString::fromLatin1(realtime_feature::orderManagement),
                                 [this](const QJsonObject& m) { WebSocketLocationOrdersService::handleOrders(locator, m); });
        QObject::connect(locator.get<OrdersRealtimeService>().get(), &OrdersRealtimeService::messageReceived,
                         [this](const OrderRealtimeMessage&) { ++delivered; });
        for (int i = 0; i < 200; ++i) frames.append(realtimeOrderFrame(i + 1, items));
    }
    SystemClock clock;
    ServiceLocator locator;
    WebSocketNotificationService dispatch;
    QList<QJsonObject> frames;
    int delivered = 0;
};

// 200 messages arriving in one socket read: the dispatch turn only queues them (the dispatch
// itself reads each payload's feature_type). The argument is the items per order.
void BM_RealtimeDispatchTurn(benchmark::State& state) {
    RealtimeWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const QJsonObject& frame : world.frames) world.dispatch.handleNotification(frame);
        state.PauseTiming();
        while (world.locator.get<OrdersRealtimeService>()->pending() > 0) QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
    state.SetLabel("target: < 2 ms");
}
BENCHMARK(BM_RealtimeDispatchTurn)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The later turns that decode and deliver those 200 messages: the longest turn is reported.
void BM_RealtimeLongestLaterTurn(benchmark::State& state) {
    RealtimeWorld world(static_cast<int>(state.range(0)));
    auto service = world.locator.get<OrdersRealtimeService>();
    int turns = 0;
    for (auto _ : state) {
        for (const QJsonObject& frame : world.frames) world.dispatch.handleNotification(frame);
        double longest = 0;
        while (service->pending() > 0) {
            const auto start = std::chrono::steady_clock::now();
            QCoreApplication::sendPostedEvents(service.get());
            longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            ++turns;
        }
        state.SetIterationTime(longest);
    }
    state.counters["turns_per_read"] = static_cast<double>(turns) / static_cast<double>(state.iterations());
    state.SetLabel("target: < 8 ms");
}
BENCHMARK(BM_RealtimeLongestLaterTurn)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond);

QJsonObject configBody() {
    QJsonArray statuses;
    for (int i = 0; i < 40; ++i) {
        const OrderStatus status = OrderStatus::values()[static_cast<std::size_t>(i) % OrderStatus::count];
        statuses.append(QJsonObject{{"value", i < 26 ? status.wire() : QStringLiteral("custom-%1").arg(i)},
                                    {"name_en", QStringLiteral("Status %1").arg(i)},
                                    {"name_ar", QStringLiteral("حالة %1").arg(i)}});
    }
    QJsonArray fields;
    for (int i = 0; i < 60; ++i) {
        const bool sub = i % 2 == 1;
        QString key = QStringLiteral("filters[field_%1]").arg(i);
        if (i == 0) key = "filters[order_status]";
        if (i == 1) key = "filters[sub_order_status]";
        QJsonArray options;
        if (i < 2) options = statuses;
        else
            for (int o = 0; o < 5; ++o) options.append(QJsonObject{{"id", o}, {"name_en", "Option"}, {"name_ar", "خيار"}});
        fields.append(QJsonObject{{"order-type", sub ? "sub-order" : "order"},
                                  {"display", QJsonObject{{"en", "Field"}, {"ar", "حقل"}}},
                                  {"has_options", true},
                                  {"options", options},
                                  {"has_api", i % 5 == 0},
                                  {"api", QJsonObject{{"full_url", "api/options"}, {"allow_search", true}}},
                                  {"meta", QJsonObject{{"req_key", key}, {"supports_multiple", true}}}});
    }
    return QJsonObject{{"status", "success"}, {"data", fields}};
}

// 60 fields and 40 statuses per dataset to the configuration, with both datasets' tabs.
void BM_OrderConfigToEntityWithTabs(benchmark::State& state) {
    const QJsonObject body = configBody();
    for (auto _ : state) {
        const OrderConfigEntity config = toEntity(OrderConfigResponseModel::fromMap(body));
        benchmark::DoNotOptimize(config.tabsFor(false));
        benchmark::DoNotOptimize(config.tabsFor(true));
    }
    state.SetLabel("target: < 1 ms");
}
BENCHMARK(BM_OrderConfigToEntityWithTabs)->Unit(benchmark::kMicrosecond);

}  // namespace
