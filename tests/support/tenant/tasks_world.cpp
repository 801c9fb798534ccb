// Controls of the tasks:
//   POST /_dev/new_task {user_id, reporter_id, name, description, priority, type, due_date, is_approval}   a task given to a user (default the employee, reported by the administrator), broadcast to them
#include "support/tenant/tasks_world.h"

#include <QImage>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <algorithm>

#include "core/services/realtime/realtime_channels.h"
#include "core/services/realtime/realtime_frames.h"
#include "core/services/realtime/web_socket_notification_service.h"
#include "support/tenant/landing_wire.h"
#include "support/test_transport.h"

namespace {

using namespace landing_wire;

// The paths that end in a slash are prefixes with an id behind them; the others have to match
// whole.
const QString kUserList = QStringLiteral("/api/tasks-user-list");
const QString kTeamList = QStringLiteral("/api/tasks-team-list");
const QString kReporterList = QStringLiteral("/api/tasks-reporter-list");
const QString kInfo = QStringLiteral("/api/tasks-info");
const QString kShow = QStringLiteral("/api/tasks-show/");
const QString kUpdate = QStringLiteral("/api/tasks-update/");
const QString kComments = QStringLiteral("/api/tasks-list-comments/");
const QString kAddComment = QStringLiteral("/api/tasks-add-comment/");
const QString kMedia = QStringLiteral("/media/tasks/");
// Largest unit first and zero-padded, so comparing two due dates as text orders them by time. The
// sorting in list depends on that.
const QString kDueFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// Statuses are compared exactly, case included, unlike priorities and types, which go through
// canonical.
const QStringList kStatuses{QStringLiteral("To Do"), QStringLiteral("In Progress"), QStringLiteral("Completed")};
constexpr std::chrono::seconds kRepeatWindow{3};

// The English text is also the value a task stores and a call sends; the Arabic one is for display
// only.
struct Choice {
    const char* en;
    const char* ar;
};
const Choice kStatusNames[] = {{"To Do", "للتنفيذ"}, {"In Progress", "قيد التنفيذ"}, {"Completed", "مكتمل"}};
const Choice kPriorities[] = {{"low", "منخفضة"}, {"normal", "عادية"}, {"high", "عالية"}};
const Choice kTypes[] = {{"General", "عام"}, {"Inventory", "المخزون"}, {"Cleaning", "تنظيف"},
                         {"Maintenance", "صيانة"}, {"Approval", "موافقة"}};
const Choice kCategories[] = {{"Store", "المتجر"}, {"Warehouse", "المستودع"}};

QJsonArray choices(const auto& list) {
    QJsonArray out;
    for (const Choice& c : list) out.append(QJsonObject{{"en", c.en}, {"ar", c.ar}});
    return out;
}

// The list's own spelling of a text compared without case; none when it is not in the list.
std::optional<QString> canonical(const auto& list, const QString& text) {
    // Gives the stored form of what was sent: "HIGH" becomes "high" and "inventory" becomes
    // "Inventory", so the rest of the code can compare tasks exactly.
    for (const Choice& c : list)
        if (text.compare(QLatin1String(c.en), Qt::CaseInsensitive) == 0) return QString::fromLatin1(c.en);
    return std::nullopt;
}

std::optional<qint64> idAfter(const QString& path, const QString& prefix, const QString& suffix = {}) {
    if (!path.startsWith(prefix) || !path.endsWith(suffix)) return std::nullopt;
    bool ok = false;
    // From "/api/tasks-list-comments/104/comments" this reads 104. When prefix and suffix share a
    // slash, as in "/api/tasks-list-comments/comments", the length is -1, mid returns the rest,
    // and "comments" fails as a number. An empty or longer middle such as "104/x" fails too.
    const qint64 id = path.mid(prefix.size(), path.size() - prefix.size() - suffix.size()).toLongLong(&ok);
    return ok ? std::optional(id) : std::nullopt;
}

// JSON edits carry a boolean or 0 and 1, form fields carry text, so both are read. Everything
// else, such as 2, "yes" or "True", gives none, which lets the caller refuse it instead of taking
// it for false.
std::optional<bool> flag(const QJsonValue& value) {
    if (value.isBool()) return value.toBool();
    if (value.isDouble() && (value.toDouble() == 0 || value.toDouble() == 1)) return value.toDouble() == 1;
    if (value.isString() && (value.toString() == u"true" || value.toString() == u"1")) return true;
    if (value.isString() && (value.toString() == u"false" || value.toString() == u"0")) return false;
    return std::nullopt;
}

QString stamp(const QDateTime& at) { return at.toUTC().toString(Qt::ISODateWithMs); }

// A one-page PDF with a line of text, for the seeded attachments.
QByteArray pdfWith(const QByteArray& line) {
    // The line goes into a PDF string between parentheses without escaping, so it must not hold
    // backslashes or unbalanced parentheses. The position is in points from the lower left corner
    // of the 595 by 842 page.
    const QByteArray content = "BT /F1 24 Tf 72 760 Td (" + line + ") Tj ET";
    // The position in this list is the object's number: the first is object 1, and references such
    // as "2 0 R" and "5 0 R" count on this order. A new object belongs at the end, or the
    // references must change.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // The offset is noted before the object is written, because the cross-reference table
        // needs the byte where each object starts. The first one is 9, the length of the header
        // line.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Entry 0 is the free entry the format requires, so five objects give a count of 6. Each entry
    // must be exactly 20 bytes, which is why the offset is padded to ten digits and a space stands
    // before the line break.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets) pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray pictureOfCount() {
    QImage image(160, 120, QImage::Format_RGB32);
    // A colour gradient: red falls from 230 to 111 down the rows and green from 240 to 161 across
    // the columns. The size keeps both within 0 to 255; a much larger picture would leave that
    // range.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(230 - y, 240 - x / 2, 220));
    return pngOf(image);
}

}  // namespace

TasksWorld::TasksWorld(const TenantContext& context) : TenantModule(context) {
    // Every account of the tenant belongs to the leader's department. Nothing below changes the
    // set afterwards, and dropdowns reads it without the mutex, so changing it while calls are
    // served would need a lock there as well.
    for (const TenantAccount& account : context.accounts) department_.insert(account.userId);
    seed();
}

QString TasksWorld::channelOf(qint64 userId) const {
    return realtime_channels::names(RealtimeChannelPatterns::fromEnv(), context().tenant, static_cast<int>(userId))
        .notification;
}

// The pointer is into the context's own accounts, so nobody has to free it. Null means an unknown
// id, and callers use that as their test of whether a user exists.
const TenantAccount* TasksWorld::person(qint64 id) const {
    for (const TenantAccount& account : context().accounts)
        if (account.userId == id) return &account;
    return nullptr;
}

QJsonValue TasksWorld::userJson(qint64 id) const {
    // An id without an account becomes a JSON null, so a task with such a person can still be
    // written out.
    const TenantAccount* who = person(id);
    if (!who) return QJsonValue::Null;
    return QJsonObject{{"id", who->userId}, {"name", who->name}, {"email", who->email}};
}

bool TasksWorld::leads(qint64 userId, qint64 responsible) const {
    // When the leader has an account, the department holds the leader too, so this is also true
    // for the leader's own tasks. The team list has to leave those out itself.
    return userId == kLeader && department_.contains(responsible);
}

bool TasksWorld::visible(const Task& task, qint64 userId) const {
    // One rule serves several places: who may open a task, the can_edit value in its JSON, and,
    // after an edit, who has lost the task and must be told.
    return task.responsible == userId || task.reporter == userId || task.creator == userId ||
           leads(userId, task.responsible);
}

// Gives the task its id and fills in what the caller left open. The caller holds mutex_, except
// for seed, which runs inside the constructor. The reference is into tasks_, and both callers
// finish with it before another task is added.
TasksWorld::Task& TasksWorld::add(Task task) {
    task.id = nextTaskId_++;
    if (task.creator == 0) task.creator = task.reporter;
    // A creation time already set is kept, so the seeds can lie in the past. A task that starts as
    // completed gets that same time as its completion time.
    if (!task.createdAt.isValid()) task.createdAt = QDateTime::currentDateTimeUtc();
    task.updatedAt = task.createdAt;
    if (task.status == u"Completed") task.completedAt = task.updatedAt;
    tasks_.push_back(std::move(task));
    return tasks_.back();
}

void TasksWorld::seed() {
    // These have to be ids of the context's accounts; for any other id the task would show a null
    // person.
    const qint64 admin = 5, cashier = 6, driver = 8, employee = 9;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Due dates count from today in local time, so the mix of overdue, current and future tasks
    // stays the same whatever day the tests run: due(-1) is yesterday at 17:00, due(0, 18) today
    // at 18:00.
    auto due = [](int days, int hour = 17) {
        return QDateTime(QDate::currentDate().addDays(days), QTime(hour, 0)).toString(kDueFormat);
    };
    struct Seed {
        QString name;
        qint64 responsible;
        qint64 reporter;
        QString status;
        QString priority;
        QString type;
        QString dueDate;
        bool approval = false;
        // None means no decision yet, false a rejection and true an approval, so an undecided task
        // can be told from a rejected one.
        std::optional<bool> approved = {};
        QList<std::pair<qint64, QString>> comments = {};  // oldest first
        QString description = {};
    };
    // Ids follow the order of this list, and the attachments at the end name their tasks by number
    // (104, 107 and 109). A seed inserted ahead of those would move the files to other tasks, so
    // new seeds belong at the end.
    const QList<Seed> seeds{
        {"Restock the beverages fridge", employee, admin, "To Do", "high", "Inventory", due(0, 18), false, {},
         {{admin, "Please use the new delivery first."}, {employee, "On it after the morning rush."}},
         "Water, juices and laban on the lower shelves."},
        {"جرد رف الألبان", employee, admin, "In Progress", "normal", "Inventory", due(1), false, {},
         {{employee, "بدأت الجرد، تبقى الأجبان."}}, "عدّ الحليب واللبن والأجبان وسجّل الناقص."},
        {"Check expiry dates in the bakery", employee, admin, "Completed", "normal", "Inventory", due(-1), false, {},
         {{employee, "Done, two trays of croissants removed."}, {admin, "Thanks Noura!"}}},
        {"Approve the shelf layout change", employee, admin, "To Do", "normal", "Approval", due(2), true, {}, {},
         "The new layout moves snacks next to the tills."},
        {"ترتيب واجهة العرض لعروض رمضان", employee, admin, "To Do", "low", "General", due(5)},
        {"Count the frozen section", employee, admin, "To Do", "normal", "Approval", due(7), true, false,
         {{admin, "Rejected: please count again with the new sheet."}}},
        {"Weekly cash count sign-off", admin, employee, "In Progress", "high", "Approval", due(0), true, {},
         {{employee, "Counted twice, the totals match the X report."}}},
        {"Order more receipt paper", admin, employee, "To Do", "normal", "General", due(3)},
        {"تحديث أسعار الخضار", admin, cashier, "Completed", "normal", "General", due(-2), true, true,
         {{cashier, "الأسعار الجديدة من المورد مرفقة."}, {admin, "تمت الموافقة، شكرًا."}}},
        {"Fix the receipt printer at Counter 1", cashier, employee, "To Do", "high", "Maintenance", due(1), false, {},
         {{cashier, "The paper sensor is dirty, cleaning it tonight."}}},
        {"Clean the espresso machine", cashier, admin, "In Progress", "normal", "Cleaning", due(0)},
        {"تدريب الموظف الجديد على نقطة البيع", cashier, admin, "Completed", "low", "General", due(-3)},
        {"Deliver the corporate order to Olaya Towers", driver, admin, "To Do", "high", "General", due(0, 13)},
        {"Receive the supplier delivery", driver, employee, "To Do", "normal", "Inventory", QString()},
    };
    // Spreads the creation times one day apart: with 14 seeds the first was created 14 days ago
    // and the last yesterday.
    int age = static_cast<int>(seeds.size());
    for (const Seed& s : seeds) {
        Task task;
        task.name = s.name;
        task.description = s.description;
        task.responsible = s.responsible;
        task.reporter = s.reporter;
        task.status = s.status;
        task.priority = s.priority;
        task.type = s.type;
        task.dueDate = s.dueDate;
        task.isApproval = s.approval;
        task.isApproved = s.approved;
        task.createdAt = now.addDays(-age--);
        Task& added = add(std::move(task));
        // Two comments are placed 6 and 3 hours ago. The seeds list them oldest first, and each
        // goes in at the front, so the task ends up with the newest first, the order that
        // commentsPage hands out.
        int hoursAgo = static_cast<int>(s.comments.size()) * 3;
        for (const auto& [author, text] : s.comments) {
            added.comments.insert(added.comments.begin(), Comment{nextCommentId_++, author, text, now.addSecs(-3600 * hoursAgo)});
            hoursAgo -= 3;
        }
    }
    // Attachments: a shelf plan to approve and a picture of the cash count.
    auto attach = [this](qint64 taskId, QString name, QByteArray type, QByteArray bytes) {
        // An id that no task has attaches nothing and gives no error.
        for (Task& task : tasks_)
            if (task.id == taskId) attachTo(task, {TasksUpload::File{{}, std::move(name), std::move(type), std::move(bytes)}});
    };
    attach(104, QStringLiteral("shelf-plan.pdf"), "application/pdf", pdfWith("Shelf plan - snacks next to the tills"));
    attach(107, QStringLiteral("cash-count.png"), "image/png", pictureOfCount());
    attach(109, QStringLiteral("vegetable-prices.pdf"), "application/pdf", pdfWith("Vegetable prices"));
}

// Each file joins the task's attachments under its own id and a fresh signature for its address.
void TasksWorld::attachTo(Task& task, const QList<TasksUpload::File>& files) {
    // Checks neither size nor name and counts nothing: the calls that take uploads do both before
    // and after this, and so the seeded files stay out of the uploaded count. The Id128 form is
    // bare hex digits, which can stand in an address without encoding.
    for (const TasksUpload::File& file : files)
        task.files.push_back(Attachment{nextFileId_++, file.fileName, file.contentType, file.bytes,
                                        QUuid::createUuid().toString(QUuid::Id128)});
}

QString TasksWorld::fileUrl(const Task& task, const Attachment& file) const {
    // attachment reads this address back as task id, file id and name, so the two must change
    // together. The name is there for the reader; the lookup uses the two ids and the signature.
    return TestTransport::tenantBaseUrl(context().tenant) + kMedia +
           QStringLiteral("%1/%2/").arg(task.id).arg(file.id) +
           QString::fromLatin1(QUrl::toPercentEncoding(file.fileName)) + QStringLiteral("?signature=") + file.signature;
}

QJsonObject TasksWorld::commentJson(const Comment& comment) const {
    // A comment by an author without an account is still listed, under the name "--". The author's
    // id goes out as text, while the comment's own id is a number.
    const TenantAccount* author = person(comment.authorId);
    return QJsonObject{{"id", comment.id},
                       {"commentator_id", QString::number(comment.authorId)},
                       {"commentator_name", author ? author->name : QStringLiteral("--")},
                       {"original_text", comment.text},
                       {"is_read_web", false},
                       {"is_read_app", true},
                       {"created_at", stamp(comment.at)},
                       {"updated_at", stamp(comment.at)}};
}

QJsonObject TasksWorld::commentsPage(const Task& task, int offset, int size) const {
    // A cursor is simply an offset written as text. With 12 comments and a size of 5, offset 5
    // gives entries 5 to 9, next "10" and previous "0"; offset 10 gives the last two and a null
    // next. An offset past the end gives an empty list without a next cursor.
    const int total = static_cast<int>(task.comments.size());
    QJsonArray list;
    for (int i = offset; i < std::min(total, offset + size); ++i) list.append(commentJson(task.comments[i]));
    const bool more = offset + size < total;
    return QJsonObject{{"comments", list},
                       {"pagination", QJsonObject{{"per_page", size},
                                                  {"next_cursor", more ? QJsonValue(QString::number(offset + size))
                                                                       : QJsonValue(QJsonValue::Null)},
                                                  {"prev_cursor", offset > 0 ? QJsonValue(QString::number(std::max(0, offset - size)))
                                                                             : QJsonValue(QJsonValue::Null)},
                                                  {"has_more_pages", more},
                                                  {"total", total}}}};
}

// The viewer decides only can_edit; all other fields are the same for everyone. It reads the live
// task, so callers hold mutex_.
QJsonObject TasksWorld::taskJson(const Task& task, qint64 viewer) const {
    QJsonArray files;
    for (const Attachment& file : task.files) {
        const QString url = fileUrl(task, file);
        // The download address can simply append with "&", because fileUrl already ends in a
        // query.
        files.append(QJsonObject{{"file_name", file.fileName}, {"view_url", url}, {"download_url", url + QStringLiteral("&download=1")}});
    }
    const bool completed = task.status == u"Completed";
    // Empty texts go out as null. The embedded comments are the first page of the same cursor
    // scheme as the comments call, so their next cursor continues there without a gap although the
    // page sizes may differ. can_edit only repeats who may open the task; apply still decides
    // field by field.
    return QJsonObject{{"id", task.id},
                       {"created_at", stamp(task.createdAt)},
                       {"updated_at", stamp(task.updatedAt)},
                       {"deleted_at", QJsonValue::Null},
                       {"name", task.name},
                       {"description", task.description.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(task.description)},
                       {"due_date", task.dueDate.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(task.dueDate)},
                       {"status", task.status},
                       {"reporter", userJson(task.reporter)},
                       {"responsible", userJson(task.responsible)},
                       {"creator", userJson(task.creator)},
                       {"referenceable_type", task.referenceableId ? QJsonValue("order") : QJsonValue(QJsonValue::Null)},
                       {"referenceable_id", task.referenceableId ? QJsonValue(*task.referenceableId) : QJsonValue(QJsonValue::Null)},
                       {"priority", task.priority},
                       {"is_completed", completed ? 1 : 0},
                       {"completed_at", completed ? QJsonValue(stamp(task.completedAt)) : QJsonValue(QJsonValue::Null)},
                       {"type", task.type},
                       {"category", "Store"},
                       {"completion_action_done", completed},
                       {"has_more_comments", static_cast<int>(task.comments.size()) > kEmbeddedComments},
                       {"attached_file", files},
                       {"comments", QJsonObject{{"data", commentsPage(task, 0, kEmbeddedComments)}}},
                       {"is_approval", task.isApproval},
                       {"is_approved", task.isApproved ? QJsonValue(*task.isApproved) : QJsonValue(QJsonValue::Null)},
                       {"can_edit", visible(task, viewer)}};
}

std::optional<TenantModule::Response> TasksWorld::answer(const Request& request, const TenantCaller& caller) {
    const QString& path = request.path;
    const bool get = request.method == u"GET";
    const bool write = request.method == u"PUT" || request.method == u"POST";
    // Comes before the look at the caller, because the signature in the address takes the place of
    // a sign-in for attachments.
    if (get && path.startsWith(kMedia)) return attachment(request);
    // Decided before the caller is checked, so a path or method that is not one of the tasks'
    // gives none here, and not a sign-in error.
    const bool mine = (get && (path == kUserList || path == kTeamList || path == kReporterList || path == kInfo ||
                               idAfter(path, kShow) || idAfter(path, kComments, QStringLiteral("/comments")))) ||
                      (write && (idAfter(path, kUpdate) || idAfter(path, kAddComment, QStringLiteral("/comments"))));
    if (!mine) return std::nullopt;
    if (!caller.known()) return unauthenticated();
    // A known caller without a user has only a location token. Tasks need a person, since every
    // rule below compares user ids.
    if (!caller.user) {
        std::lock_guard lock(mutex_);
        ++refused_;
        return refused("Tasks belong to a signed-in user.", "المهام خاصة بمستخدم مسجّل الدخول.", 403);
    }
    const TenantAccount& user = *caller.user;
    if (path == kUserList) return list(request, user, Tab::assigned);
    if (path == kReporterList) return list(request, user, Tab::reporter);
    if (path == kTeamList) return list(request, user, Tab::team);
    if (path == kInfo) return dropdowns(user);
    if (const auto id = idAfter(path, kShow)) return show(*id, user);
    if (const auto id = idAfter(path, kComments, QStringLiteral("/comments"))) return comments(request, *id, user);
    if (const auto id = idAfter(path, kAddComment, QStringLiteral("/comments"))) return addComment(request, *id, user);
    // The update path is the one left once the others are ruled out, so the optional holds an id.
    // A path added to the test above also needs its own branch before this line, otherwise an
    // empty optional is read here.
    return update(request, *idAfter(path, kUpdate), user);
}

// Finds a task and checks that the user may see it: 404 for an unknown id, 403 for a task of
// others. The caller must hold mutex_ already and keep it while using the pointer, which is into
// tasks_. A refusal is counted here, so callers just return it.
std::variant<TasksWorld::Task*, TenantModule::Response> TasksWorld::open(qint64 id, const TenantAccount& user) {
    const auto task = std::find_if(tasks_.begin(), tasks_.end(), [id](const Task& t) { return t.id == id; });
    if (task == tasks_.end()) {
        ++refused_;
        return refused("Resource not found", "المورد غير موجود", 404);
    }
    if (!visible(*task, user.userId)) {
        ++refused_;
        return refused("You may not open this task.", "لا يمكنك فتح هذه المهمة.", 403);
    }
    return &*task;
}

TenantModule::Response TasksWorld::list(const Request& request, const TenantAccount& user, Tab tab) {
    const auto query = formQuery(request.query);
    const QStringList priorities = valuesOf(query, "filters[priority][]");
    const QStringList statuses = valuesOf(query, "filters[status][]");
    const QStringList types = valuesOf(query, "filters[type][]");
    QList<qint64> assigned;
    // A value that is not a number becomes 0 and still counts as a filter, so it narrows the list
    // and does not open it up.
    for (const QString& id : valuesOf(query, "filters[assigned][]")) assigned << id.toLongLong();
    const QStringList perPage = valuesOf(query, "per_page");
    // Without per_page the size is 15. Text that is not a number reads as 0 and is raised to 1,
    // and 200 is cut to 50.
    const int size = std::clamp(perPage.isEmpty() ? 15 : perPage.last().toInt(), 1, 50);
    const QStringList cursor = valuesOf(query, "cursor");
    // The word "null" counts as no cursor, and a broken or negative one starts at the beginning.
    // The comments call is stricter and refuses those.
    const int offset = cursor.isEmpty() || cursor.last() == u"null" ? 0 : std::max(0, cursor.last().toInt());

    std::lock_guard lock(mutex_);
    if (tab == Tab::team && user.userId != kLeader) {
        ++refused_;
        return refused("You do not lead a team.", "أنت لا تقود فريقًا.", 403);
    }
    // Pointers avoid copying tasks with their file bytes. They hold because the lock is kept until
    // the answer is built.
    std::vector<const Task*> found;
    for (const Task& task : tasks_) {
        // The team tab leaves out the leader's own tasks, which leads alone would let in.
        const bool belongs = tab == Tab::assigned   ? task.responsible == user.userId
                             : tab == Tab::reporter ? task.reporter == user.userId
                                                    : leads(user.userId, task.responsible) && task.responsible != user.userId;
        if (!belongs) continue;
        // An empty filter lets everything pass; several values of one filter are alternatives, and
        // different filters must all match. Priorities ignore case, statuses and types do not.
        if (!priorities.isEmpty() && !priorities.contains(task.priority, Qt::CaseInsensitive)) continue;
        if (!statuses.isEmpty() && !statuses.contains(task.status)) continue;
        if (!types.isEmpty() && !types.contains(task.type)) continue;
        if (!assigned.isEmpty() && !assigned.contains(task.responsible)) continue;
        found.push_back(&task);
    }
    // Open tasks first, each group by due date (none last), as the program keeps its lists.
    std::stable_sort(found.begin(), found.end(), [](const Task* a, const Task* b) {
        // Three keys in turn: open before completed, dated before undated, then the earlier date.
        // Where only one has a date, that one goes first. Equal tasks keep the order in which they
        // were added, since the sort is stable.
        const bool doneA = a->status == u"Completed", doneB = b->status == u"Completed";
        if (doneA != doneB) return !doneA;
        if (a->dueDate.isEmpty() != b->dueDate.isEmpty()) return b->dueDate.isEmpty();
        return a->dueDate < b->dueDate;
    });
    QJsonArray page;
    for (int i = offset; i < std::min<int>(static_cast<int>(found.size()), offset + size); ++i)
        page.append(taskJson(*found[i], user.userId));
    // Uses the filtered count, so the cursor and the total belong to this tab and these filters; a
    // cursor kept from other filters points to other tasks.
    const bool more = offset + size < static_cast<int>(found.size());
    QJsonArray members;
    for (qint64 id : department_)
        if (const TenantAccount* who = person(id)) members.append(QJsonObject{{"id", id}, {"name", who->name}});
    return json(200, {{"status", "success"},
                      {"message", message("Tasks loaded", "تم تحميل المهام")},
                      {"data", QJsonObject{{"department_members", members},
                                           {"tasks", page},
                                           {"pagination", QJsonObject{{"per_page", size},
                                                                      {"next_cursor", more ? QJsonValue(QString::number(offset + size))
                                                                                           : QJsonValue(QJsonValue::Null)},
                                                                      {"prev_cursor", QJsonValue::Null},
                                                                      {"has_more_pages", more},
                                                                      {"total", static_cast<int>(found.size())}}}}}});
}

TenantModule::Response TasksWorld::show(qint64 id, const TenantAccount& user) {
    std::lock_guard lock(mutex_);
    auto found = open(id, user);
    if (auto* refusal = std::get_if<Response>(&found)) return *refusal;
    return json(200, {{"status", "success"},
                      {"message", message("Task loaded", "تم تحميل المهمة")},
                      {"data", taskJson(*std::get<Task*>(found), user.userId)}});
}

TenantModule::Response TasksWorld::dropdowns(const TenantAccount& user) {
    QJsonArray members;
    // These members include the e-mail address, while the members in the list answer have just id
    // and name. The status is also a boolean here, and the lists stand under "dropdowns" instead
    // of "data".
    for (qint64 id : department_) members.append(userJson(id));
    (void)user;
    return json(200, {{"status", true},
                      {"message", message("Lists loaded", "تم تحميل القوائم")},
                      {"dropdowns", QJsonObject{{"statuses", choices(kStatusNames)},
                                                {"priorities", choices(kPriorities)},
                                                {"types", choices(kTypes)},
                                                {"categories", choices(kCategories)},
                                                {"department_members", members}}}});
}

TenantModule::Response TasksWorld::comments(const Request& request, qint64 id, const TenantAccount& user) {
    const QStringList cursor = valuesOf(formQuery(request.query), "cursor");
    const QString text = cursor.isEmpty() ? QString() : cursor.last();
    // Starts as true so that a missing cursor passes; only a real conversion can turn it false.
    bool ok = true;
    const int offset = text.isEmpty() || text == u"null" ? 0 : text.toInt(&ok);
    // Taken before the cursor check, since a refusal changes the count that the mutex guards. A
    // bad cursor is refused before the task is even looked up.
    std::lock_guard lock(mutex_);
    if (!ok || offset < 0) {
        ++refused_;
        return refused("The cursor is invalid.", "مؤشر الصفحة غير صالح.");
    }
    auto found = open(id, user);
    if (auto* refusal = std::get_if<Response>(&found)) return *refusal;
    return json(200, {{"status", "success"},
                      {"message", message("Comments loaded", "تم تحميل التعليقات")},
                      {"data", commentsPage(*std::get<Task*>(found), offset, kCommentsPerPage)}});
}

// Notes the same call made twice in a short time, such as a double tap, and counts it. It stops
// nothing: both callers ignore the result and carry the call out again, and tests can see it under
// "duplicated" in the records. Needs mutex_.
bool TasksWorld::repeated(qint64 userId, qint64 taskId, const QByteArray& what) {
    const auto now = std::chrono::steady_clock::now();
    const bool again = recent_ && recent_->userId == userId && recent_->taskId == taskId && recent_->what == what &&
                       now - recent_->at < kRepeatWindow;
    // Only the latest call is kept, and a repeat restarts the window. Equal calls at 0, 2 and 4
    // seconds count as two repeats, while the sequence A, B, A counts none.
    recent_ = Recent{userId, taskId, what, now};
    if (again) ++duplicated_;
    return again;
}

std::vector<qint64> TasksWorld::concerned(const Task& task) const {
    std::vector<qint64> people;
    // The 0 stands for no leader and is skipped. Nobody appears twice: responsible 9, with 5 as
    // both reporter and creator, gives 9 and 5, then the leader if not already among them.
    for (qint64 id : {task.responsible, task.reporter, task.creator, leads(kLeader, task.responsible) ? kLeader : 0})
        if (id != 0 && std::find(people.begin(), people.end(), id) == people.end()) people.push_back(id);
    return people;
}

std::vector<TasksWorld::Broadcast> TasksWorld::taskMessages(const Task& task, const QString& opt,
                                                           const QJsonObject& text) const {
    std::vector<Broadcast> out;
    // Each person gets a message of their own, because the task inside is written for that viewer
    // and related_to depends on the recipient.
    for (qint64 id : concerned(task)) {
        // Only a new task says how it concerns the recipient. The responsible is tested first, so
        // someone who is also the reporter gets "assigned". New tasks have their reporter as
        // creator, which leaves the leader as the last case.
        const QJsonValue related = opt != u"insert"              ? QJsonValue(QJsonValue::Null)
                                   : id == task.responsible       ? QJsonValue("assigned")
                                   : id == task.reporter          ? QJsonValue("reporter")
                                                                  : QJsonValue("leader");
        out.push_back({channelOf(id), QJsonObject{{"feature_type", QString::fromLatin1(realtime_feature::taskInfo)},
                                                  {"opt", opt},
                                                  {"task_id", QString::number(task.id)},
                                                  {"related_to", related},
                                                  {"message", text},
                                                  {"task", taskJson(task, id)}}});
    }
    return out;
}

// Callers gather the messages while they hold mutex_ and call this after releasing it, so the
// broadcast function does not run inside the lock and may call back into the tasks. Without a
// broadcast function nothing is sent.
void TasksWorld::send(const std::vector<Broadcast>& messages) {
    if (!context().broadcast) return;
    for (const Broadcast& m : messages)
        context().broadcast(m.channel, QString::fromLatin1(realtime_frames::kBroadcastNotification), m.data);
}

TenantModule::Response TasksWorld::addComment(const Request& request, qint64 id, const TenantAccount& user) {
    QString text;
    QJsonArray mentioned;
    QList<TasksUpload::File> files;
    // A broken form also gives none and falls through to the JSON branch, where its body yields no
    // text; the call then ends with the refusal for a missing message.
    if (const auto upload = TasksUpload::parse(request.header(QStringLiteral("Content-Type")), request.body)) {
        for (const auto& [field, value] : upload->fields) {
            if (field == u"message") text = value;
            else if (field == u"mentioned_user_ids[]") mentioned.append(value);
        }
        files = upload->files;
    } else {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        text = body.value("message").toString();
        mentioned = body.value("mentioned_user_ids").toArray();
    }
    // Trimmed before the check, so a message of spaces counts as empty, even when files come with
    // it.
    text = text.trimmed();
    std::vector<Broadcast> messages;
    QJsonObject created;
    {
        std::lock_guard lock(mutex_);
        auto found = open(id, user);
        if (auto* refusal = std::get_if<Response>(&found)) return *refusal;
        Task& task = *std::get<Task*>(found);
        if (text.isEmpty()) {
            ++refused_;
            return refused("The message field is required.", "حقل الرسالة مطلوب.");
        }
        // All checks come before the first change, so a refused comment leaves no text, file or
        // notice behind. This one also makes it valid to read the number again further down
        // without another test.
        for (const QJsonValue& who : mentioned)
            if (!wholeNumber(who) || !person(*wholeNumber(who))) {
                ++refused_;
                return refused("A mentioned user is not known.", "أحد المستخدمين المذكورين غير معروف.");
            }
        for (const TasksUpload::File& file : files)
            if (file.bytes.size() > kMaxUpload) {
                ++refused_;
                return refused("The file may not be larger than 5 MB.", "لا يجوز أن يتجاوز حجم الملف 5 ميغابايت.");
            }
        // The prefix keeps a comment from ever equalling the text that update builds for an edit.
        repeated(user.userId, id, "comment:" + text.toUtf8());
        const Comment comment{nextCommentId_++, user.userId, text, QDateTime::currentDateTimeUtc()};
        // New comments go to the front, since commentsPage starts at offset 0 with the newest.
        // Cursors are offsets, so a comment added between two page calls shifts the later entries
        // by one.
        task.comments.insert(task.comments.begin(), comment);
        attachTo(task, files);
        uploaded_ += static_cast<int>(files.size());
        task.updatedAt = comment.at;
        ++commented_;
        created = commentJson(comment);
        // The people of the task come first, then the mentioned ones not yet among them, so each
        // hears once. The commenter is not left out when the task concerns them.
        std::vector<qint64> people = concerned(task);
        for (const QJsonValue& who : mentioned)
            if (std::find(people.begin(), people.end(), *wholeNumber(who)) == people.end()) people.push_back(*wholeNumber(who));
        const QJsonObject note = message(QStringLiteral("%1 commented on \"%2\"").arg(user.name, task.name),
                                         QStringLiteral("علّق %1 على \"%2\"").arg(user.name, task.name));
        // The task id is a number in this message, while taskMessages writes it as text.
        for (qint64 recipient : people)
            messages.push_back({channelOf(recipient), QJsonObject{{"feature_type", QString::fromLatin1(realtime_feature::taskComment)},
                                                               {"opt", "insert"},
                                                               {"task_id", task.id},
                                                               {"comment_id", QString::number(comment.id)},
                                                               {"comment", created},
                                                               {"message", note}}});
    }
    send(messages);
    return json(200, {{"status", "success"}, {"message", message("Comment added", "تمت إضافة التعليق")}, {"comment", created}});
}

// Checks every change first and applies them only when all pass.
std::optional<TasksWorld::Refusal> TasksWorld::apply(Task& task, const QList<std::pair<QString, QJsonValue>>& changes,
                                                     const TenantAccount& user) {
    // Rights follow the task as it was before the edit, so naming oneself reporter in the same
    // call gains nothing.
    const bool manager = task.reporter == user.userId || task.creator == user.userId || leads(user.userId, task.responsible);
    // Changes gather in this copy while the rules test the original. The order of the keys
    // therefore does not matter to the rules, and a refusal halfway leaves the task as it was.
    Task changed = task;
    for (const auto& [key, value] : changes) {
        // Status and decision have rules of their own further down; every other field needs the
        // reporter, the creator or the leader.
        if (key != u"status" && key != u"is_approved" && !manager)
            return Refusal{403, "Only the team lead or the reporter may change this task.",
                           "يمكن لقائد الفريق أو منشئ المهمة فقط تعديل هذه المهمة."};
        if (key == u"status") {
            if (!value.isString() || !kStatuses.contains(value.toString()))
                return Refusal{422, "The selected status is invalid.", "الحالة المختارة غير صالحة."};
            const QString status = value.toString();
            // A decision of either kind is enough, so a rejected task can be completed as well.
            // The test is on the original task: a decision sent in the same edit does not count
            // yet, and completing takes a second call.
            if (status == u"Completed" && task.isApproval && !task.isApproved)
                return Refusal{422, "The task needs an approval decision before it can be completed.",
                               "تحتاج المهمة إلى قرار موافقة قبل إكمالها."};
            // Sending "Completed" again is accepted here, and the next test then keeps the first
            // completion time.
            if (task.status == u"Completed" && status != u"Completed" && (task.referenceableId || task.isApproval))
                return Refusal{422, "A completed task of this kind cannot be reopened.",
                               "لا يمكن إعادة فتح مهمة مكتملة من هذا النوع."};
            if (status != changed.status) {
                changed.status = status;
                // Reopening clears the completion time, so a later completion gets a new one.
                changed.completedAt = status == u"Completed" ? QDateTime::currentDateTimeUtc() : QDateTime();
            }
        } else if (key == u"priority") {
            const auto priority = canonical(kPriorities, value.toString());
            if (!priority) return Refusal{422, "The selected priority is invalid.", "الأولوية المختارة غير صالحة."};
            changed.priority = *priority;
        } else if (key == u"type") {
            const auto type = canonical(kTypes, value.toString());
            if (!type) return Refusal{422, "The selected type is invalid.", "النوع المختار غير صالح."};
            // The type is fixed once the task belongs to an order or has been decided.
            if (task.referenceableId || task.isApproved)
                return Refusal{422, "The type of this task cannot be changed.", "لا يمكن تغيير نوع هذه المهمة."};
            changed.type = *type;
        } else if (key == u"description") {
            if (!value.isString() && !value.isNull())
                return Refusal{422, "The description must be text.", "يجب أن يكون الوصف نصًا."};
            // Null reads as an empty text here, so it clears the description.
            changed.description = value.toString();
        } else if (key == u"due_date") {
            // The date has to exist as well as fit the format: "2026-02-30 10:00:00" is refused.
            // So is an empty text, which means a due date can be replaced but not removed.
            if (!QDateTime::fromString(value.toString(), kDueFormat).isValid())
                return Refusal{422, "The due date must be a date and time (yyyy-MM-dd HH:mm:ss).",
                               "يجب أن يكون تاريخ الاستحقاق تاريخًا ووقتًا (yyyy-MM-dd HH:mm:ss)."};
            changed.dueDate = value.toString();
        } else if (key == u"assigned_to" || key == u"reporter_id") {
            const std::optional<qint64> id = wholeNumber(value);
            if (!id || !person(*id)) return Refusal{422, "The selected user is invalid.", "المستخدم المختار غير صالح."};
            (key == u"assigned_to" ? changed.responsible : changed.reporter) = *id;
        } else if (key == u"is_approved") {
            const std::optional<bool> decision = flag(value);
            if (!decision) return Refusal{422, "The decision must be true or false.", "يجب أن يكون القرار صحيحًا أو خطأ."};
            // A decision is final: the first one fills isApproved, and a second is refused whether
            // it agrees or not.
            if (!task.isApproval || task.isApproved)
                return Refusal{422, "The task is not awaiting approval.", "المهمة لا تنتظر الموافقة."};
            // Tested on the original task, so handing the task over and deciding it cannot be done
            // in one edit.
            if (task.responsible != user.userId)
                return Refusal{403, "Only the task's responsible may approve or reject it.",
                               "يمكن للمسؤول عن المهمة فقط الموافقة عليها أو رفضها."};
            changed.isApproved = *decision;
        }
    }
    // The counters compare old with new, so sending the current values again counts nothing,
    // although updatedAt still moves. Several fields changed in one call count as one edit.
    if (changed.status != task.status) ++moved_;
    // A difference can only be a new decision, since an existing one cannot change, so the value
    // read here is present.
    if (changed.isApproved != task.isApproved) ++(*changed.isApproved ? approved_ : rejected_);
    if (changed.priority != task.priority || changed.type != task.type || changed.description != task.description ||
        changed.dueDate != task.dueDate || changed.responsible != task.responsible || changed.reporter != task.reporter)
        ++edited_;
    changed.updatedAt = QDateTime::currentDateTimeUtc();
    task = std::move(changed);
    return std::nullopt;
}

// An edit as JSON, or a multipart form whose files join the task's attachments.
TenantModule::Response TasksWorld::update(const Request& request, qint64 id, const TenantAccount& user) {
    // JSON changes are taken in this order whatever the body's order, so the same edit gives the
    // same first refusal and the same text for the repeat check. Form fields keep the order in
    // which they were sent. Keys not listed here are ignored.
    static const QStringList kKeys{"status", "priority", "assigned_to", "reporter_id", "description", "type", "due_date", "is_approved"};
    QList<std::pair<QString, QJsonValue>> changes;
    QList<TasksUpload::File> files;
    QJsonValue named;
    if (const auto upload = TasksUpload::parse(request.header(QStringLiteral("Content-Type")), request.body)) {
        for (const auto& [field, value] : upload->fields) {
            if (field == u"task_id") named = value;
            else if (kKeys.contains(field)) changes.append({field, QJsonValue(value)});
        }
        files = upload->files;
    } else {
        // The router lets PUT and POST through for both writing calls; a JSON edit needs PUT,
        // while a form may use either.
        if (request.method != u"PUT") return refused("Use PUT for an edit.", "استخدم PUT للتعديل.", 405);
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        named = body.value("task_id");
        for (const QString& key : kKeys)
            if (body.contains(key)) changes.append({key, body.value(key)});
    }
    std::vector<Broadcast> messages;
    QJsonObject updated;
    {
        std::lock_guard lock(mutex_);
        auto found = open(id, user);
        if (auto* refusal = std::get_if<Response>(&found)) return *refusal;
        Task& task = *std::get<Task*>(found);
        // Counts a refusal, so it may be called only while the lock below this block's start is
        // held.
        const auto refuse = [this](const Refusal& r) {
            ++refused_;
            return refused(r.en, r.ar, r.status);
        };
        // The id in the body is optional, but when sent it must match. A value that is not a
        // number gives none, which also differs from the id and is refused.
        if (!named.isUndefined() && wholeNumber(named) != id)
            return refuse({422, "The task does not match the address.", "المهمة لا تطابق العنوان."});
        if (changes.isEmpty() && files.isEmpty()) return refuse({422, "Nothing to change.", "لا يوجد ما يتم تغييره."});
        for (const TasksUpload::File& file : files)
            if (file.bytes.size() > kMaxUpload || file.fileName.isEmpty())
                return refuse({422, "Each file needs a name and at most 5 MB.", "يحتاج كل ملف إلى اسم وحجم لا يتجاوز 5 ميغابايت."});
        // Taken before the edit, because afterwards the task no longer knows whom it has left.
        const std::vector<qint64> before = concerned(task);
        // The last step that can refuse, so files are attached only to an edit that went through.
        // With files alone there are no changes to check, and anyone who may open the task can add
        // them.
        if (const auto refusal = apply(task, changes, user)) return refuse(*refusal);
        // Builds a text that is equal for equal edits, for example status={"v":"To Do"}; with the
        // value wrapped in an object because a JSON document holds an object or array. Files count
        // by name only, not by content.
        QByteArray what;
        for (const auto& [key, value] : changes)
            what += key.toUtf8() + '=' + QJsonDocument(QJsonObject{{"v", value}}).toJson(QJsonDocument::Compact) + ';';
        attachTo(task, files);
        for (const TasksUpload::File& file : files) what += "file=" + file.fileName.toUtf8() + ';';
        uploaded_ += static_cast<int>(files.size());
        repeated(user.userId, id, what);
        // Written after the files are attached, so the answer already lists them.
        updated = taskJson(task, user.userId);
        const QJsonObject note = message(QStringLiteral("The task \"%1\" was updated.").arg(task.name),
                                         QStringLiteral("تم تحديث المهمة \"%1\".").arg(task.name));
        // Addressed to the people of the changed task, so a new responsible hears at once. When a
        // task reported by 5 moves from 9 to 6, both 6 and 5 get "update", and 9 gets "delete"
        // unless that person can still see it.
        messages = taskMessages(task, QStringLiteral("update"), note);
        // Whoever the task left hears of it too.
        for (qint64 gone : before)
            if (!visible(task, gone))
                messages.push_back({channelOf(gone), QJsonObject{{"feature_type", QString::fromLatin1(realtime_feature::taskInfo)},
                                                                 {"opt", "delete"},
                                                                 {"task_id", QString::number(task.id)},
                                                                 {"related_to", QJsonValue::Null},
                                                                 {"message", note}}});
    }
    send(messages);
    return json(200, {{"status", "success"}, {"message", message("Task updated", "تم تحديث المهمة")}, {"data", updated}});
}

// An attachment's bytes for the address the task gave, its signature included.
TenantModule::Response TasksWorld::attachment(const Request& request) {
    // "/media/tasks/104/3/plan.pdf" gives "104", "3" and "plan.pdf". Ids are compared as text, so
    // "0104" finds nothing, and the name is not compared at all.
    const QStringList parts = request.path.mid(kMedia.size()).split(u'/');
    const QUrlQuery query(request.query);
    std::lock_guard lock(mutex_);
    if (parts.size() == 3)
        for (const Task& task : tasks_)
            if (QString::number(task.id) == parts[0])
                for (const Attachment& file : task.files)
                    if (QString::number(file.id) == parts[1]) {
                        // Right ids are not enough: without the signature from the task's own JSON
                        // the bytes are not given out.
                        if (query.queryItemValue("signature") != file.signature)
                            return refused("The link has expired.", "انتهت صلاحية الرابط.", 403);
                        Response bytes{200, file.bytes, file.contentType, {}, {}};
                        // With download=1 the browser saves the file instead of showing it. The
                        // name is percent-encoded, so a quote or line break in it cannot end the
                        // header early.
                        if (query.queryItemValue("download") == u"1")
                            bytes.headers.insert("Content-Disposition",
                                                 "attachment; filename=\"" + QUrl::toPercentEncoding(file.fileName) + '"');
                        return bytes;
                    }
    return refused("Resource not found", "المورد غير موجود", 404);
}

std::optional<TenantModule::Response> TasksWorld::control(const QString& what, const QJsonObject& body) {
    if (what != u"new_task") return std::nullopt;
    Task task;
    // A missing id takes the default, but one that is not a number becomes 0, fails the test for a
    // known person below and is refused.
    task.responsible = body.contains("user_id") ? wholeNumber(body.value("user_id")).value_or(0) : 9;
    task.reporter = body.contains("reporter_id") ? wholeNumber(body.value("reporter_id")).value_or(0) : kLeader;
    // A missing name becomes "New task", while a name of spaces ends up empty and is refused.
    // Priority and type work alike: absent takes the default, unknown becomes empty and fails the
    // check below.
    task.name = body.value("name").toString(QStringLiteral("New task")).trimmed();
    task.description = body.value("description").toString();
    task.priority = canonical(kPriorities, body.value("priority").toString(QStringLiteral("normal"))).value_or(QString());
    task.type = canonical(kTypes, body.value("type").toString(QStringLiteral("General"))).value_or(QString());
    task.dueDate = body.value("due_date").toString();
    task.isApproval = body.value("is_approval").toBool();
    if (!person(task.responsible) || !person(task.reporter))
        return json(422, {{"message", "user_id and reporter_id must be people of the tenant"}});
    if (task.name.isEmpty() || task.priority.isEmpty() || task.type.isEmpty() ||
        (!task.dueDate.isEmpty() && !QDateTime::fromString(task.dueDate, kDueFormat).isValid()))
        return json(422, {{"message", "name, priority (low, normal, high), type and due_date (yyyy-MM-dd HH:mm:ss) must be valid"}});
    std::vector<Broadcast> messages;
    QJsonObject created;
    {
        // The checks above need no lock, as they read only the context and a task nobody else has
        // yet. From here on the shared list changes.
        std::lock_guard lock(mutex_);
        Task& added = add(std::move(task));
        ++created_;
        created = taskJson(added, added.responsible);
        // With "insert" the people of the task also learn whether it reached them as responsible,
        // reporter or leader.
        messages = taskMessages(added, QStringLiteral("insert"),
                                message(QStringLiteral("A new task: %1").arg(added.name),
                                        QStringLiteral("مهمة جديدة: %1").arg(added.name)));
    }
    send(messages);
    return json(200, {{"status", "success"}, {"task", created}});
}

QJsonObject TasksWorld::records() const {
    // Locks so that the counts belong to one moment. They start from the calls made: the seeded
    // tasks, comments and files are not in them.
    std::lock_guard lock(mutex_);
    return {{"created", created_},   {"commented", commented_}, {"moved", moved_},       {"approved", approved_},
            {"rejected", rejected_}, {"edited", edited_},       {"uploaded", uploaded_}, {"duplicated", duplicated_},
            {"refused", refused_}};
}
