// Controls (POST /_dev/<what>):
//   new_notification {kind, user_id?}   a new notification (information, option, selection, upload, tickets, tasks) sent live; user 9 by default
#include "support/tenant/notifications_world.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>

#include "core/env/env.h"
#include "support/tenant/staff_pages.h"

using namespace staff_pages;

namespace {

// Puts the leading slash before a configured path, so that it can be compared with request.path.
QString route(const QString& configured) { return u'/' + configured; }
// Shared by uploadedFiles(), which builds file addresses under it, and file(), which takes them
// apart; the file's key and name follow it.
const QString kMediaPath = QStringLiteral("/media/notifications/");

QJsonObject texts(const QString& en, const QString& ar) { return QJsonObject{{"en", en}, {"ar", ar}}; }

// The wire type is not always the prefix plus the kind: "upload" becomes "flutter-uploadfile", and
// tickets and tasks carry no prefix. An unknown kind gives an empty text.
QString typeOf(const QString& kind) {
    static const QMap<QString, QString> types{{"information", "flutter-information"}, {"option", "flutter-option"},
                                              {"selection", "flutter-selection"},     {"upload", "flutter-uploadfile"},
                                              {"tickets", "tickets"},                 {"tasks", "tasks"}};
    return types.value(kind);
}

// Splits the types between two ways of being closed: these three go through answerOf(), the others
// through markAsRead(), and each of those methods refuses the other group.
bool answerable(const QString& type) {
    return type == u"flutter-option" || type == u"flutter-selection" || type == u"flutter-uploadfile";
}

// One part of a multipart form body.
struct FormPart {
    QString name;
    QString fileName;  // empty for a text field
    QByteArray bytes;
};

// Walks the body from one delimiter to the next and keeps what lies between as a part. A body of
// another content type, or one without a boundary, gives an empty list, which takeAnswer() then
// reports as no file chosen.
std::vector<FormPart> formParts(const LoopbackHttpServer::Request& request) {
    const QString type = request.header(QStringLiteral("Content-Type"));
    if (!type.startsWith(QStringLiteral("multipart/form-data"), Qt::CaseInsensitive)) return {};
    // Takes what follows "boundary=" up to the next semicolon, without quotes:
    // multipart/form-data; boundary="abc"; charset=x gives abc.
    const QString boundary = type.section(QStringLiteral("boundary="), 1).section(u';', 0, 0).remove(u'"').trimmed();
    if (boundary.isEmpty()) return {};
    const QByteArray delimiter = "--" + boundary.toUtf8();
    // The word boundary keeps this pattern from matching inside "filename=", where "name" follows
    // a letter.
    static const QRegularExpression nameRe(QStringLiteral("\\bname=\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fileRe(QStringLiteral("\\bfilename=\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
    std::vector<FormPart> parts;
    qsizetype at = request.body.indexOf(delimiter);
    while (at >= 0) {
        const qsizetype start = at + delimiter.size();
        // Two dashes right after the delimiter mark the end of the form. A part with no delimiter
        // after it is incomplete and is dropped below.
        if (request.body.mid(start, 2) == "--") break;
        const qsizetype next = request.body.indexOf(delimiter, start);
        if (next < 0) break;
        QByteArray chunk = request.body.mid(start, next - start);
        // The line breaks next to the delimiters belong to the form, not to the part. Just one is
        // taken from each end, so a file that ends with its own line break keeps it.
        if (chunk.startsWith("\r\n")) chunk = chunk.mid(2);
        if (chunk.endsWith("\r\n")) chunk.chop(2);
        const qsizetype split = chunk.indexOf("\r\n\r\n");
        if (split >= 0) {
            const QString head = QString::fromUtf8(chunk.left(split));
            const auto file = fileRe.match(head);
            // The blank line between headers and content is four bytes long, hence the offset. A
            // part without a file name gets an empty fileName, by which takeAnswer() skips it.
            parts.push_back(FormPart{nameRe.match(head).captured(1), file.hasMatch() ? file.captured(1) : QString(), chunk.mid(split + 4)});
        }
        at = next;
    }
    return parts;
}

// A stored file's name: the last segment of what was sent, letters, digits, dot, dash and underscore only.
QString safeName(const QString& sent) {
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    // Backslashes become slashes first, so that a Windows path loses its folders too: "C:\docs\my
    // note.pdf" gives "my note.pdf" and then "my_note.pdf".
    QString name = QFileInfo(QString(sent).replace(u'\\', u'/')).fileName().replace(unsafe, QStringLiteral("_"));
    while (name.startsWith(u'.')) name.remove(0, 1);
    // A name that held nothing but dots, or ended in a slash, is empty by now and becomes "file".
    return name.isEmpty() ? QStringLiteral("file") : name.left(120);
}

// Goes by the suffix alone, in either case. The suffixes the upload notification accepts each have
// a type here; another suffix is served as plain bytes.
QByteArray contentTypeOf(const QString& name) {
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == u"pdf") return "application/pdf";
    if (suffix == u"png") return "image/png";
    if (suffix == u"jpg" || suffix == u"jpeg") return "image/jpeg";
    return "application/octet-stream";
}

// "value" is what takeAnswer() compares with the answer sent, and "display" is what answerOf()
// passes on to the person who asked. The seed stores "approve" directly, so that value must stay
// in step with this list.
const QJsonArray kOptionActions{
    QJsonObject{{"color", "#2E7D32"}, {"display", texts("Approve", "موافقة")}, {"value", "approve"}},
    QJsonObject{{"color", "#C62828"}, {"display", texts("Reject", "رفض")}, {"value", "reject"}}};

}  // namespace

// The order has an effect: seed() gives each kind an age by its place here, from one hour for
// information to six hours for tasks. notify() accepts only these names.
const QStringList& NotificationsWorld::kinds() {
    static const QStringList all{"information", "option", "selection", "upload", "tickets", "tasks"};
    return all;
}

// The base class must have the context first, because seed() reads its accounts. No lock is taken,
// as no other thread can know the object during construction.
NotificationsWorld::NotificationsWorld(const TenantContext& context) : TenantModule(context) { seed(); }

// One notification of a kind; `variant` picks its texts.
NotificationsWorld::Notification NotificationsWorld::make(const QString& kind, qint64 userId, qint64 askedBy, int variant,
                                                          const QDateTime& at) {
    Notification n;
    // The id is derived from the counter alone, so the same count gives the same id in every run.
    // Without braces it is 36 characters of lower-case hex and dashes, the form that the route
    // pattern in answer() accepts. After construction the counter is advanced under mutex_.
    n.id = QUuid::createUuidV5(QUuid(), QStringLiteral("notification-%1").arg(nextId_++)).toString(QUuid::WithoutBraces);
    n.userId = userId;
    n.type = typeOf(kind);
    // Types that take no answer lose their asker here, so answered() has nobody to inform about
    // them.
    n.askedBy = answerable(n.type) ? askedBy : 0;
    n.createdAt = at;
    // answer() recognises the reply by this ending, the id and then "/answer" after the list path;
    // change both together.
    const QString answerUrl = QStringLiteral("api/notifications/%1/answer").arg(n.id);
    if (kind == u"information") {
        static const std::vector<std::pair<QJsonObject, QJsonObject>> notes{
            {texts("Store closes early on Thursday", "يغلق المتجر مبكرًا يوم الخميس"),
             texts("The store closes at 10 PM this Thursday for the stock count.", "يغلق المتجر الساعة 10 مساءً هذا الخميس لأجل الجرد.")},
            {texts("New price list from Sunday", "قائمة أسعار جديدة من يوم الأحد"),
             texts("Shelf labels for beverages change on Sunday morning.", "تتغير ملصقات أسعار المشروبات صباح يوم الأحد.")},
            {texts("Your payslip is ready", "كشف راتبك جاهز"),
             texts("This month's payslip is available in the HR portal.", "كشف راتب هذا الشهر متاح في بوابة الموارد البشرية.")},
            {texts("Training on the new card terminal", "تدريب على جهاز الدفع الجديد"),
             texts("The training starts at 8 AM on Monday in the back office.", "يبدأ التدريب الساعة 8 صباحًا يوم الإثنين في المكتب الخلفي.")}};
        // The variant wraps around the four notes: variant 5 picks index 1, the price list, and
        // being odd it gets low priority.
        const auto& [title, message] = notes[std::size_t(variant) % notes.size()];
        n.priority = variant % 2 ? QStringLiteral("low") : QStringLiteral("medium");
        n.fields = QJsonObject{{"title", title}, {"message", message}, {"icon", "info"}};
    } else if (kind == u"option") {
        n.priority = QStringLiteral("high");
        // "actions_key" names the body field that takeAnswer() reads, so a valid reply is
        // {"decision": "approve"}. The request id follows the variant: variant 1 gives 301.
        n.fields = QJsonObject{{"version", "1"},
                               {"title", texts("Shift swap request", "طلب تبديل مناوبة")},
                               {"message", texts("Faisal Al-Dosari asks to swap Thursday's evening shift with you.",
                                                 "يطلب فيصل الدوسري تبديل مناوبة مساء الخميس معك.")},
                               {"key", "shift_swap"},
                               {"actions", kOptionActions},
                               {"actions_key", "decision"},
                               {"payload", QJsonObject{{"request_id", 300 + variant}}},
                               {"method", "POST"},
                               {"url", answerUrl}};
    } else if (kind == u"selection") {
        n.priority = QStringLiteral("medium");
        // "response" marks the columns a reply may hold, here sku and qty; a reply with "name" is
        // refused. "drop_down" marks the one whose value may change, and the qty in each data row
        // is the most that may be confirmed for it.
        n.fields = QJsonObject{
            {"version", "1"},
            {"title", texts("Confirm the received quantities", "تأكيد الكميات المستلمة")},
            {"message", texts("Transfer TR-5521 from the warehouse arrived. Confirm what you received.",
                              "وصل التحويل TR-5521 من المستودع. أكد ما استلمته.")},
            {"key", "transfer_receipt"},
            {"selection_details",
             QJsonArray{QJsonObject{{"drop_down", false}, {"type", "text"}, {"key", "sku"}, {"display", texts("SKU", "رمز الصنف")}, {"response", true}},
                        QJsonObject{{"drop_down", false}, {"type", "text"}, {"key", "name"}, {"display", texts("Item", "الصنف")}},
                        QJsonObject{{"drop_down", true}, {"type", "int"}, {"key", "qty"}, {"display", texts("Quantity", "الكمية")}, {"response", true}}}},
            {"data", QJsonArray{QJsonObject{{"sku", "SKU-000101"}, {"name", "Almarai Milk 1L"}, {"qty", 24}},
                                QJsonObject{{"sku", "SKU-000214"}, {"name", "خبز لوزين"}, {"qty", 12}},
                                QJsonObject{{"sku", "SKU-000377"}, {"name", "Nadec Laban 2L"}, {"qty", 18}}}},
            {"payload", QJsonObject{{"transfer_id", 5521}}},
            {"method", "POST"},
            {"url", answerUrl}};
    } else if (kind == u"upload") {
        n.priority = QStringLiteral("critical");
        // The limits under "upload_details" are the ones takeAnswer() enforces: the suffixes must
        // be lower case because it compares lower-cased ones, the size is in kilobytes, and
        // "file_field" is the name the form's parts must carry.
        n.fields = QJsonObject{{"title", texts("Upload the signed delivery note", "ارفع إشعار التسليم الموقّع")},
                               {"message", texts("Upload the delivery note the supplier signed for PO-8812.",
                                                 "ارفع إشعار التسليم الذي وقّعه المورد لأمر الشراء PO-8812.")},
                               {"payload", QJsonObject{{"purchase_order_id", 8812}}},
                               {"method", "POST"},
                               {"url", answerUrl},
                               {"upload_details", QJsonObject{{"accepted_file_types", QJsonArray{"pdf", "png", "jpg", "jpeg"}},
                                                              {"max_file_size", 2048},
                                                              {"file_field", "attachments"}}}};
    } else if (kind == u"tickets") {
        n.priority = QStringLiteral("low");
        n.fields = QJsonObject{{"title", texts("Ticket #1001 updated", "تم تحديث التذكرة #1001")},
                               {"message", texts("The support team replied to your ticket.", "رد فريق الدعم على تذكرتك.")}};
    } else {
        // The last branch serves tasks, but an unknown kind would end up here too, with an empty
        // type. That is why notify() checks the kind before it calls make().
        n.priority = QStringLiteral("high");
        n.fields = QJsonObject{{"title", texts("New task assigned", "مهمة جديدة")},
                               {"message", texts("Count the dairy fridge before 6 PM.", "اجرد ثلاجة الألبان قبل الساعة 6 مساءً.")}};
    }
    return n;
}

void NotificationsWorld::seed() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const TenantAccount& account : context().accounts) {
        // User 5 is the one who asks everybody else. Their own notifications get 0, which means no
        // asker, so they are not told of their own answers.
        const qint64 askedBy = account.userId == 5 ? 0 : 5;
        int hour = 1;
        // The hour counter runs on through both loops: the six kinds are 1 to 6 hours old and the
        // twelve notes 7 to 18 hours. Each account so starts with 18 unread notifications, more
        // than the 15 that list() passes for a page.
        for (const QString& kind : kinds()) notifications_.push_back(make(kind, account.userId, askedBy, 0, now.addSecs(-3600 * hour++)));
        for (int i = 0; i < 12; ++i) notifications_.push_back(make("information", account.userId, 0, i + 1, now.addSecs(-3600 * hour++)));
        // The history: what was read or answered earlier.
        const QDateTime earlier = now.addDays(-3);
        // The history is filled in directly and not through answered(), so the counters stay at
        // their start values and no message goes to the asker.
        Notification note = make("information", account.userId, 0, 2, earlier);
        Notification option = make("option", account.userId, askedBy, 1, earlier.addSecs(-600));
        option.answer = QStringLiteral("approve");
        Notification upload = make("upload", account.userId, askedBy, 1, earlier.addSecs(-1200));
        // Unlike the notification's id, the file's key is random and differs from run to run, so
        // its address must be read from uploadedFiles().
        upload.files.push_back(StoredFile{QUuid::createUuid().toString(QUuid::Id128), QStringLiteral("delivery-note-PO-8790.pdf"),
                                          QByteArrayLiteral("%PDF-1.4\n% delivery note PO-8790\n%%EOF\n")});
        Notification task = make("tasks", account.userId, 0, 1, earlier.addSecs(-1800));
        for (Notification* read : {&note, &option, &upload, &task}) {
            // Must come before the move in the next step, which empties the local object. Each
            // entry counts as read 15 minutes after it was created.
            read->readAt = read->createdAt.addSecs(900);
            notifications_.push_back(std::move(*read));
        }
    }
}

// Starts from the kind's own fields and then sets id, type and metadata, which would replace
// fields of the same name. It reads values that an answer changes, so callers hold mutex_ once the
// object is in use.
QJsonObject NotificationsWorld::wire(const Notification& n) const {
    QJsonObject object = n.fields;
    object.insert("id", n.id);
    object.insert("type", n.type);
    // While a notification is unread, "updated_at" repeats the creation time and "read_at" is
    // present as null. Once it is read, both carry the reading time.
    object.insert("metadata", QJsonObject{{"timestamp", serverStamp(n.createdAt)},
                                          {"priority", n.priority},
                                          {"created_at", serverStamp(n.createdAt)},
                                          {"updated_at", serverStamp(n.readAt.value_or(n.createdAt))},
                                          {"read_at", n.readAt ? QJsonValue(serverStamp(*n.readAt)) : QJsonValue()}});
    // Only a chosen option goes back to the program. The rows of a selection and the file count of
    // an upload are not text and stay on this side.
    if (n.type == u"flutter-option" && n.answer.isString()) object.insert("user_option_response", n.answer);
    return object;
}

// Needs mutex_ held for as long as the pointer is used, since it points into notifications_. The
// user must match as well, so another person's id gives the same result as an unknown one.
NotificationsWorld::Notification* NotificationsWorld::find(const QString& id, qint64 userId) {
    for (Notification& n : notifications_)
        if (n.id == id && n.userId == userId) return &n;
    return nullptr;
}

// Returns copies made under the lock, read and unread alike, in the order they were added and not
// by time.
std::vector<NotificationsWorld::Notification> NotificationsWorld::notificationsOf(qint64 userId) const {
    std::lock_guard lock(mutex_);
    std::vector<Notification> found;
    for (const Notification& n : notifications_)
        if (n.userId == userId) found.push_back(n);
    return found;
}

// Looks by id alone, whoever the notification belongs to, unlike find(). The copy does not follow
// later answers.
std::optional<NotificationsWorld::Notification> NotificationsWorld::notification(const QString& id) const {
    std::lock_guard lock(mutex_);
    for (const Notification& n : notifications_)
        if (n.id == id) return n;
    return std::nullopt;
}

std::optional<TenantModule::Response> NotificationsWorld::answer(const Request& request, const TenantCaller& caller) {
    const QString& path = request.path;
    if (path.startsWith(kMediaPath) && request.method == u"GET") return file(path);
    const QString list = route(Env::getNotifications());
    // A path of no concern here is passed over before the account is looked up; otherwise a
    // request meant for another module could be refused as unauthenticated.
    if (path != list && !path.startsWith(list + u'/') && path != route(Env::markAsRead()) && path != route(Env::get_uploaded_files_urls()))
        return std::nullopt;
    const std::optional<TenantAccount> who = actingAccount(context(), caller);
    if (!who) return unauthenticated();
    const QJsonObject body = bodyOf(request);
    // The list comes before the method check because it may be asked for with a body that carries
    // the query. The remaining routes accept POST only and refuse other methods with 405.
    if (path == list) return this->list(request, body, who->userId);
    if (request.method != u"POST")
        return refused("This method is not supported for this route.", "هذه الطريقة غير مدعومة لهذا المسار.", 405);
    if (path == route(Env::markAsRead())) return markAsRead(body, who->userId);
    if (path == route(Env::get_uploaded_files_urls())) return uploadedFiles(body, who->userId);
    static const QRegularExpression answerPath(QStringLiteral("^/([0-9a-f-]{36})/answer$"));
    // What is left after the list path must be exactly a slash, the id and "/answer". Any other
    // remainder falls through to 404.
    const QRegularExpressionMatch match = answerPath.match(path.mid(list.size()));
    if (match.hasMatch()) return answerOf(match.captured(1), request, who->userId);
    return refused("Not found", "غير موجود", 404);
}

// The person's notifications, newest first: "status=unread" the inbox, "status=read" the history.
TenantModule::Response NotificationsWorld::list(const Request& request, const QJsonObject& body, qint64 userId) const {
    const QUrlQuery query = queryOf(request, body.value("query").toString());
    const QString status = text(query, QStringLiteral("status"));
    // An empty status is allowed and gives read and unread notifications together.
    if (!status.isEmpty() && status != u"unread" && status != u"read")
        return refused("The status must be read or unread.", "يجب أن تكون الحالة مقروءة أو غير مقروءة.");
    std::lock_guard lock(mutex_);
    std::vector<const Notification*> found;
    int unread = 0;
    for (const Notification& n : notifications_) {
        if (n.userId != userId) continue;
        // Counted before the status filter, so the number covers the person's whole inbox whatever
        // was asked for. Right after the seed, "status=read" finds 4 entries but still reports 18
        // unread.
        if (!n.readAt) ++unread;
        if ((status == u"unread" && n.readAt) || (status == u"read" && !n.readAt)) continue;
        found.push_back(&n);
    }
    // The stable sort keeps notifications of the same moment in the order they were added. The
    // pointers stay valid because the lock is held until the answer is built.
    std::stable_sort(found.begin(), found.end(), [](const Notification* a, const Notification* b) { return a->createdAt > b->createdAt; });
    const Slice page = slice(query, int(found.size()), 15);
    QJsonArray data;
    for (int i = page.from; i < page.to; ++i) data.append(wire(*found[std::size_t(i)]));
    QJsonObject paginator = pagination(context(), Env::getNotifications(), page);
    paginator.insert("data", data);
    paginator.insert("first_page_url", pageUrl(context(), Env::getNotifications(), 1));
    paginator.insert("last_page_url", pageUrl(context(), Env::getNotifications(), page.lastPage()));
    paginator.insert("path", tenantUrl(context(), Env::getNotifications()));
    paginator.insert("links", QJsonArray());
    return json(200, {{"notifications", paginator}, {"unread_count", unread}});
}

// Closes the notification and prepares a message about it for the asker. The caller holds mutex_,
// and the message is returned rather than sent, so that the caller can release the lock before
// deliver().
std::vector<NotificationsWorld::Live> NotificationsWorld::answered(Notification& n, const QJsonObject& what) {
    n.readAt = QDateTime::currentDateTimeUtc();
    ++answered_;
    if (n.askedBy == 0 || n.askedBy == n.userId) return {};
    const QString who = userJson(context(), n.userId).value_or(QJsonObject()).value("name").toString();
    const QJsonObject title = n.fields.value("title").toObject();
    // Variant 0 only supplies the shape: priority, title and message are replaced below, and the
    // type and the icon remain.
    Notification word = make("information", n.askedBy, 0, 0, QDateTime::currentDateTimeUtc());
    word.priority = QStringLiteral("medium");
    word.fields.insert("title", texts(QStringLiteral("Answer from %1").arg(who), QStringLiteral("إجابة من %1").arg(who)));
    // An approved shift swap reads "Shift swap request: Approve". Both texts go into one arg()
    // call, so a percent sign with a digit in the first is not taken for a place to fill.
    word.fields.insert("message", texts(QStringLiteral("%1: %2").arg(title.value("en").toString(), what.value("en").toString()),
                                        QStringLiteral("%1: %2").arg(title.value("ar").toString(), what.value("ar").toString())));
    // The payload and the receiver are taken before the message is moved into the list.
    const QJsonObject payload = wire(word);
    const qint64 to = word.userId;
    notifications_.push_back(std::move(word));
    ++sent_;
    return {Live{to, payload}};
}

// Works from copies and takes no lock. Callers run it after releasing mutex_, so a broadcast does
// not hold up other requests to this module.
void NotificationsWorld::deliver(const std::vector<Live>& live) {
    for (const Live& each : live) broadcastTo(context(), each.userId, QStringLiteral("notifications"), each.payload);
}

TenantModule::Response NotificationsWorld::markAsRead(const QJsonObject& body, qint64 userId) {
    // Going through a variant accepts the id as JSON text or as a number; a missing id becomes an
    // empty text and is not found.
    const QString id = body.value("notification_id").toVariant().toString();
    std::vector<Live> live;
    {
        std::lock_guard lock(mutex_);
        Notification* n = find(id, userId);
        if (!n) return refused("The notification was not found.", "لم يتم العثور على الإشعار.", 404);
        if (answerable(n->type)) return refused("This notification needs an answer.", "يحتاج هذا الإشعار إلى إجابة.");
        // A second reading is refused and counted, and the first reading time stays.
        if (n->readAt) {
            ++duplicated_;
            return refused("This notification is already read.", "تمت قراءة هذا الإشعار من قبل.");
        }
        // make() gave these types no asker, so answered() only sets the time and the counter here
        // and returns nothing to deliver.
        live = answered(*n, texts("read", "مقروء"));
    }
    deliver(live);
    return json(200, {{"status", "success"}, {"message", message("Marked as read.", "تم التعليم كمقروء.")}});
}

// The kind's answer checked and kept; a refusal when it is not one the notification accepts.
std::optional<TenantModule::Response> NotificationsWorld::takeAnswer(Notification& n, const Request& request) {
    const QJsonObject body = bodyOf(request);
    if (n.type == u"flutter-option") {
        // The notification itself names the field to read. The check for an undefined value below
        // keeps a body without that field from matching an action that has no value.
        const QJsonValue value = body.value(n.fields.value("actions_key").toString());
        for (const QJsonValue& action : n.fields.value("actions").toArray())
            if (!value.isUndefined() && action.toObject().value("value") == value) {
                // Kept as text whatever was sent, because wire() returns only text answers and
                // answerOf() compares as text.
                n.answer = value.isString() ? value : QJsonValue(value.toVariant().toString());
                return std::nullopt;
            }
        return refused("The chosen answer is not one of the options.", "الإجابة المختارة ليست من الخيارات.");
    }
    if (n.type == u"flutter-selection") {
        const QJsonValue response = body.value("response");
        const QJsonArray rows = n.fields.value("data").toArray();
        // Fewer rows than were sent are accepted, even none. More are refused, since each entry is
        // compared with the row at its own index below.
        if (!response.isArray() || response.toArray().size() > rows.size())
            return refused("The response must list the rows.", "يجب أن تذكر الإجابة الصفوف.");
        QMap<QString, bool> columns;  // answered column → drop-down
        // For the seeded transfer this gives sku as fixed and qty as changeable; name is left out
        // and so may not be answered.
        for (const QJsonValue& detail : n.fields.value("selection_details").toArray())
            if (detail.toObject().value("response").toBool()) columns.insert(detail.toObject().value("key").toString(), detail.toObject().value("drop_down").toBool());
        const QJsonArray entries = response.toArray();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const QJsonObject entry = entries.at(i).toObject();
            const QJsonObject row = rows.at(i).toObject();
            // Only the columns an entry holds are checked; one that is left out is no error.
            for (auto it = entry.begin(); it != entry.end(); ++it) {
                if (!columns.contains(it.key())) return refused("The response holds a column it may not answer.", "تحتوي الإجابة على عمود لا يجوز الإجابة عليه.");
                if (!columns.value(it.key())) {
                    // A fixed column must come back with the very value that was sent, which ties
                    // the entry to its row.
                    if (it.value() != row.value(it.key())) return refused("The response does not match the rows.", "الإجابة لا تطابق الصفوف.");
                    continue;
                }
                bool whole = false;
                // Read through text, so 24 and "24" both count while 2.5 fails. For the first row,
                // sent with 24, the values 0 to 24 pass and 25 is refused.
                const int quantity = it.value().toVariant().toString().toInt(&whole);
                if (!whole || quantity < 0 || quantity > row.value(it.key()).toInt())
                    return refused("A quantity is not valid.", "إحدى الكميات غير صالحة.");
            }
        }
        // Stored only after every row has passed, so a refusal leaves the notification as it was.
        n.answer = entries;
        return std::nullopt;
    }
    // Files: the multipart form's parts under the file field (with or without "[]").
    const QJsonObject details = n.fields.value("upload_details").toObject();
    const QString field = details.value("file_field").toString();
    const QStringList accepted = details.value("accepted_file_types").toVariant().toStringList();
    // Kilobytes to bytes: 2048 becomes 2,097,152, and a file of exactly that size is still
    // accepted.
    const qint64 maxBytes = qint64(details.value("max_file_size").toInt()) * 1024;
    std::vector<StoredFile> files;
    for (const FormPart& part : formParts(request)) {
        // Text fields and parts under another name are skipped without a refusal.
        if ((part.name != field + QStringLiteral("[]") && part.name != field) || part.fileName.isEmpty()) continue;
        const QString name = safeName(part.fileName);
        // The suffix is taken from the cleaned name, the one that is stored, and lower-cased:
        // "Scan.PDF" passes as pdf.
        if (!accepted.contains(QFileInfo(name).suffix().toLower()))
            return refused(QStringLiteral("The type of %1 is not accepted.").arg(name), QStringLiteral("نوع الملف %1 غير مقبول.").arg(name));
        if (part.bytes.size() > maxBytes)
            return refused(QStringLiteral("%1 is larger than %2 KB.").arg(name).arg(maxBytes / 1024),
                           QStringLiteral("حجم %1 أكبر من %2 كيلوبايت.").arg(name).arg(maxBytes / 1024));
        // Files are gathered aside first, so one refused file refuses the whole form and none of
        // the others is kept.
        files.push_back(StoredFile{QUuid::createUuid().toString(QUuid::Id128), name, part.bytes});
    }
    if (files.empty()) return refused("Choose at least one file.", "اختر ملفًا واحدًا على الأقل.");
    uploads_ += int(files.size());
    // The answer to an upload is the number of files; answerOf() tells it from the other answers
    // by its being a number.
    n.answer = int(files.size());
    n.files.insert(n.files.end(), files.begin(), files.end());
    return std::nullopt;
}

TenantModule::Response NotificationsWorld::answerOf(const QString& id, const Request& request, qint64 userId) {
    std::vector<Live> live;
    {
        std::lock_guard lock(mutex_);
        Notification* n = find(id, userId);
        if (!n) return refused("The notification was not found.", "لم يتم العثور على الإشعار.", 404);
        if (!answerable(n->type)) return refused("This notification takes no answer.", "لا يقبل هذا الإشعار إجابة.");
        if (n->readAt) {
            ++duplicated_;
            return refused("This notification has already been answered.", "تمت الإجابة على هذا الإشعار من قبل.");
        }
        // A refused answer returns before answered() is reached, so the notification stays unread
        // and the person can try again.
        if (std::optional<Response> refusal = takeAnswer(*n, request)) return *refusal;
        QJsonObject what;
        // The form of the stored answer tells the kind: an array is a selection, a number an
        // upload and text an option. The result is the wording the asker receives.
        if (n->answer.isArray()) {
            const qsizetype rows = n->answer.toArray().size();
            what = texts(QStringLiteral("%1 items confirmed").arg(rows), QStringLiteral("تم تأكيد %1 أصناف").arg(rows));
        } else if (n->answer.isDouble()) {
            what = texts(QStringLiteral("%1 files uploaded").arg(n->answer.toInt()), QStringLiteral("تم رفع %1 ملفات").arg(n->answer.toInt()));
        } else {
            for (const QJsonValue& action : n->fields.value("actions").toArray())
                if (action.toObject().value("value").toVariant().toString() == n->answer.toString())
                    what = action.toObject().value("display").toObject();
        }
        // A copy, because remove() changes the text in place. "flutter-uploadfile" is counted as
        // "upload" and "flutter-option" as "option".
        QString kind = n->type;
        ++answersByKind_[kind.remove(QStringLiteral("flutter-")).remove(QStringLiteral("file"))];
        // Still under the lock, so two answers sent at once cannot both find the notification
        // unread: the later one is counted as a duplicate.
        live = answered(*n, what);
    }
    deliver(live);
    return json(200, {{"status", "success"}, {"message", message("Your answer was sent.", "تم إرسال إجابتك.")}});
}

TenantModule::Response NotificationsWorld::uploadedFiles(const QJsonObject& body, qint64 userId) const {
    const QString id = body.value("notification_id").toVariant().toString();
    std::lock_guard lock(mutex_);
    for (const Notification& n : notifications_) {
        if (n.id != id || n.userId != userId) continue;
        // An upload that has no files yet is not refused; it gives an empty list.
        if (n.type != u"flutter-uploadfile") return refused("This notification takes no files.", "لا يقبل هذا الإشعار ملفات.");
        QJsonArray files;
        for (const StoredFile& f : n.files)
            files.append(QJsonObject{{"file_name", f.name}, {"url", tenantUrl(context(), kMediaPath + f.key + u'/' + f.name)}});
        return json(200, {{"status", "success"}, {"user_files_response", files}});
    }
    return refused("The notification was not found.", "لم يتم العثور على الإشعار.", 404);
}

TenantModule::Response NotificationsWorld::file(const QString& path) const {
    // The path "/media/notifications/ab12/note.pdf" gives the key "ab12" and the name "note.pdf".
    // Both must match the stored file, and further slashes stay in the name, which then matches
    // nothing because stored names hold none.
    const QString key = path.mid(kMediaPath.size()).section(u'/', 0, 0);
    const QString name = path.mid(kMediaPath.size()).section(u'/', 1);
    std::lock_guard lock(mutex_);
    for (const Notification& n : notifications_)
        for (const StoredFile& f : n.files)
            if (f.key == key && f.name == name) return Response{200, f.bytes, contentTypeOf(name), {}, {}};
    return refused("Not found", "غير موجود", 404);
}

std::optional<QString> NotificationsWorld::notify(const QString& kind, qint64 userId) {
    // Accepts the short kind and the wire type alike: "flutter-uploadfile" loses its prefix and is
    // then shortened to "upload".
    QString shortKind = kind;
    shortKind.remove(QStringLiteral("flutter-"));
    if (shortKind == u"uploadfile") shortKind = QStringLiteral("upload");
    if (!kinds().contains(shortKind)) return std::nullopt;
    // Checked before make() runs, so a refused call uses up no id and stores nothing.
    if (std::none_of(context().accounts.begin(), context().accounts.end(), [userId](const TenantAccount& a) { return a.userId == userId; }))
        return std::nullopt;
    QJsonObject payload;
    QString id;
    {
        std::lock_guard lock(mutex_);
        // The count of messages sent so far serves as the variant, so information notes sent one
        // after another differ in text. As in the seed, user 5 gets no asker.
        Notification n = make(shortKind, userId, userId == 5 ? 0 : 5, sent_, QDateTime::currentDateTimeUtc());
        payload = wire(n);
        id = n.id;
        notifications_.push_back(std::move(n));
        ++sent_;
    }
    // The payload was built under the lock and is sent after it, so a later answer cannot change
    // what goes out.
    deliver({Live{userId, payload}});
    return id;
}

std::optional<TenantModule::Response> NotificationsWorld::control(const QString& what, const QJsonObject& body) {
    if (what != u"new_notification") return std::nullopt;
    const std::optional<QString> id = notify(body.value("kind").toString(), body.value("user_id").toInteger(9));
    // notify() gives the same empty result for an unknown kind and an unknown account, so the
    // refusal names both requirements.
    if (!id)
        return refused("kind (information, option, selection, upload, tickets, tasks) and the user_id of an account are required.",
                       "مطلوب نوع الإشعار ورقم مستخدم لحساب موجود.");
    return json(200, {{"status", "success"}, {"id", *id}});
}

QJsonObject NotificationsWorld::records() const {
    std::lock_guard lock(mutex_);
    QJsonObject records{{"sent", sent_}, {"answered", answered_}, {"uploads", uploads_}, {"duplicated", duplicated_}};
    // A kind appears, for example as "option_answers", only once it has been answered. The seeded
    // history is not part of these numbers.
    for (const auto& [kind, count] : answersByKind_) records.insert(kind + QStringLiteral("_answers"), count);
    return records;
}
