// The notifications: a page of 15 selection notifications of 50 rows decoded and converted, a live
// notification inserted on top of 2,000 and the list painted, and the digest of a 200 MiB pick.
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "features/notifications/data/models/notification_entity_mapper.h"
#include "features/notifications/data/services/picked_file_reader.h"
#include "features/notifications/view/widgets/notification_list_model.h"
#include "features/notifications/view/widgets/notification_tile_delegate.h"

namespace {

QJsonObject texts(const QString& en) { return QJsonObject{{"en", en}, {"ar", en}}; }

// The keys in `selection_details` (sku, name, qty) are the field names of each row in `data`;
// rename them together. The name column has no "response" entry, so the decoder also meets a
// column without it. Quantities run from 1 to 9: row 8 gets 9, row 9 gets 1 again.
QJsonObject selection(int id, int rows) {
    QJsonArray data;
    for (int r = 0; r < rows; ++r) data.append(QJsonObject{{"sku", QStringLiteral("A-%1").arg(r)}, {"name", "Milk"}, {"qty", r % 9 + 1}});
    return QJsonObject{
        {"id", id}, {"type", "flutter-selection"}, {"version", "1"}, {"title", texts("Availability")},
        {"message", texts("Confirm the quantities")},
        {"metadata", QJsonObject{{"priority", "high"}, {"created_at", "2026-05-01T10:00:00Z"}, {"updated_at", "2026-05-01T10:30:00Z"}}},
        {"key", "items"},
        {"selection_details", QJsonArray{QJsonObject{{"drop_down", false}, {"type", "t"}, {"key", "sku"}, {"display", texts("SKU")}, {"response", true}},
                                         QJsonObject{{"drop_down", false}, {"type", "t"}, {"key", "name"}, {"display", texts("Name")}},
                                         QJsonObject{{"drop_down", true}, {"type", "i"}, {"key", "qty"}, {"display", texts("Qty")}, {"response", true}}}},
        {"data", data}, {"payload", QJsonObject{{"order_id", 7}}}, {"method", "POST"}, {"url", "api/x"}};
}

QJsonObject informative(int id) {
    return QJsonObject{{"id", id}, {"type", "flutter-information"}, {"title", texts(QStringLiteral("Note %1").arg(id))},
                       {"message", texts("Please read")}, {"icon", "i"},
                       {"metadata", QJsonObject{{"created_at", "2026-05-01T10:00:00Z"}, {"updated_at", "2026-05-01T10:30:00Z"}}}};
}

// The counts are fixed at 15 and not taken from `data`, so they fit only a caller that passes 15
// notifications.
QJsonObject pageOf(const QJsonArray& data) {
    return QJsonObject{{"notifications", QJsonObject{{"current_page", 1}, {"data", data}, {"first_page_url", "x"}, {"last_page_url", "x"},
                                                    {"path", "x"}, {"per_page", 15}, {"total", 15}}},
                       {"unread_count", 15}};
}

// The bytes are made once; a round parses them, builds the models and converts these to entities,
// 15 × 50 = 750 selection rows in all.
void BM_DecodeSelectionPage(benchmark::State& state) {
    QJsonArray data;
    for (int i = 0; i < 15; ++i) data.append(selection(i, 50));
    const QByteArray bytes = QJsonDocument(pageOf(data)).toJson(QJsonDocument::Compact);
    for (auto _ : state) {
        const QJsonObject body = QJsonDocument::fromJson(bytes).object();
        const NotificationResponseEntity page = toEntity(NotificationResponse::fromMap(body));
        // Using the result keeps the compiler from dropping the work as unused.
        benchmark::DoNotOptimize(page.notificationsList.notifications.size());
    }
}
BENCHMARK(BM_DecodeSelectionPage)->Unit(benchmark::kMillisecond);

void BM_LiveInsertOnTwoThousand(benchmark::State& state) {
    NotificationList list;
    for (int i = 0; i < 2000; ++i) list.append(BaseNotificationEntityMapper::toEntity(BaseNotificationMapper::fromMap(informative(i))));
    QListView view;
    // setModel() and setItemDelegate() don't take ownership, so the view is given as parent to
    // both and deletes them.
    auto* model = new NotificationListModel(&view);
    view.setModel(model);
    view.setItemDelegate(new NotificationTileDelegate({}, {}, &view));
    // Rows may differ in height, so the view asks the delegate for sizes row by row; that cost
    // belongs to the figure.
    view.setUniformItemSizes(false);
    view.resize(480, 900);
    view.show();
    model->setList(list, false);
    // Lets the view deal with the first 2,000 rows before the timing starts.
    QApplication::processEvents();
    // Starts above the loaded ids 0 to 1999, so that each inserted notification has an id not yet
    // in the list.
    int next = 5000;
    for (auto _ : state) {
        // Each round starts from the list the previous one left: the first hands over 2,001
        // notifications, the second 2,002. The list therefore grows slowly with the number of
        // rounds.
        NotificationList grown = model->list();
        grown.prepend(BaseNotificationEntityMapper::toEntity(BaseNotificationMapper::fromMap(informative(next++))));
        model->setList(grown, false);
        // grab() paints the viewport straight away, so the round includes the drawing without a
        // turn of the event loop.
        const QPixmap painted = view.viewport()->grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
}
BENCHMARK(BM_LiveInsertOnTwoThousand)->Unit(benchmark::kMillisecond);

void BM_DigestOf200MiB(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("pick.bin");
    {
        // The block ends the file's life before the digest starts: closing it writes out what
        // QFile still buffers, and without that the digest could read a shorter file.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("no temporary file");
            return;
        }
        // 1 << 20 is 1,048,576 bytes, so 200 blocks make 209,715,200 bytes, while only one block
        // is held in memory.
        const QByteArray block(1 << 20, 'v');
        for (int i = 0; i < 200; ++i) file.write(block);
    }
    for (auto _ : state) benchmark::DoNotOptimize(PickedFileReader::digestOf(path));
}
// One round reads the whole file once, and the file is written before the loop, outside the
// measured time.
BENCHMARK(BM_DigestOf200MiB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
