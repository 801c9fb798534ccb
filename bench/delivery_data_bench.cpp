// The delivery data layer: the active-orders reply from its bytes to entities, the counts and cash
// over a long list, and a realtime order message to its publication. Each prints its target.
// On a quiet machine (load about 1, 15 cores): the reply from its bytes 41 ms wall, 27 ms on the calling
// thread (the parse and conversion run in slices on the worker threads; 112 ms wall at load 20-46, where
// the slices wait for cores); from the parsed object 19 ms; cash over 5,000 rows 60 us, the status counts
// 66 us; a realtime message to its publication 38 us.
// At a load of 24 on 8 helpers' machine (median of 3): the reply from its bytes 107 ms wall (32.5 on
// the calling thread), from the parsed object 52 (11.4), Qt's parse alone on one thread 58, the
// network layer's decode alone 54. By perf, of all threads' CPU: Qt's parser a third (growing its
// buffers a tenth), the models read from the objects a quarter (key lookups and text copies), the
// entities an eighth (dates parsed and put in local time 7 %), freeing the values 9 %. The dates
// parse at the first format tried. Not met by the decode alone while Qt's parser takes 57 of the 60.
// Tried and not kept (load 7): the reply read with simdjson and made into Qt's objects and lists
// (QJsonObject::insert and QJsonArray::append per value, the keys made as texts), so the models read
// what they read now: the network layer's decode 144 ms against 54.7 ms for Qt's parse alone and
// 166 ms bytes to entities.
// Now a large reply is read with simdjson straight into the models (the same model reader as Qt's
// objects), with the parser's buffers kept from the last reply; side by side in the same run (median
// of 5; "Qt" is the path before, Qt's parser and the models from its objects):
//   load 0.1-1.4, before the change: bytes to entities 49.4 ms wall, 29.6 ms on the calling thread.
//   load 27 -> 14: bytes to entities 39.6 ms (16.2) against Qt 70.3 ms (29.7); the text to the models
//                  23.6 ms, 31.2 ms with fresh buffers (the first reply); Qt's parse alone 57.7 ms.
//   load 9-18:     56.5 ms (15.8) against Qt 105 ms (30.7).
//   on one core (taskset; every thread's work): 55 ms against Qt 120 ms; the text to the models 44 ms,
//                  58.6 ms with fresh buffers.
// By perf on one core, before the buffers were kept: simdjson's parse a fifth, half of it page faults
// in the buffers it allocates afresh for each reply (the program's allocator maps blocks of 4 MB and
// more on their own); the models' texts and the small objects they keep as Qt's objects most of the
// rest. Those small objects (names, status maps) are made by Qt's parser from the member's compact
// text: 10 ms less on one core than inserting their members one by one.
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <optional>

#include "../tests/support/driver_payloads.h"
#include "core/helpers/clock.h"
#include "core/networking/http_types.h"
#include "features/orders_delivery/data/datasources/delivery_reply.h"
#include "features/orders_delivery/data/models/delivery_models.h"
#include "features/orders_delivery/data/models/to_entity_extension.h"
#include "features/orders_delivery/data/services/delivery_realtime_service.h"

namespace {

using namespace delivery;
namespace p = driver_payloads;

// 2,000 orders and 300 groups of two sub-orders, 10 items each.
QByteArray largeReply() {
    QJsonArray withAction;
    QJsonArray withoutAction;
    for (int i = 0; i < 2000; ++i)
        (i % 4 == 0 ? withoutAction : withAction).append(p::order(i + 1, i % 4 == 0 ? "complete" : "on the way", "115.50",
                                                                  "Cash On Delivery", 10));
    for (int g = 0; g < 300; ++g)
        withAction.append(p::group(10000 + g, {p::subOrder(20000 + 2 * g, 10000 + g, "ready for pickup", 10),
                                               p::subOrder(20001 + 2 * g, 10000 + g, "processing", 10)}));
    return QJsonDocument(p::activeOrders(withAction, withoutAction)).toJson(QJsonDocument::Compact);
}

// As the data source reads a large answer's text (simdjson into the models, with the parser's buffers
// kept from the last answer), then the repository's conversion.
void BM_ActiveOrdersReplyToEntities(benchmark::State& state) {
    const QByteArray bytes = largeReply();
    ManualClock clock;
    const std::shared_ptr<simd_json::ParserCache> parsers = simd_json::makeParserCache();
    const auto fromText = [&parsers](QByteArrayView text) { return OrderResponseMapper::fromText(text, parsers); };
    for (auto _ : state) {
        OrderResponseEntity entity =
            toEntity(decodeReplyText(bytes, 200, fromText, &OrderResponseMapper::fromMap), clock);
        benchmark::DoNotOptimize(entity);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.SetLabel("target: < 60 ms");
}
BENCHMARK(BM_ActiveOrdersReplyToEntities)->Unit(benchmark::kMillisecond);

// The same through Qt's parser, as a small answer is read: the network layer decodes the body, then
// the models are read from Qt's objects.
void BM_ActiveOrdersReplyToEntitiesQtParser(benchmark::State& state) {
    const QByteArray bytes = largeReply();
    ManualClock clock;
    for (auto _ : state) {
        HttpResponse response;
        decodeBody(bytes, response);
        OrderResponseEntity entity = toEntity(OrderResponseMapper::fromMap(response.data.toObject()), clock);
        benchmark::DoNotOptimize(entity);
    }
}
BENCHMARK(BM_ActiveOrdersReplyToEntitiesQtParser)->Unit(benchmark::kMillisecond);

// The text to the models alone, with the parser's buffers kept, and made afresh (as the first answer).
void BM_ActiveOrdersTextToModels(benchmark::State& state) {
    const QByteArray bytes = largeReply();
    const std::shared_ptr<simd_json::ParserCache> parsers = simd_json::makeParserCache();
    for (auto _ : state) benchmark::DoNotOptimize(OrderResponseMapper::fromText(bytes, parsers));
}
BENCHMARK(BM_ActiveOrdersTextToModels)->Unit(benchmark::kMillisecond);

void BM_ActiveOrdersTextToModelsFreshBuffers(benchmark::State& state) {
    const QByteArray bytes = largeReply();
    for (auto _ : state) benchmark::DoNotOptimize(OrderResponseMapper::fromText(bytes));
}
BENCHMARK(BM_ActiveOrdersTextToModelsFreshBuffers)->Unit(benchmark::kMillisecond);

// The decoding and conversion alone, from the parsed object.
void BM_ActiveOrdersObjectToEntities(benchmark::State& state) {
    const QJsonObject json = QJsonDocument::fromJson(largeReply()).object();
    ManualClock clock;
    for (auto _ : state) benchmark::DoNotOptimize(toEntity(OrderResponseMapper::fromMap(json), clock));
}
BENCHMARK(BM_ActiveOrdersObjectToEntities)->Unit(benchmark::kMillisecond);

// Qt's parse of the whole reply on one thread, for comparison.
void BM_ActiveOrdersReplyParseOnly(benchmark::State& state) {
    const QByteArray bytes = largeReply();
    for (auto _ : state) benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
}
BENCHMARK(BM_ActiveOrdersReplyParseOnly)->Unit(benchmark::kMillisecond);

// The network layer's decoding of the reply alone (parsed in slices on the worker threads).
void BM_ActiveOrdersReplyDecodeOnly(benchmark::State& state) {
    const QByteArray bytes = largeReply();
    for (auto _ : state) {
        HttpResponse response;
        decodeBody(bytes, response);
        benchmark::DoNotOptimize(response);
    }
}
BENCHMARK(BM_ActiveOrdersReplyDecodeOnly)->Unit(benchmark::kMillisecond);

// The UI thread while the HTTP client decodes the reply: its longest event-loop turn from the
// body's arrival to the decoded answer (a whole parse in place stalled it for the parse's time).
void BM_ActiveOrdersReplyLongestUiTurn(benchmark::State& state) {
    const QByteArray bytes = largeReply();
    for (auto _ : state) {
        std::optional<HttpResponse> decoded;
        auto awaiting = [](QByteArray body, std::optional<HttpResponse>& into) -> QCoro::Task<> {
            into = co_await decodeBodyOnWorker(std::move(body));
        };
        auto task = awaiting(bytes, decoded);
        double longest = 0;
        while (!decoded) {
            const auto start = std::chrono::steady_clock::now();
            QCoreApplication::processEvents();
            longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        state.SetIterationTime(longest);
    }
}
BENCHMARK(BM_ActiveOrdersReplyLongestUiTurn)->UseManualTime()->Unit(benchmark::kMillisecond);

// 5,000 rows: orders and groups of two sub-orders.
struct Lists {
    QList<BaseOrder> withAction;
    QList<BaseOrder> withoutAction;
};

Lists fiveThousandRows() {
    ManualClock clock;
    const Order order = toEntity(OrderModelMapper::fromMap(p::order(1)), clock);
    const SubOrder sub = toEntity(SubOrderModelMapper::fromMap(p::subOrder(1)), clock);
    Lists lists;
    for (int i = 0; i < 5000; ++i) {
        QList<BaseOrder>& side = i % 3 == 0 ? lists.withoutAction : lists.withAction;
        if (i % 10 == 0) {
            SubOrder a = sub;
            a.id = 2 * i;
            SubOrder b = sub;
            b.id = 2 * i + 1;
            side.append(SubGroup{QStringLiteral("ORD-%1").arg(i), {a, b}});
        } else {
            Order row = order;
            row.id = i;
            row.totalPrice = QStringLiteral("%1.25").arg(i % 300);
            side.append(row);
        }
    }
    return lists;
}

void BM_RecomputeCashOverFiveThousandRows(benchmark::State& state) {
    const Lists lists = fiveThousandRows();
    for (auto _ : state) benchmark::DoNotOptimize(WalletBalance().recomputeFromLists(lists.withAction, lists.withoutAction));
    state.SetLabel("target: < 1 ms");
}
BENCHMARK(BM_RecomputeCashOverFiveThousandRows)->Unit(benchmark::kMicrosecond);

void BM_CountStatusesOverFiveThousandRows(benchmark::State& state) {
    const Lists lists = fiveThousandRows();
    for (auto _ : state) benchmark::DoNotOptimize(Statistics::fromLists(lists.withAction, lists.withoutAction));
    state.SetLabel("target: < 1 ms");
}
BENCHMARK(BM_CountStatusesOverFiveThousandRows)->Unit(benchmark::kMicrosecond);

// One order message (JSON text in "data") to its publication on the delivery stream.
void BM_RealtimeOrderToPublication(benchmark::State& state) {
    ManualClock clock;
    DeliveryRealtimeService service(clock);
    int published = 0;
    QObject::connect(&service, &DeliveryRealtimeService::messagePublished,
                     [&published](const DeliveryRealtimeMessage&) { ++published; });
    const QJsonObject message{
        {"data", QString::fromUtf8(p::text({{"type", "updated"}, {"order", p::order(57, "on the way", "115.50",
                                                                                   "Cash On Delivery", 10)}}))}};
    for (auto _ : state) service.ingestOrder(message);
    if (published == 0) state.SkipWithError("nothing was published");
    state.SetLabel("target: < 0.3 ms");
}
BENCHMARK(BM_RealtimeOrderToPublication)->Unit(benchmark::kMicrosecond);

}  // namespace
