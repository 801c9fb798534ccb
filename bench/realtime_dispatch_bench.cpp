// Dispatching realtime messages: decoding the frame text and routing it by feature_type.
#include <QCoreApplication>
#include <QJsonDocument>
#include <benchmark/benchmark.h>

#include "core/services/realtime/realtime_frames.h"
#include "core/services/realtime/web_socket_notification_service.h"

namespace {

// Builds frames whose types take turns: index 0 and index 8 are both "notifications", so 1,000
// frames carry each of the eight types 125 times.
QStringList messageTexts(int count) {
    const QStringList types{QStringLiteral("notifications"), QStringLiteral("task-info"),
                            QStringLiteral("task-comment"),  QStringLiteral("order-management"),
                            QStringLiteral("suborder-management"), QStringLiteral("ticket-comment"),
                            QStringLiteral("ticket-info"),   QStringLiteral("item-quantity")};
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        // The payload becomes a text of its own inside the frame, so a message is parsed twice:
        // once for the frame and once for its data.
        const QJsonObject payload{{QStringLiteral("feature_type"), types[i % types.size()]},
                                  {QStringLiteral("type"), QStringLiteral("updated")},
                                  {QStringLiteral("item"), QJsonObject{{QStringLiteral("id"), i},
                                                                       {QStringLiteral("quantity"), i * 3},
                                                                       {QStringLiteral("name"), QStringLiteral("Item %1").arg(i)}}}};
        const QJsonObject frame{
            {QStringLiteral("event"), QString::fromLatin1(realtime_frames::kBroadcastNotification)},
            {QStringLiteral("channel"), QStringLiteral("private-tenant.acme.notifications.5")},
            {QStringLiteral("data"), QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact))}};
        texts << QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
    }
    return texts;
}

// 1,000 frames as they arrive on the socket: decoded, then dispatched to a handler that
// decodes "data" as a feature would.
void BM_DispatchThousandMessages(benchmark::State& state) {
    // The texts are made before the loop, so writing JSON is not timed.
    const QStringList texts = messageTexts(1000);
    WebSocketNotificationService dispatch;
    qint64 seen = 0;
    // One handler for each type that messageTexts() uses; the literals there have to match these
    // constants for a message to find its handler.
    for (const char* type : {realtime_feature::notifications, realtime_feature::taskInfo, realtime_feature::taskComment,
                             realtime_feature::orderManagement, realtime_feature::suborderManagement,
                             realtime_feature::ticketComment, realtime_feature::ticketInfo,
                             realtime_feature::itemQuantity})
        dispatch.registerHandler(QString::fromLatin1(type), [&seen](const QJsonObject& message) {
            // The sum gives the decoding a used result. The handler holds a reference to the local
            // counter, which is declared after the service, so no message may be dispatched once
            // this function ends.
            seen += realtime_frames::data(message).size();
        });
    for (auto _ : state) {
        for (const QString& text : texts) {
            const auto frame = realtime_frames::decode(text);
            // A text that does not decode gives no frame and is passed over.
            if (frame) dispatch.handleNotification(*frame);
        }
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
    // A rate turned upside down is time per message: 1,000 messages in 5 ms show as 5
    // microseconds.
    state.counters["per_message"] =
        benchmark::Counter(static_cast<double>(state.iterations() * texts.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_DispatchThousandMessages)->Unit(benchmark::kMillisecond);

}  // namespace
