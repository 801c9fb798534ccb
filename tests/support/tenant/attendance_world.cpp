// Controls (POST /_dev/<what>):
//   decode_attendance_qr {token}   the location and time an attendance QR token holds, and whether it is valid here now
#include "support/tenant/attendance_world.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <algorithm>

#include "core/env/env.h"
#include "core/services/device/secure_encryption_helper.h"
#include "support/tenant/staff_pages.h"

using namespace staff_pages;

namespace {

// The routes come without a leading slash, while a request's path has one.
QString path(const QString& route) { return u'/' + route; }

const QJsonObject kSchedule{{"id", 1},
                            {"name", QJsonObject{{"en", "Morning Shift"}, {"ar", "الفترة الصباحية"}}},
                            {"type", "fixed"},
                            {"grace_period_minutes", 10}};
const QJsonObject kHoliday{{"id", 3}, {"name", QJsonObject{{"en", "Company Day"}, {"ar", "يوم الشركة"}}}};
constexpr int kSeededDays = 120;

QString dayName(const QDate& day) { return QLocale(QLocale::English).dayName(day.dayOfWeek(), QLocale::LongFormat); }

// Counts seconds from local midnight, so a minute above 59 simply runs on into the next hour: hour
// 8 with minute 65 is 09:05.
QDateTime at(const QDate& day, int hour, int minute) { return QDateTime(day, QTime(0, 0)).addSecs(hour * 3600 + minute * 60); }

}  // namespace

AttendanceWorld::AttendanceWorld(const TenantContext& context) : TenantModule(context) { seed(); }

// Called from the constructor alone, which is why it takes no lock. It works on local lists and
// moves them into the members at the end. The data depends on the current day and time but not on
// chance, so a test can work out what a given person has on a given day.
void AttendanceWorld::seed() {
    // The employee first, then the tenant's other accounts, then colleagues without an account.
    std::vector<Person> people;
    const QStringList roles{"Sales Associate", "Store Manager", "Cashier", "Driver"};
    for (const TenantAccount& account : context().accounts) {
        // The role follows from the user number: 9 is the sales associate, 5 the manager, 8 the
        // driver, and any other account a cashier.
        const QString role = account.userId == 9   ? roles[0]
                             : account.userId == 5 ? roles[1]
                             : account.userId == 8 ? roles[3]
                                                   : roles[2];
        Person person{account.userId, account.employeeId, account.name, role, account.email,
                      QStringLiteral("+96650000%1").arg(account.userId, 4, 10, QLatin1Char('0'))};
        // User 9 has to be at index 0, because the rules below treat that position specially: it
        // is not absent today and has not left yet.
        if (account.userId == 9) people.insert(people.begin(), person);
        else people.push_back(person);
    }
    for (const Colleague& colleague : colleagues()) {
        const QString email = userJson(context(), colleague.userId)->value("email").toString();
        // A colleague has no account to take an employee number from, so one is made from the user
        // number: user 31 would get "231". The contact is padded to four digits in the same way as
        // above, here "0031".
        people.push_back(Person{colleague.userId, QString::number(200 + colleague.userId), colleague.name, colleague.role,
                                email, QStringLiteral("+96655000%1").arg(colleague.userId, 4, 10, QLatin1Char('0'))});
    }

    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    std::vector<Shift> shifts;
    // Goes from the oldest day up to today, both included, with the people inside each day. This
    // gives shifts_ its order by day and then person, and the ids rise with it.
    for (int back = kSeededDays; back >= 0; --back) {
        const QDate day = today.addDays(-back);
        for (std::size_t index = 0; index < people.size(); ++index) {
            // The last digit of k picks the kind of day. It moves on by one each day, so a person
            // goes through all ten digits in ten days, and neighbours in the list are three digits
            // apart. When the Julian day ends in 0, index 0 has an ordinary day, index 1 (digit 3)
            // is absent and index 2 (digit 6) is late.
            const qint64 k = day.toJulianDay() + qint64(index) * 3;
            // Starts as a complete, punctual day without times; the branches below change only
            // what differs.
            Shift shift{nextShiftId_++, people[index].userId, day, "complete", "on-time", {}, {}, 0, "qr"};
            // The order of the branches matters: the tenth of a month is a holiday even when it is
            // a Friday, and both come before the digit of k. These days get no start, so today's
            // adjustment below passes them by too.
            if (day.day() == 10) {
                shift.dayStatus = shift.status = QStringLiteral("holiday");
            } else if (day.dayOfWeek() == Qt::Friday) {
                // Without the exception, the employee at index 0 would have no attendance to end
                // on one day in ten. With it, digit 3 falls through to the ordinary day in the
                // last branch.
                shift.dayStatus = shift.status = QStringLiteral("time-off");
            } else if (k % 10 == 3 && !(back == 0 && index == 0)) {
                shift.dayStatus = shift.status = QStringLiteral("absent");
                shift.scannedFrom = QStringLiteral("system");
            } else if (k % 10 == 6) {
                shift.status = QStringLiteral("late");
                // With a last digit of 6, k % 20 is 6 or 16, so the person is 18 or 28 minutes
                // late, beyond the schedule's 10 minutes of grace. The check-in is then at 09:18
                // or 09:28, and dayStatus stays complete.
                shift.lateByMin = 12 + int(k % 20);
                shift.start = at(day, 9, shift.lateByMin);
                shift.end = at(day, 17, 5);
            } else if (k % 10 == 8) {
                shift.dayStatus = QStringLiteral("missing-checkout");
                shift.start = at(day, 8, 55);
            } else if (k % 10 == 1) {
                // From 08:58 to 13:30 is 4 hours 32 minutes, well short of the 8 hours that
                // endAttendance() asks for a complete day.
                shift.dayStatus = QStringLiteral("incomplete");
                shift.start = at(day, 8, 58);
                shift.end = at(day, 13, 30);
            } else {
                // The check-in falls between 08:45 and 08:58 and the check-out between 17:00 and
                // 17:19, so even the shortest of these days passes 8 hours.
                shift.start = at(day, 8, 45 + int(k % 14));
                shift.end = at(day, 17, int(k % 20));
            }
            if (back == 0 && shift.start) {
                // Today: checked in (never later than a few minutes ago) and still in, but for one
                // colleague in four who has already left.
                shift.start = std::max(QDateTime(day, QTime(0, 0)), std::min(*shift.start, now.addSecs(-60 * (10 + int(index)))));
                // The second condition keeps the check-out, five minutes ago, from coming before
                // the check-in when the world is built shortly after midnight.
                const bool left = index % 4 == 3 && now.addSecs(-300) > *shift.start;
                shift.end = left ? std::optional(now.addSecs(-300)) : std::nullopt;
                // Replaces whatever the digit of k chose, since today is still running;
                // endAttendance() sets the final value for a shift that it closes.
                shift.dayStatus = QStringLiteral("incomplete");
            }
            shifts.push_back(shift);
        }
    }
    people_ = std::move(people);
    shifts_ = std::move(shifts);
}

std::vector<AttendanceWorld::Person> AttendanceWorld::people() const {
    std::lock_guard lock(mutex_);
    return people_;
}

// Returns copies, because endAttendance() changes the entries under the lock and a caller must not
// read them outside it.
std::vector<AttendanceWorld::Shift> AttendanceWorld::shiftsOf(qint64 userId) const {
    std::lock_guard lock(mutex_);
    std::vector<Shift> found;
    for (const Shift& shift : shifts_)
        if (shift.userId == userId) found.push_back(shift);
    return found;
}

std::vector<AttendanceWorld::Shift> AttendanceWorld::activeToday() const {
    std::lock_guard lock(mutex_);
    // The date is read on each call, so a check-in left open when midnight passes is no longer
    // active.
    const QDate today = QDate::currentDate();
    std::vector<Shift> found;
    for (const Shift& shift : shifts_)
        if (shift.day == today && shift.start && !shift.end) found.push_back(shift);
    return found;
}

// Takes no lock itself: its callers already hold mutex_, which a thread cannot lock twice. The
// pointer stays good because people_ does not change after seed(). It is null for an unknown user.
const AttendanceWorld::Person* AttendanceWorld::personOf(qint64 userId) const {
    for (const Person& person : people_)
        if (person.userId == userId) return &person;
    return nullptr;
}

// An empty result means the path does not belong to this module. For its own paths the caller is
// checked before the method, so an unknown caller is told to sign in even when the method is wrong
// too. The employee list takes any method, the other three routes only POST. The handlers lock
// mutex_ themselves, so it must not be held here.
std::optional<TenantModule::Response> AttendanceWorld::answer(const Request& request, const TenantCaller& caller) {
    const bool history = request.path == path(Env::AttendanceHist());
    const bool month = request.path == path(Env::EmployeeAttendanceHistory());
    const bool end = request.path == path(Env::EmployeeAttendanceEnd());
    const bool staff = request.path == path(Env::employee_list());
    if (!history && !month && !end && !staff) return std::nullopt;
    if (!caller.known()) return unauthenticated();
    const QJsonObject body = bodyOf(request);
    if (history && request.method == u"POST") return locationList(request, body, caller);
    if (month && request.method == u"POST") return employeeMonth(body, caller);
    if (end && request.method == u"POST") return endAttendance(caller);
    if (staff) return employees(request, body, caller);
    return refused("This method is not supported for this route.", "هذه الطريقة غير مدعومة لهذا المسار.", 405);
}

// The shift must have a start, which is read without a check; locationList() leaves out the shifts
// that have none. The status comes from lateByMin and is written "on time", whereas dayJson()
// passes on the stored "on-time".
QJsonObject AttendanceWorld::recordJson(const Shift& shift) const {
    const Person* person = personOf(shift.userId);
    QJsonObject record{{"id", shift.id},
                       {"start", localTime(*shift.start)},
                       {"status", shift.lateByMin > 0 ? "late" : "on time"},
                       {"employee_id", person ? person->employeeId : QString()},
                       {"user_id", shift.userId},
                       {"date", shift.day.toString(Qt::ISODate)},
                       {"user_details", QJsonObject{{"name", person ? person->name : QString()},
                                                    {"contact", person ? person->contact : QString()},
                                                    {"role", person ? person->role : QString()},
                                                    {"email", person ? person->email : QString()}}},
                       {"slot", QJsonObject{{"id", 1},
                                            {"schedule_template_id", 1},
                                            {"day", dayName(shift.day).toLower()},
                                            {"start_time", "09:00:00"},
                                            {"end_time", "17:00:00"},
                                            {"period", "morning"},
                                            {"ends_next_day", 0},
                                            {"notes", QJsonValue()},
                                            {"is_active", 1}}}};
    // An open shift carries an explicit null, so the key is present either way.
    record.insert("end", shift.end ? QJsonValue(localTime(*shift.end)) : QJsonValue());
    return record;
}

// The location's records: "today=1" the people in now, otherwise every check-in, newest first.
TenantModule::Response AttendanceWorld::locationList(const Request& request, const QJsonObject& body,
                                                     const TenantCaller& caller) const {
    (void)caller;
    const QJsonValue location = body.value("location_id");
    // The id may come as a number or as text, and 7 and "7" count as the same location. A missing
    // id or an empty text skips the check, while text that is not a number turns into 0 and is
    // compared as such.
    if ((location.isDouble() || (location.isString() && !location.toString().isEmpty())) &&
        location.toVariant().toLongLong() != context().locationId)
        return refused("The selected location is invalid.", "الموقع المختار غير صالح.");
    const QUrlQuery query = queryOf(request, body.value("query").toString());
    const bool today = number(query, QStringLiteral("today"), 0) == 1;
    const QString search = text(query, QStringLiteral("search"));
    // Held until the reply is built, because chosen points into shifts_.
    std::lock_guard lock(mutex_);
    std::vector<const Shift*> chosen;
    const QDate now = QDate::currentDate();
    for (const Shift& shift : shifts_) {
        // Absences, holidays and days off have no start and so never appear in this list. With
        // "today=1" a shift also drops out as soon as it has an end.
        if (!shift.start || (today && (shift.day != now || shift.end))) continue;
        const Person* person = personOf(shift.userId);
        if (!search.isEmpty() && !(person && person->name.contains(search, Qt::CaseInsensitive))) continue;
        chosen.push_back(&shift);
    }
    // Check-ins with the same start keep their order in shifts_, so an entry does not jump between
    // pages from one request to the next.
    std::stable_sort(chosen.begin(), chosen.end(), [](const Shift* a, const Shift* b) { return *a->start > *b->start; });
    const Slice page = slice(query, int(chosen.size()), 15);
    QJsonArray list;
    for (int i = page.from; i < page.to; ++i) list.append(recordJson(*chosen[std::size_t(i)]));
    return json(200, {{"status", "success"},
                      {"attendances", list},
                      {"pagination", pagination(context(), Env::AttendanceHist(), page)}});
}

// Expects the shifts of one person on one day, and the last one decides the day's status. A
// holiday or day off sets the status but adds no record. On a day off the schedule is null as
// well.
QJsonObject AttendanceWorld::dayJson(const QDate& day, const std::vector<const Shift*>& shifts) const {
    QJsonArray records;
    QString status;
    for (const Shift* shift : shifts) {
        status = shift->dayStatus;
        if (shift->status == u"time-off" || shift->status == u"holiday") continue;
        QJsonObject attendance{{"type", "fixed"},
                               {"id", shift->id},
                               {"scanned_from", shift->scannedFrom},
                               {"status", shift->status},
                               {"late_by_min", shift->lateByMin}};
        // An absence has no "start" key at all, while its "end" is present and null.
        if (shift->start) attendance.insert("start", localTime(*shift->start));
        attendance.insert("end", shift->end ? QJsonValue(localTime(*shift->end)) : QJsonValue());
        records.append(QJsonObject{{"type", "fixed"},
                                   {"attendance", attendance},
                                   {"slot", QJsonObject{{"id", 1},
                                                        {"start", "09:00:00"},
                                                        {"end", "17:00:00"},
                                                        {"ends_next_day", 0},
                                                        {"period", "morning"},
                                                        {"notes", QJsonValue()}}}});
    }
    // The type changes with the day: an empty array normally, and an object on a holiday, which
    // starts and ends on that same day.
    QJsonValue holiday = QJsonArray();
    if (status == u"holiday") {
        QJsonObject named = kHoliday;
        named.insert("start", day.toString(Qt::ISODate));
        named.insert("end", day.toString(Qt::ISODate));
        holiday = named;
    }
    return QJsonObject{{"dayOfWeek", dayName(day)},
                       {"schedule", status == u"time-off" ? QJsonValue() : QJsonValue(kSchedule)},
                       {"attendance_records", records},
                       {"status", status.isEmpty() ? QJsonValue() : QJsonValue(status)},
                       {"holiday", holiday}};
}

// The caller's month ("?month=&year=" in "query"; the current month without one), day by day up to today.
TenantModule::Response AttendanceWorld::employeeMonth(const QJsonObject& body, const TenantCaller& caller) const {
    // A caller can pass the check in answer() and still have no user, and only a user has shifts
    // of their own.
    if (!caller.user)
        return refused("Sign in as an employee to see your attendance.", "سجّل الدخول كموظف لعرض حضورك.", 403);
    // An empty request is passed so that the month and year can come only from the body's "query"
    // text.
    Request none;
    const QUrlQuery query = queryOf(none, body.value("query").toString());
    const QDate today = QDate::currentDate();
    const int month = number(query, QStringLiteral("month"), today.month());
    const int year = number(query, QStringLiteral("year"), today.year());
    if (month < 1 || month > 12 || year < 2000 || year > 2100)
        return refused("The selected month is invalid.", "الشهر المختار غير صالح.");
    const QDate first(year, month, 1);
    std::lock_guard lock(mutex_);
    QJsonObject days;
    // Starting every status at zero keeps all six keys in the reply, even for a month without
    // data.
    QJsonObject counts{{"missing-checkout", 0}, {"complete", 0}, {"incomplete", 0}, {"absent", 0}, {"time-off", 0}, {"holiday", 0}};
    // A past month runs to its last day and the current one stops at today. A future month ends at
    // once, because its first day is already after today.
    for (QDate day = first; day.month() == month && day <= today; day = day.addDays(1)) {
        std::vector<const Shift*> mine;
        for (const Shift& shift : shifts_)
            if (shift.day == day && shift.userId == caller.user->userId) mine.push_back(&shift);
        // Days from before the seeded period have no shift and are left out, not sent as empty
        // days.
        if (mine.empty()) continue;
        const QJsonObject record = dayJson(day, mine);
        days.insert(day.toString(Qt::ISODate), record);
        const QString status = record.value("status").toString();
        if (counts.contains(status)) counts.insert(status, counts.value(status).toInt() + 1);
    }
    // A month without any day sends "attendance_records" as an empty array; otherwise it is an
    // object keyed by date.
    return json(200, {{"status", "success"},
                      {"attendance_records", days.isEmpty() ? QJsonValue(QJsonArray()) : QJsonValue(days)},
                      {"status_counts", counts},
                      {"pagination", QJsonObject{{"next_page_url", QJsonValue()}, {"prev_page_url", QJsonValue()}}}});
}

TenantModule::Response AttendanceWorld::endAttendance(const TenantCaller& caller) {
    if (!caller.user)
        return refused("Sign in as an employee to end your attendance.", "سجّل الدخول كموظف لإنهاء حضورك.", 403);
    const QDateTime now = QDateTime::currentDateTime();
    std::lock_guard lock(mutex_);
    // Searches from the back, where today's shifts are, as the list is ordered by day.
    for (auto it = shifts_.rbegin(); it != shifts_.rend(); ++it) {
        // Only today's shift is open: an earlier day without a check-out is a missing check-out.
        if (it->userId != caller.user->userId || !it->start || it->end || it->day != now.date()) continue;
        it->end = now;
        // The limit is 8 hours to the second: a start at 08:58 is complete from 16:58 on. Since
        // the end is now set, the shift leaves activeToday() and the "today=1" list, and a second
        // call is refused.
        it->dayStatus = it->start->secsTo(now) >= 8 * 3600 ? QStringLiteral("complete") : QStringLiteral("incomplete");
        ++ended_;
        return json(200, {{"status", "success"}, {"message", message("Your attendance has ended.", "تم إنهاء حضورك.")}});
    }
    return refused("You have no open attendance to end.", "لا يوجد لديك حضور مفتوح لإنهائه.");
}

// The tenant's employees, found by name or e-mail ("search"), a page at a time.
TenantModule::Response AttendanceWorld::employees(const Request& request, const QJsonObject& body,
                                                  const TenantCaller& caller) const {
    (void)caller;
    const QUrlQuery query = queryOf(request, body.value("query").toString());
    const QString search = text(query, QStringLiteral("search"));
    std::lock_guard lock(mutex_);
    std::vector<const Person*> found;
    for (const Person& person : people_)
        if (search.isEmpty() || person.name.contains(search, Qt::CaseInsensitive) || person.email.contains(search, Qt::CaseInsensitive))
            found.push_back(&person);
    const Slice page = slice(query, int(found.size()), 15);
    QJsonArray list;
    for (int i = page.from; i < page.to; ++i) {
        const Person& person = *found[std::size_t(i)];
        list.append(QJsonObject{{"id", person.userId}, {"name", person.name}, {"email", person.email}});
    }
    return json(200, {{"status", "success"},
                      {"data", QJsonObject{{"employees", list}, {"pagination", pagination(context(), Env::employee_list(), page)}}}});
}

// Gives a reading only when every step succeeds: decrypting, parsing, finding both fields as
// strings, and reading them. Broken JSON yields an empty object and so fails at the type check. It
// does not judge whether the token is still valid or meant for this location; control() does that.
std::optional<AttendanceWorld::QrReading> AttendanceWorld::decodeAttendanceQr(const QString& token) {
    const auto plain = SecureEncryptionHelper(Env::qrKey()).decrypt(token.trimmed());
    if (!plain) return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(plain->toUtf8()).object();
    const QJsonValue date = object.value("date");
    const QJsonValue location = object.value("location");
    if (!date.isString() || !location.isString()) return std::nullopt;
    bool ok = false;
    // The location has to be a whole number written as text: "7" is accepted, while a JSON number
    // 7 was already turned away above.
    const qint64 locationId = location.toString().toLongLong(&ok);
    const QDateTime issued = QDateTime::fromString(date.toString(), Qt::ISODateWithMs);
    // Without the closing Z, Qt would read the time as local time, and the age worked out from it
    // would be off by the zone's offset.
    if (!ok || !issued.isValid() || !date.toString().endsWith(u'Z')) return std::nullopt;
    std::lock_guard lock(mutex_);
    // Counts only tokens that could be read in full, including those that turn out to be expired
    // or for another location.
    ++qrDecoded_;
    return QrReading{locationId, issued.toUTC(), date.toString()};
}

std::optional<TenantModule::Response> AttendanceWorld::control(const QString& what, const QJsonObject& body) {
    if (what != u"decode_attendance_qr") return std::nullopt;
    const std::optional<QrReading> reading = decodeAttendanceQr(body.value("token").toString());
    if (!reading) return refused("The attendance QR code is not valid.", "رمز الحضور غير صالح.");
    const qint64 age = reading->issuedAt.secsTo(QDateTime::currentDateTimeUtc());
    // A readable token gets a 200 even when it is expired or belongs elsewhere, and "valid" tells
    // the difference. The age may be negative when the issuer's clock runs ahead, so the limit
    // works both ways: -45 and 60 seconds pass, 61 does not.
    const bool here = reading->locationId == context().locationId;
    return json(200, {{"location_id", reading->locationId},
                      {"date", reading->date},
                      {"age_seconds", age},
                      {"valid", here && age >= -kQrValiditySeconds && age <= kQrValiditySeconds}});
}

QJsonObject AttendanceWorld::records() const {
    std::lock_guard lock(mutex_);
    return QJsonObject{{"qr_decoded", qrDecoded_}, {"ended", ended_}};
}
