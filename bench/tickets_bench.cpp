// The ticket feature's figures: decoding a page of 10 tickets of 10 messages each (target under
// 2 ms), merging a page of 10 into a list of 5,000 (under 0.5 ms), and one live message applied
// to and painted in a chat of 5,000 (under 16 ms, one row inserted).
// Measured (load about 25): decode 0.63 ms; merge 0.14 ms (0.9 ms while the list held its tickets
// by value and a merge copied all 5,000); live message 1.4 ms.
#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QListView>

#include "features/chats/data/models/ticket_to_entity.h"
#include "features/chats/view/state/tickets_and_chats_bloc/ticket_reducers.h"
#include "features/chats/view/widgets/chat_messages_model.h"
#include "features/chats/view/widgets/msg_bubble.h"

namespace {

// Times the path of tickets from JSON to entities, the merge of a page into a long list, and a
// live message from reducer to painted row. user, chat and ticket nest into the body that page
// returns; the decode benchmark reads it whole, while tickets decodes one ticket and copies it
// under new ids. The chat benchmark keeps one ticket and its view across rounds, so each message
// lands in a chat one longer than before.
QJsonObject user(qint64 id) { return QJsonObject{{"id", id}, {"name", QStringLiteral("Person %1").arg(id)}}; }

QJsonObject chat(qint64 id, qint64 ticket) {
    return QJsonObject{{"id", id}, {"commentable_type", "ticket"}, {"original_text", "A message of some length"},
                       {"text", "<p>A message</p>"}, {"commentable_id", ticket}, {"created_at", "2024-03-05T14:07:00Z"},
                       {"updated_at", "2024-03-05T14:07:00Z"}, {"is_read_app", 0}, {"commentator", user(9)}};
}

QJsonObject ticket(qint64 id, int messages) {
    QJsonArray data;
    // Message ids start at the ticket's id times 100: ticket 3 with ten messages has 300 to 309.
    // They stay distinct across tickets up to 100 messages each.
    for (int m = 0; m < messages; ++m) data.append(chat(id * 100 + m, id));
    return QJsonObject{{"id", id}, {"participants", QJsonArray{user(9), user(5)}}, {"unread_ticket_comment", 1},
                       {"title", "Printer"}, {"description", "Jammed"}, {"status", "open"}, {"severity", "medium"},
                       {"category", "IT"}, {"ticket_type", QJsonValue::Null}, {"created_at", "2024-03-05T14:07:00Z"},
                       {"creator_user", user(5)}, {"created_for_user", user(5)},
                       {"comments", QJsonObject{{"data", data}, {"has_more_page", true}}}};
}

QByteArray page(int tickets, int messages) {
    QJsonArray list;
    for (int t = 1; t <= tickets; ++t) list.append(ticket(t, messages));
    return QJsonDocument(QJsonObject{{"data", QJsonObject{{"tickets", list},
                                                          {"pagination", QJsonObject{{"total", tickets}, {"per_page", 10}, {"current_page", 1}}},
                                                          {"total_unread_comments", tickets}}}})
        .toJson(QJsonDocument::Compact);
}

TicketList tickets(qint64 from, int count) {
    // One ticket without messages is decoded as the model; the copies differ only in id, so a list
    // of 5,000 needs no large body.
    const TicketChat chat = toEntity(TicketChatResponseMapper::fromMap(QJsonDocument::fromJson(page(1, 0)).object()));
    TicketList out;
    for (int i = 0; i < count; ++i) {
        Ticket t = chat.tickets[0];
        t.id = from + i;
        out.append(t);
    }
    return out;
}

void BM_DecodeTenTicketsOfTenMessages(benchmark::State& state) {
    const QByteArray bytes = page(10, 10);
    for (auto _ : state) {
        const TicketChat chat = toEntity(TicketChatResponseMapper::fromMap(QJsonDocument::fromJson(bytes).object()));
        benchmark::DoNotOptimize(chat.tickets.size());
    }
}
BENCHMARK(BM_DecodeTenTicketsOfTenMessages)->Unit(benchmark::kMillisecond);

void BM_MergeTenIntoFiveThousand(benchmark::State& state) {
    const TicketList existing = tickets(1, 5000);
    // Ids 4995 to 5004 against a list of 1 to 5000: six are listed already and four are new, so
    // the merged list has 5,004.
    const TicketList incoming = tickets(4995, 10);
    for (auto _ : state) {
        const TicketList merged = TicketReducers::mergeUniqueTickets(existing, incoming);
        benchmark::DoNotOptimize(merged.size());
    }
}
BENCHMARK(BM_MergeTenIntoFiveThousand)->Unit(benchmark::kMillisecond);

void BM_LiveMessageInAChatOfFiveThousand(benchmark::State& state) {
    Ticket base = tickets(1, 1)[0];
    const chats::Chat sample = toEntity(ChatModelMapper::fromMap(chat(1, 1)));
    for (int i = 0; i < 5000; ++i) {
        chats::Chat c = sample;
        // Ids fall from 5000 to 1, so the first comment in the list has the highest id.
        c.id = 5000 - i;
        base.msgs.comments.append(c);
    }
    base.msgs.pagination.hasMorePages = false;
    QListView view;
    view.resize(600, 800);
    auto* model = new ChatMessagesModel(&view);
    view.setModel(model);
    // A view does not own its delegate, so the view is given as parent to free it; the model is
    // parented likewise.
    view.setItemDelegate(new MsgBubble({}, &view));
    // Rows may differ in height, so the view must not take the first row's size for all.
    view.setUniformItemSizes(false);
    model->setRows(ChatMessagesModel::rowsOf(base.msgs, 5, false));
    view.show();
    view.scrollToBottom();
    view.viewport()->repaint();
    // Starts above the highest id, 5000, so each live message is new to the chat and not an update
    // of one it holds.
    qint64 next = 5001;
    int inserted = 0;
    // Connected after the first setRows, so the initial 5,000 rows are not counted. Both ends are
    // inclusive: first 7 and last 7 make one row.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        inserted += last - first + 1;
    });
    for (auto _ : state) {
        chats::Chat live = sample;
        live.id = next++;
        const Ticket changed = TicketReducers::upsertChat(live, true, base);
        // The model gets the complete row list each time and has to find the difference itself;
        // the counter below shows how many rows it inserted for that.
        model->setRows(ChatMessagesModel::rowsOf(changed.msgs, 5, false));
        view.viewport()->repaint();
        // The changed ticket becomes the base of the next round. This is left out of the timing,
        // as it only carries the benchmark forward.
        state.PauseTiming();
        base = changed;
        state.ResumeTiming();
    }
    // A value of 1 means one inserted row per message. Removing and inserting all rows would give
    // thousands, and a model reset 0, since a reset emits no rowsInserted.
    state.counters["rows_inserted_per_message"] = double(inserted) / double(state.iterations());
}
BENCHMARK(BM_LiveMessageInAChatOfFiveThousand)->Unit(benchmark::kMillisecond);

}  // namespace
