/*
 * Builds the server's notification payloads and runs the real notification stack against a
 * loopback server, for tests of entities, state and screens alike. The free functions make JSON
 * for each kind of notification and for a list page, and take multipart bodies apart again.
 * NotificationsWorld wires data source, repository, use cases and the two state holders over a
 * signed-in session; start() has to run before anything that touches the holders. A test then
 * queues an answer, adds an event to the stream and waits on its state, moving the manual clock by
 * hand where the code under test waits for time to pass.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "core/helpers/clock.h"
#include "features/authenticate/data/auth_conversions.h"
#include "features/notifications/data/datasources/notification_data_source.h"
#include "features/notifications/data/repositories/notifications_repository_impl.h"
#include "features/notifications/view/state/notification_operations_bloc.h"
#include "features/notifications/view/state/notifications_stram_bloc.h"
#include "support/sign_in_world.h"

namespace notifications_test {

using test_support::answer;

inline QByteArray json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }
// A body that is not valid JSON, or not an object, comes back as an empty object, so a comparison
// then fails on the missing fields.
inline QJsonObject parse(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }

// Both languages of a server text; without an Arabic one, the English marked "ع " so a test
// sees which side was picked (the notifications the screens show carry real Arabic).
inline QJsonObject texts(const QString& en, const QString& ar = {}) {
    return QJsonObject{{"en", en}, {"ar", ar.isEmpty() ? QStringLiteral("ع ") + en : ar}};
}

// A null read_at stands for an unread notification; pass a timestamp to get a read one.
inline QJsonObject metadata(const QString& priority = QStringLiteral("high"), const QJsonValue& readAt = QJsonValue::Null) {
    return QJsonObject{{"timestamp", "2026-05-01T10:00:00Z"},
                       {"priority", priority},
                       {"created_at", "2026-05-01T10:00:00Z"},
                       {"updated_at", "2026-05-01T10:30:00Z"},
                       {"read_at", readAt}};
}

// The id is a JSON value, so a test can send it as a text or as a number. The title takes its text
// form either way: "Note 1" for both 1 and "1".
inline QJsonObject informative(const QJsonValue& id, const QJsonValue& readAt = QJsonValue::Null) {
    return QJsonObject{{"id", id},
                       {"type", "flutter-information"},
                       {"title", texts(QStringLiteral("Note %1").arg(id.toVariant().toString()), QStringLiteral("ملاحظة %1").arg(id.toVariant().toString()))},
                       {"message", texts("Please read", "يرجى القراءة")},
                       {"metadata", metadata("high", readAt)},
                       {"icon", "info"}};
}

// Without actions of its own it offers Yes and No, whose colours are written once with and once
// without the leading #, so both spellings pass through the screens. An empty list means these
// defaults, so a notification with no actions has to be made by editing the result.
inline QJsonObject option(const QString& id, const QJsonArray& actions = {}) {
    return QJsonObject{{"id", id},
                       {"type", "flutter-option"},
                       {"version", "1"},
                       {"title", texts("Approve?", "موافقة؟")},
                       {"message", texts("Approve the transfer", "وافق على التحويل")},
                       {"metadata", metadata("low")},
                       {"key", "k"},
                       {"actions", actions.isEmpty() ? QJsonArray{QJsonObject{{"color", "#4CAF50"}, {"display", texts("Yes", "نعم")}, {"value", "approve"}},
                                                                  QJsonObject{{"color", "F44336"}, {"display", texts("No", "لا")}, {"value", "reject"}}}
                                                     : actions},
                       {"actions_key", "decision"},
                       {"payload", QJsonObject{{"order_id", 7}}},
                       {"method", "POST"},
                       {"url", "api/answers/option"}};
}

// Only the qty column carries "response", so the name is shown but not sent back. The row data has
// one spelling of Milk and Eggs for both languages.
inline QJsonObject selection(const QString& id) {
    return QJsonObject{
        {"id", id},
        {"type", "flutter-selection"},
        {"version", "1"},
        {"title", texts("Availability", "التوفر")},
        {"message", texts("Confirm the quantities", "أكد الكميات")},
        {"metadata", metadata("medium")},
        {"key", "items"},
        {"selection_details",
         QJsonArray{QJsonObject{{"drop_down", false}, {"type", "text"}, {"key", "name"}, {"display", texts("Name", "الاسم")}},
                    QJsonObject{{"drop_down", true}, {"type", "int"}, {"key", "qty"}, {"display", texts("Qty", "الكمية")}, {"response", true}}}},
        {"data", QJsonArray{QJsonObject{{"name", "Milk"}, {"qty", 3}}, QJsonObject{{"name", "Eggs"}, {"qty", 5}}}},
        {"payload", QJsonObject{{"order_id", 7}}},
        {"method", "POST"},
        {"url", "api/answers/selection"}};
}

// The size limit and the read time are JSON values, so a test can also send null or a value of
// another type. The nested "meta" object is there to show whether a structured payload survives
// into the answer.
inline QJsonObject upload(const QString& id, const QJsonValue& maxKb = 1024, const QJsonValue& readAt = QJsonValue::Null) {
    return QJsonObject{{"id", id},
                       {"type", "flutter-uploadfile"},
                       {"title", texts("Send the invoice", "أرسل الفاتورة")},
                       {"message", texts("Upload the signed invoice", "ارفع الفاتورة الموقعة")},
                       {"metadata", metadata("critical", readAt)},
                       {"payload", QJsonObject{{"order_id", 7}, {"meta", QJsonObject{{"kind", "invoice"}}}}},
                       {"method", "POST"},
                       {"url", "api/answers/upload"},
                       {"upload_details", QJsonObject{{"accepted_file_types", QJsonArray{"pdf", "png", "txt"}},
                                                      {"max_file_size", maxKb},
                                                      {"file_field", "attachments"}}}};
}

// A list page body.
inline QByteArray page(const QJsonArray& data, int unread, const QJsonValue& next = QJsonValue::Null, int currentPage = 1) {
    // A null next_page_url says that this is the last page. The total, the page size and the last
    // page's address are fixed and do not follow the data, so a test should steer paging through
    // next alone.
    return json(QJsonObject{{"notifications", QJsonObject{{"current_page", currentPage},
                                                          {"data", data},
                                                          {"first_page_url", "http://x/api/notifications?page=1"},
                                                          {"last_page_url", "http://x/api/notifications?page=9"},
                                                          {"next_page_url", next},
                                                          {"path", "http://x/api/notifications"},
                                                          {"per_page", 15},
                                                          {"to", data.size()},
                                                          {"total", 100}}},
                            {"unread_count", unread}});
}

// The ids run upwards from the first one: informatives(1, 3) gives "1", "2" and "3". A count of 0
// gives an empty list.
inline QJsonArray informatives(int from, int count) {
    QJsonArray out;
    for (int i = 0; i < count; ++i) out.append(informative(QString::number(from + i)));
    return out;
}

// Writes a file in the folder and returns its path.
inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    // Opening for writing empties an existing file, so writing the same name again replaces its
    // content.
    QFile f(dir.filePath(name));
    // A file that cannot be opened gives an empty path instead of a failure here.
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(bytes);
    // The file is closed, and its bytes written out, when f goes out of scope, so the caller can
    // read it straight away.
    return dir.filePath(name);
}

// The parts of a multipart body: name, file name (null for a text field) and content.
struct FormPart {
    QString name;
    // Tell the two cases apart with isNull(), as a file part may also have an empty name.
    QString fileName;
    QByteArray content;
};
// Cuts the body at the boundary lines, then splits each piece at its first blank line into headers
// and content. Pieces without a blank line are skipped, and a body without the boundary gives an
// empty list.
inline QList<FormPart> formParts(const LoopbackHttpServer::Request& request) {
    const QString type = request.header("Content-Type");
    // Takes the rest of the header after "boundary=" and drops the quotes around it, so the
    // boundary has to be the header's last parameter.
    const QString boundary = type.section(QStringLiteral("boundary="), 1).remove(u'"');
    QList<FormPart> out;
    const QByteArray delimiter = "--" + boundary.toUtf8();
    QList<QByteArray> chunks;
    qsizetype at = request.body.indexOf(delimiter);
    // A delimiter closes one part and opens the next, so the search goes on from the delimiter
    // just found and not from behind it. In "--b P1 --b P2 --b--" this yields P1 and P2; after the
    // last delimiter no further one is found and the loop ends.
    while (at >= 0) {
        const qsizetype start = at + delimiter.size();
        const qsizetype end = request.body.indexOf(delimiter, start);
        if (end < 0) break;
        chunks.append(request.body.mid(start, end - start));
        at = end;
    }
    // This pattern also fits the end of filename="…", so it relies on the name standing before the
    // file name in the part's headers.
    static const QRegularExpression nameRe(QStringLiteral("name=\"([^\"]*)\""));
    static const QRegularExpression fileRe(QStringLiteral("filename=\"([^\"]*)\""));
    for (QByteArray chunk : chunks) {
        if (chunk.startsWith("\r\n")) chunk = chunk.mid(2);
        const qsizetype split = chunk.indexOf("\r\n\r\n");
        if (split < 0) continue;
        const QString head = QString::fromUtf8(chunk.left(split));
        QByteArray content = chunk.mid(split + 4);
        // Only one line break is taken off, the one that belongs to the delimiter. Line breaks
        // that end the content itself are kept.
        if (content.endsWith("\r\n")) content.chop(2);
        const auto name = nameRe.match(head);
        const auto file = fileRe.match(head);
        out.append(FormPart{name.captured(1), file.hasMatch() ? file.captured(1) : QString(), content});
    }
    return out;
}

// The notification stack over the real session and REST client: data source, repository, use
// cases, the operations and stream holders on a manual clock; toasts recorded.
class NotificationsWorld {
public:
    // Builds the layers that do not need a session. The two holders stay null until start().
    NotificationsWorld() {
        source = std::make_shared<NotificationDataSourceImpl>(world.client);
        repository = std::make_shared<NotificationsRepositoryImpl>(source);
        getList = std::make_shared<GetNotificationsListUseCase>(repository);
        send = std::make_shared<NotificationSendResponseUseCase>(repository);
        files = std::make_shared<GetUploadedFilesUsecase>(repository);
    }
    // The stream was built on the operations holder, so it is closed first. Both are null when a
    // test never called start().
    ~NotificationsWorld() {
        if (stream) stream->close();
        if (operations) operations->close();
    }

    // Starts the session if there is none yet, then signs in and waits until a snapshot is there.
    // A test may call it again with another tenant on the same session.
    void signIn(const QString& tenant = QStringLiteral("acme")) {
        if (!world.session) world.startSession();
        const TenantEntity entity = toEntity(TenantMapper::fromJson(test_support::tenantJson(tenant, tenant)));
        world.session->add(AppSessionSignedIn{UserInfo{5, "Sara", {}, {}}, {entity}});
        EXPECT_TRUE(test_support::waitUntil([&] { return world.session->currentSnapshot() != nullptr; }));
        EXPECT_TRUE(world.settle());
    }

    void start() {
        signIn();
        // The operations holder comes before the stream, which takes it as an argument. The toast
        // callback keeps a pointer to this world, so the world must stay where it is while the
        // holder lives.
        operations = std::make_shared<NotificationOperationsBloc>(
            files, send, [this](const LocalizedMap& text, bool isError) { toasts.append({text.of("en"), isError}); });
        stream = std::make_shared<NotificationsStramBloc>(getList, operations, world.session, clock);
        settle();
    }

    bool waitFor(const std::function<bool(const NotificationsFeatureState&)>& done) {
        // Reads the stream's state anew on each try, so start() must have run. A condition that
        // already holds passes at once, whatever is still on its way.
        return test_support::waitUntil([&] { return done(stream->state()); });
    }
    bool waitOps(const std::function<bool(const NotificationFeatureState&)>& done) {
        return test_support::waitUntil([&] { return done(operations->state()); });
    }
    // Until the answers in flight and the posted events have all been handled.
    void settle() { EXPECT_TRUE(world.settleRequests()); }
    // Moves the manual clock past the live pause and lets the holder publish.
    void passPause() {
        // The first settle lets the pending update reach the holder before the clock jumps; the
        // second lets what the jump set off be handled before the test looks.
        settle();
        clock.advance(NotificationsStramBloc::kLivePause);
        settle();
    }

    std::vector<LoopbackHttpServer::Request> requestsTo(const QString& path) const { return world.requestsTo(path); }

    // Call it after start(). From then on a copy of the state is kept at each change, so a test
    // can check the steps in between and not just the final state.
    void record() {
        QObject::connect(stream.get(), &BlocBase::stateChanged, stream.get(), [this] { states.push_back(stream->state()); });
    }

    // Loads the inbox's first page and waits for it.
    void loadInbox(const QJsonArray& data, int unread, const QJsonValue& next = QJsonValue::Null) {
        // The answer is queued before the event is added, so that the request finds it. History
        // and inbox post to the same address: let the history finish first, or it may take the
        // inbox's answer.
        world.server.onNext("POST", "/api/notifications", answer(200, page(data, unread, next)));
        stream->add(GetInboxNotifications{});
        EXPECT_TRUE(waitFor([](const NotificationsFeatureState& s) {
            return std::holds_alternative<NotificationsStreamLoaded>(s.inBoxNotifications);
        }));
    }

    // Declared first and so destroyed last, after the clock and after the layers and holders that
    // use the session and the client.
    test_support::SignInWorld world;
    ManualClock clock;
    std::shared_ptr<NotificationDataSourceImpl> source;
    std::shared_ptr<NotificationsRepositoryImpl> repository;
    std::shared_ptr<GetNotificationsListUseCase> getList;
    std::shared_ptr<NotificationSendResponseUseCase> send;
    std::shared_ptr<GetUploadedFilesUsecase> files;
    std::shared_ptr<NotificationOperationsBloc> operations;
    std::shared_ptr<NotificationsStramBloc> stream;
    // The English text of each toast and whether it was an error, oldest first.
    QList<std::pair<QString, bool>> toasts;
    // Stays empty until record() is called.
    std::vector<NotificationsFeatureState> states;
};

// While a list is loading, the result is the earlier list if the state still carries one. Null
// means that there is no list to look at, which is not the same as an empty one. The pointer leads
// into the state passed in, so that state must outlive it.
inline const NotificationList* listOf(const NotificationsStreamState& state) {
    if (const auto* loaded = std::get_if<NotificationsStreamLoaded>(&state)) return &loaded->notifications;
    if (const auto* loading = std::get_if<NotificationsStreamLoading>(&state))
        return loading->notifications ? &*loading->notifications : nullptr;
    return nullptr;
}

// Keeps the list's order, so a comparison checks the sorting as well as the content.
inline QStringList idsOf(const NotificationList& list) {
    QStringList ids;
    for (const NotificationRef& n : list) ids.append(n->notificationId);
    return ids;
}

}  // namespace notifications_test
