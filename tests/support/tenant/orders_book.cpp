/*
 * Keeps a tenant's orders, sub-orders, drivers, places and wallet in memory, fills them with
 * sample data when constructed, and turns them into JSON in two shapes: one for the store's
 * channel, one for a driver's. Lookups hand out pointers into the lists, which setStatus then
 * changes in place. announce snapshots the changed record into a queue, and flush later empties
 * that queue under the mutex and broadcasts it, so the order of calls is change, announce, flush.
 * Money is held as whole cents before tax and becomes text when the JSON is built. Document links
 * carry a signature made from a salt drawn once per book.
 */
#include "support/tenant/orders_book.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QUrlQuery>
#include <QUuid>
#include <algorithm>
#include <cstdlib>
#include <map>

#include "core/env/env.h"
#include "core/services/realtime/realtime_channels.h"
#include "core/services/realtime/realtime_frames.h"
#include "support/test_transport.h"

namespace {

// The two-language shape used for names and statuses. Cities and districts use localizedNames
// below, whose keys differ, so the two cannot be swapped.
QJsonObject names(const QString& en, const QString& ar) { return QJsonObject{{"en", en}, {"ar", ar}}; }
QJsonObject localizedNames(const QString& en, const QString& ar) {
    return QJsonObject{{"english_name", en}, {"arabic_name", ar}};
}
// Converts to UTC before printing, and keeps the milliseconds because setStatus may move a time
// forward by just one of them.
QString stamp(const QDateTime& at) { return at.toUTC().toString(Qt::ISODateWithMs); }
// Riyadh keeps +03:00 all year.
QString riyadhTime(const QDateTime& at) { return at.toOffsetFromUtc(3 * 3600).toString(QStringLiteral("HH:mm")); }

// The wire text is compared as Latin-1 and must stay plain ASCII, while both display names are
// read as UTF-8.
struct StatusName {
    const char* wire;
    const char* en;
    const char* ar;
};
// Matching is exact, including case and spaces, so "Partial N/A" has to be written just so. A
// status without a row here is displayed as its own wire text in both languages.
const StatusName kStatusNames[] = {
    {"placed", "Placed", "تم الطلب"},
    {"pending", "Pending", "قيد الانتظار"},
    {"processing", "Processing", "قيد التجهيز"},
    {"ready for pickup", "Ready for pickup", "جاهز للاستلام"},
    {"assignment", "Awaiting a driver", "بانتظار السائق"},
    {"waiting for assignment", "Waiting for assignment", "بانتظار التعيين"},
    {"picked up", "Picked up", "تم الاستلام"},
    {"on the way", "On the way", "في الطريق"},
    {"complete", "Complete", "مكتمل"},
    {"holded", "On hold", "معلق"},
    {"returned", "Returned", "مرتجع"},
    {"canceled", "Canceled", "ملغي"},
    {"Partial N/A", "Partly available", "متوفر جزئيًا"},
    {"Full N/A", "Not available", "غير متوفر"},
    {"sub-pending", "Sub-orders pending", "بانتظار الطلبات الفرعية"},
    {"closed", "Closed", "مغلق"},
};

struct Product {
    int id;
    const char* en;
    const char* ar;
    // Unit price before the 15% tax, so 3450 is printed as "34.50" and taxed later by rowCents.
    qint64 cents;
};
// The ids run from 101 to 112 without a gap because addOrder picks products as 101 plus a
// remainder of 12. Removing a row would give some generated orders an empty item.
const Product kProducts[] = {
    {101, "Arabic Coffee 500 g", "قهوة عربية 500 جم", 3450},  {102, "Sukkari Dates 1 kg", "تمر سكري 1 كجم", 4200},
    {103, "Fresh Milk 1 L", "حليب طازج 1 لتر", 650},          {104, "Samoon Bread 6 pcs", "خبز صامولي 6 حبات", 400},
    {105, "Labneh 400 g", "لبنة 400 جم", 1175},               {106, "Basmati Rice 5 kg", "أرز بسمتي 5 كجم", 5800},
    {107, "Olive Oil 1 L", "زيت زيتون 1 لتر", 3900},          {108, "Saffron 1 g", "زعفران 1 جم", 2500},
    {109, "Mineral Water 12 x 330 ml", "مياه معدنية 12 × 330 مل", 1300},
    {110, "Halloumi Cheese 250 g", "جبنة حلوم 250 جم", 1850}, {111, "Cardamom 100 g", "هيل 100 جم", 2275},
    {112, "Sidr Honey 500 g", "عسل سدر 500 جم", 6500},
};

// Copies a catalogue row into an order line. The quantity is passed twice, as the amount ordered
// and the amount available, so a new line starts out fully available.
OrdersBook::Item itemOf(int productId, int quantity) {
    for (const Product& p : kProducts)
        if (p.id == productId)
            return OrdersBook::Item{p.id,     QString::fromUtf8(p.en), QString::fromUtf8(p.ar), QStringLiteral("SKU-%1").arg(p.id),
                                    quantity, quantity,                p.cents};
    // An unknown product id yields a default item instead of an error, so a mistyped id in the
    // seed data shows up as a blank line in the order.
    return {};
}

// Takes pairs of product id and quantity and keeps their order. A product listed twice stays two
// lines.
QList<OrdersBook::Item> itemsOf(const std::vector<std::pair<int, int>>& lines) {
    QList<OrdersBook::Item> items;
    for (const auto& [product, quantity] : lines) items.append(itemOf(product, quantity));
    return items;
}

// Each id equals the row's position plus one. The seed indexes this table with the customer number
// minus one, and addOrder with a remainder of 8, so the table has to keep at least eight rows in
// this order.
const OrdersBook::Customer kCustomers[] = {
    {1, "Noura Al-Harbi", "+966501234567", "King Fahd Rd, Olaya", "Riyadh", "الرياض", "Olaya", "العليا"},
    {2, "عبدالله القحطاني", "+966502345678", "شارع التحلية، السليمانية", "Riyadh", "الرياض", "Sulaimaniyah", "السليمانية"},
    {3, "Fahad Al-Otaibi", "+966503456789", "Anas Ibn Malik Rd, Malqa", "Riyadh", "الرياض", "Malqa", "الملقا"},
    {4, "ريم الدوسري", "+966504567890", "طريق الملك عبدالعزيز، الياسمين", "Riyadh", "الرياض", "Al Yasmin", "الياسمين"},
    {5, "Sultan Al-Shehri", "+966505678901", "Prince Turki Rd, Hittin", "Riyadh", "الرياض", "Hittin", "حطين"},
    {6, "Lama Al-Zahrani", "+966506789012", "Al Nakheel St", "Riyadh", "الرياض", "Al Nakheel", "النخيل"},
    {7, "Mohammed Al-Qahtani", "+966507890123", "Al Urubah Rd, Al Wurud", "Riyadh", "الرياض", "Al Wurud", "الورود"},
    {8, "هيفاء العنزي", "+966508901234", "شارع الأمير محمد بن عبدالعزيز، المروج", "Riyadh", "الرياض", "Al Murooj", "المروج"},
};

}  // namespace

// Counts the refusal before building the response, so the refusals made through this class show up
// in one total.
TenantModule::Response OrderRefusals::refuse(const QString& en, const QString& ar, int status) {
    ++refused;
    return TenantModule::refused(en, ar, status);
}

// Goes through refuse, so a repeated request raises both counters: duplicated is a subset of
// refused, not a separate sum.
TenantModule::Response OrderRefusals::repeated(const QString& en, const QString& ar) {
    ++duplicated;
    return refuse(en, ar);
}

// Words the refusal with the display name, not the wire text: for "holded" the English sentence
// ends in "on hold". The name is lowercased because it stands in the middle of the sentence.
TenantModule::Response OrderRefusals::notAllowed(const QString& status) {
    const QJsonObject names = OrdersBook::statusNames(status);
    return refuse(QStringLiteral("This action is not allowed while the order is %1.").arg(names.value("en").toString().toLower()),
                  QStringLiteral("لا يمكن تنفيذ هذا الإجراء والطلب %1.").arg(names.value("ar").toString()));
}

// Adds 15% tax and rounds half a cent up, in integers. One unit at 650 gives (74750 + 50) / 100 =
// 748. The rounding is done once per row, so two units give 1495 and not twice 748.
qint64 OrdersBook::Item::rowCents() const { return (priceCents * quantity * 115 + 50) / 100; }

// Sums rows that are already rounded, so the total matches the row totals printed in the JSON to
// the cent.
qint64 OrdersBook::Order::totalCents() const {
    qint64 total = 0;
    for (const Item& item : items) total += item.rowCents();
    return total;
}

OrdersBook::OrdersBook(const TenantContext& context) : context_(context) {
    // A new salt for each book means that links signed by one instance do not verify in another.
    signingSalt_ = QUuid::createUuid().toByteArray();
    seed();
}

// The sign is taken off first because integer division would lose it for small amounts: -5 has a
// whole part of 0, and still has to print as "-0.05". The cents are padded to two digits.
QString OrdersBook::money(qint64 cents) {
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    const qint64 whole = std::abs(cents);
    return sign + QStringLiteral("%1.%2").arg(whole / 100).arg(whole % 100, 2, 10, QLatin1Char('0'));
}

// These four statuses end the work on an order or sub-order. "holded" is among them, so an order
// put on hold no longer counts towards its driver's active load.
bool OrdersBook::finished(const QString& status) {
    return status == u"complete" || status == u"holded" || status == u"returned" || status == u"canceled";
}

// Reads an id sent either as a JSON number or as text. It must be a whole number above zero: 1017
// and " 1017 " are accepted, while 1017.5, 0, -3 and an empty text give no id.
std::optional<qint64> OrdersBook::idOf(const QJsonValue& value) {
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (number == static_cast<double>(static_cast<qint64>(number)) && number > 0) return static_cast<qint64>(number);
        return std::nullopt;
    }
    // Null, booleans and other types that are not text arrive here too. Their toString is empty,
    // the conversion fails, and the result is no id.
    bool ok = false;
    const qint64 id = value.toString().trimmed().toLongLong(&ok);
    return ok && id > 0 ? std::optional(id) : std::nullopt;
}

// Collects each value of a repeated parameter in the order sent, written with or without brackets:
// "status[]=placed&status[]=pending" yields both for the key "status". Names are decoded before
// they are compared, so escaped brackets match as well. No match gives an empty list.
QStringList OrdersBook::values(const QString& query, const QString& key) {
    QStringList found;
    const QString listKey = key + QStringLiteral("[]");
    for (const auto& [name, value] : QUrlQuery(query).queryItems(QUrl::FullyDecoded))
        if (name == key || name == listKey) found.append(value);
    return found;
}

// Falls back to the status itself in both languages, so callers can read "en" and "ar" without
// checking whether the status is known.
QJsonObject OrdersBook::statusNames(const QString& status) {
    for (const StatusName& name : kStatusNames)
        if (status == QLatin1String(name.wire)) return names(QString::fromUtf8(name.en), QString::fromUtf8(name.ar));
    return names(status, status);
}

// The steps depend on each other: sub-orders take their dates from their parent orders, and the
// wallet reads the totals of two completed orders, so orders have to be in place before either.
void OrdersBook::seed() {
    // Orders and sub-orders below refer to these ids. The first place also signs the wallet's
    // hand-over entries, so moving another row to the top changes that history.
    places = {
        {7, "Riyadh Olaya", "الرياض العليا", "RIY01", "Riyadh", "الرياض", "Olaya", "العليا", 24.6907, 46.6850},
        {3, "Riyadh Malqa", "الرياض الملقا", "RIY02", "Riyadh", "الرياض", "Malqa", "الملقا", 24.8105, 46.6111},
        {4, "Jeddah Tahlia", "جدة التحلية", "JED01", "Jeddah", "جدة", "Al Andalus", "الأندلس", 21.5433, 39.1728},
        {5, "Riyadh Central Warehouse", "مستودع الرياض المركزي", "WH01", "Riyadh", "الرياض", "Al Sulay", "السلي", 24.5846,
         46.8311},
        {9, "Dammam Corniche", "الدمام الكورنيش", "DMM01", "Dammam", "الدمام", "Al Shati", "الشاطئ", 26.4473, 50.1159},
    };
    // Driver 8 takes the name of the tenant's account with user id 8 when there is one, so that
    // the person logged in and the driver on the orders carry the same name. This is the fallback.
    QString driverName = QStringLiteral("Khalid Driver");
    qint64 driverId = 8;
    for (const TenantAccount& account : context_.accounts)
        if (account.userId == 8) driverName = account.name;
    // The first word becomes the first name and everything after the first space the last name, so
    // a three-word name keeps its last two words together. The Arabic name stays fixed whatever
    // the account is called.
    drivers.push_back(Driver{driverId, driverName.section(u' ', 0, 0), QStringLiteral("خالد"), driverName.section(u' ', 1),
                             QStringLiteral("السائق"), QStringLiteral("+966551000008"), 103});
    const char* firstEn[] = {"Fahad", "Yousef", "Majed", "Saad", "Turki", "Nasser", "Bandar", "Faisal"};
    const char* firstAr[] = {"فهد", "يوسف", "ماجد", "سعد", "تركي", "ناصر", "بندر", "فيصل"};
    const char* lastEn[] = {"Al-Mutairi", "Al-Ghamdi"};
    const char* lastAr[] = {"المطيري", "الغامدي"};
    // Eight first names combined with two last names give sixteen different drivers: i = 9 takes
    // the second of each and gets id 30. The ids run from 21 to 36, two digits each, which keeps
    // the phone numbers equally long.
    for (int i = 0; i < 16; ++i)
        drivers.push_back(Driver{21 + i, QString::fromUtf8(firstEn[i % 8]), QString::fromUtf8(firstAr[i % 8]),
                                 QString::fromUtf8(lastEn[i / 8]), QString::fromUtf8(lastAr[i / 8]),
                                 QStringLiteral("+9665520000%1").arg(21 + i), 200 + i});

    // Read once, so that the ages of the seeded records stay exact relative to each other.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // One row of sample data. Times are given as an age in minutes, so the orders look recent
    // whenever the book is created.
    struct Seed {
        int id;
        const char* status;
        const char* shipping;
        bool cod;
        int customer;
        std::vector<std::pair<int, int>> lines;
        int minutesAgo;
        // Zero means that no driver is assigned; the loop below then leaves the order's optional
        // driver empty.
        qint64 driver = 0;
        int location = 7;
    };
    const int day = 24 * 60;
    // The rows for 1030 and 1031 belong to places 3 and 4 and have sub-orders leaving place 7,
    // which makes them the parents of goods that place 7 sends elsewhere.
    const Seed seeds[] = {
        {1001, "placed", "Home Delivery", true, 1, {{101, 2}, {104, 3}}, 4},
        {1002, "pending", "Store Pickup", false, 2, {{102, 1}, {105, 2}}, 12},
        {1003, "pending", "Home Delivery", false, 3, {{106, 1}, {107, 1}, {109, 2}}, 25},
        {1004, "placed", "On Site Delivery", true, 4, {{103, 4}, {110, 2}, {104, 2}}, 31},
        {1025, "on the way", "On Site Delivery", true, 1, {{103, 1}, {105, 1}}, 40, 8},
        {1005, "processing", "Home Delivery", true, 5, {{108, 1}, {111, 1}}, 45},
        {1006, "processing", "Store Pickup", true, 6, {{112, 1}}, 52},
        {1007, "ready for pickup", "Store Pickup", false, 7, {{101, 1}, {102, 1}}, 64},
        {1008, "assignment", "Home Delivery", true, 8, {{106, 2}}, 70},
        {1009, "ready for pickup", "Home Delivery", true, 1, {{109, 3}, {103, 2}}, 85, 8},
        {1010, "picked up", "Home Delivery", false, 2, {{107, 2}}, 96, 8},
        {1011, "on the way", "Home Delivery", true, 3, {{110, 1}, {105, 1}, {104, 2}}, 110, 8},
        {1012, "on the way", "Home Delivery", false, 4, {{108, 2}}, 125, 8},
        {1013, "complete", "Home Delivery", true, 5, {{101, 1}}, 150, 8},
        {1014, "sub-pending", "On Site Delivery", false, 6, {{102, 2}, {106, 1}, {110, 1}}, 170},
        {1015, "Partial N/A", "Home Delivery", true, 7, {{112, 2}, {111, 1}}, 190},
        {1016, "Full N/A", "Store Pickup", false, 8, {{108, 3}}, 205},
        {1017, "holded", "Home Delivery", true, 1, {{107, 1}, {109, 1}}, 230, 8},
        {1018, "canceled", "Home Delivery", false, 2, {{104, 4}}, 260},
        {1019, "complete", "Store Pickup", false, 3, {{103, 2}, {105, 1}}, day + 60},
        {1020, "returned", "Home Delivery", true, 4, {{106, 1}}, day + 180, 21},
        {1021, "complete", "Home Delivery", true, 5, {{102, 1}, {101, 1}}, day + 240, 8},
        {1022, "complete", "On Site Delivery", false, 6, {{110, 2}}, 2 * day},
        {1023, "processing", "Home Delivery", false, 7, {{109, 1}, {104, 1}}, 2 * day + 30},
        {1024, "pending", "Home Delivery", true, 8, {{111, 2}}, 2 * day + 90},
        {1030, "processing", "Home Delivery", false, 2, {{101, 1}, {108, 1}}, 300, 0, 3},
        {1031, "pending", "Home Delivery", true, 3, {{112, 1}}, 320, 0, 4},
    };
    for (const Seed& s : seeds) {
        Order order;
        order.id = s.id;
        order.reference = QStringLiteral("ORD-%1").arg(s.id);
        order.status = QString::fromUtf8(s.status);
        order.shipping = QString::fromUtf8(s.shipping);
        order.payment = s.cod ? QStringLiteral("Cash On Delivery") : QStringLiteral("Online Payment");
        order.customer = kCustomers[s.customer - 1];
        order.items = itemsOf(s.lines);
        order.location = s.location;
        order.created = now.addSecs(-60LL * s.minutesAgo);
        // Two minutes after creation. The youngest row is four minutes old, so the update time
        // still lies in the past.
        order.updated = order.created.addSecs(120);
        // The result lies between 1000 and 9999 and so has four digits: for 1001 the remainder is
        // 6919 and the code 7919. It depends on the id alone, and addOrder uses the same formula.
        order.code = QString::number(1000 + (s.id * 7919) % 9000);
        if (s.driver) order.driver = s.driver;
        // A payment by the customer is recorded just for finished cash deliveries, here 1013 and
        // 1021. For the others it stays empty, which deliveryOrderJson sends as null.
        if (order.status == u"complete" && order.delivery() && order.cashOnDelivery()) order.customerPayment = QStringLiteral("cash");
        if (order.status == u"holded") order.reason = QStringLiteral("The customer does not answer the phone.");
        // Reduces the first line to one available unit. The row therefore needs at least one line,
        // with more than one unit ordered: 1015 orders two of its first product, so one is
        // missing.
        if (order.status == u"Partial N/A") order.items.first().available = 1;
        if (order.status == u"Full N/A")
            for (Item& item : order.items) item.available = 0;
        order.statusEntry = nextStatusEntry_++;
        // The delivery window opens two hours after creation and lasts two hours: an order created
        // at 08:00 UTC gets 10:00 to 12:00 UTC.
        order.slotStart = order.created.addSecs(2 * 3600);
        order.slotEnd = order.slotStart.addSecs(2 * 3600);
        orders.push_back(order);
    }
    // Newest first, the order that addOrder keeps up by inserting at the front. The sort matters
    // because 1030 and 1031 come last in the table yet are 300 and 320 minutes old, which puts
    // them between 1018 and 1019.
    std::sort(orders.begin(), orders.end(), [](const Order& a, const Order& b) { return a.created > b.created; });

    struct SubSeed {
        int id, parent;
        const char* status;
        int source, destination;
        std::vector<std::pair<int, int>> lines;
        qint64 driver;
    };
    // Each destination is the place of the parent order. The three lines of 1014 are split over
    // three sources, one sub-order per line, so their items have to be kept in step with the
    // parent's.
    const SubSeed subSeeds[] = {
        {5001, 1014, "pending", 3, 7, {{102, 2}}, 21},
        {5002, 1014, "ready for pickup", 4, 7, {{106, 1}}, 8},
        {5003, 1014, "waiting for assignment", 5, 7, {{110, 1}}, 0},
        {5004, 1030, "on the way", 7, 3, {{101, 1}}, 8},
        {5005, 1030, "processing", 7, 3, {{108, 1}}, 0},
        {5006, 1022, "complete", 9, 7, {{110, 2}}, 8},
        {5007, 1031, "assignment", 7, 4, {{112, 1}}, 0},
    };
    for (const SubSeed& s : subSeeds) {
        SubOrder sub;
        sub.id = s.id;
        sub.parent = s.parent;
        sub.status = QString::fromUtf8(s.status);
        sub.source = s.source;
        sub.destination = s.destination;
        sub.items = itemsOf(s.lines);
        if (s.driver) sub.driver = s.driver;
        const Order* parent = order(s.parent);
        // Ten minutes after the parent, so a sub-order is not older than the order it came from.
        // Without a parent it is dated now.
        sub.created = parent ? parent->created.addSecs(600) : now;
        sub.updated = sub.created.addSecs(300);
        subOrders.push_back(sub);
    }

    // The wallet's history: collections, each pair handed over at the store, then what is still held.
    QDateTime at = now.addDays(-10);
    // Cash collected since the last hand-over. The debit takes exactly this amount, so the balance
    // returns to zero after each pair.
    qint64 pending = 0;
    // Twenty-four entries, eight hours apart, starting from ten days back, so the last one falls
    // two days ago and is a hand-over.
    for (int i = 0; i < 24; ++i) {
        at = at.addSecs(8 * 3600);
        // Each third entry is the hand-over: the credits for i = 0 and 1 are 3550 and 4275, and
        // the debit for i = 2 is 7825. It belongs to no single order and is signed by the place.
        if (i % 3 == 2) {
            addWalletEntry(QStringLiteral("debit"), QStringLiteral("cash"), pending, std::nullopt, places.front().en);
            pending = 0;
        } else {
            const qint64 cents = 3550 + 725 * i;
            pending += cents;
            addWalletEntry(QStringLiteral("credit"), QStringLiteral("cash"), cents, QStringLiteral("ORD-%1").arg(900 + i),
                           driverName);
        }
        // addWalletEntry dates the entry now and puts it at the front, so the front is the entry
        // just added, and its date is replaced by the historical one.
        wallet.front().date = at;
    }
    addWalletEntry(QStringLiteral("credit"), QStringLiteral("card"), 8970, QStringLiteral("ORD-%1").arg(930), driverName);
    wallet.front().date = now.addDays(-2);
    // The older order goes first, so the wallet stays newest first. After the loop above the cash
    // balance is zero, so what is still held is 8798 + 3968 = 12766 cents.
    for (int id : {1021, 1013}) {
        // Used without a null check, so both ids have to remain in the seed table.
        const Order* done = order(id);
        addWalletEntry(QStringLiteral("credit"), QStringLiteral("cash"), done->totalCents(), done->reference, driverName);
        wallet.front().date = done->updated;
    }
}

// Returns a pointer into the list for changes in place, or null for an unknown id. It should not
// be kept across addOrder, which inserts at the front.
OrdersBook::Order* OrdersBook::order(int id) {
    for (Order& order : orders)
        if (order.id == id) return &order;
    return nullptr;
}

// Accepts the reference in any letter case or the bare id, with spaces around it ignored:
// "ord-1001" and "1001" find the same order. The order's own four-digit code is not looked at.
OrdersBook::Order* OrdersBook::orderByCode(const QString& code) {
    const QString text = code.trimmed();
    for (Order& order : orders)
        if (order.reference.compare(text, Qt::CaseInsensitive) == 0 || QString::number(order.id) == text) return &order;
    return nullptr;
}

OrdersBook::SubOrder* OrdersBook::subOrder(int id) {
    for (SubOrder& sub : subOrders)
        if (sub.id == id) return &sub;
    return nullptr;
}

// Accepts the text that subJson puts in "qr_data", such as "SUB-5001", as well as the bare number.
// Text that is not a number after the prefix gives null.
OrdersBook::SubOrder* OrdersBook::subOrderByCode(const QString& code) {
    QString text = code.trimmed();
    if (text.startsWith(QStringLiteral("SUB-"), Qt::CaseInsensitive)) text = text.mid(4);
    bool ok = false;
    const int id = text.toInt(&ok);
    return ok ? subOrder(id) : nullptr;
}

const OrdersBook::Driver* OrdersBook::driver(qint64 id) const {
    for (const Driver& driver : drivers)
        if (driver.id == id) return &driver;
    return nullptr;
}

const OrdersBook::Place* OrdersBook::place(int id) const {
    for (const Place& place : places)
        if (place.id == id) return &place;
    return nullptr;
}

// Derives the whole order from its id, so the same id gives the same content. It announces
// nothing; the caller does that with the reference returned.
OrdersBook::Order& OrdersBook::addOrder(bool delivery) {
    Order order;
    order.id = nextOrderId_++;
    order.reference = QStringLiteral("ORD-%1").arg(order.id);
    order.status = QStringLiteral("placed");
    order.shipping = delivery ? QStringLiteral("Home Delivery") : QStringLiteral("Store Pickup");
    order.payment = order.id % 2 ? QStringLiteral("Cash On Delivery") : QStringLiteral("Online Payment");
    order.customer = kCustomers[order.id % 8];
    // The second product lies five places further round the list of twelve, so the two lines
    // differ. Id 1040 gives three units of 109 and one of 102.
    order.items = itemsOf({{101 + order.id % 12, 1 + order.id % 3}, {101 + (order.id + 5) % 12, 1}});
    // Placed at the tenant's own location, so the order is included in orderCounts and reaches the
    // store's channel when announced.
    order.location = static_cast<int>(context_.locationId);
    order.created = QDateTime::currentDateTimeUtc();
    order.updated = order.created;
    order.code = QString::number(1000 + (order.id * 7919) % 9000);
    order.statusEntry = nextStatusEntry_++;
    order.slotStart = order.created.addSecs(2 * 3600);
    order.slotEnd = order.slotStart.addSecs(2 * 3600);
    orders.insert(orders.begin(), order);
    return orders.front();
}

// Starts as "pending" whether or not a driver is given, and a driver of 0 means none. The parent
// is not looked up here; when it does not exist, subJson leaves out the "order" key.
OrdersBook::SubOrder& OrdersBook::addSubOrder(int parent, int source, int destination, QList<Item> items, qint64 driver) {
    SubOrder sub;
    sub.id = nextSubOrderId_++;
    sub.parent = parent;
    sub.status = QStringLiteral("pending");
    sub.source = source;
    sub.destination = destination;
    sub.items = std::move(items);
    if (driver) sub.driver = driver;
    sub.created = QDateTime::currentDateTimeUtc();
    sub.updated = sub.created;
    subOrders.insert(subOrders.begin(), sub);
    return subOrders.front();
}

// Does not check whether the change is permitted and tells nobody. A caller that wants to announce
// the change has to save the old status first, because it is overwritten here.
void OrdersBook::setStatus(Order& order, const QString& status) {
    order.status = status;
    // Makes the update time strictly later than the one before, even when the clock has not
    // advanced: two changes within one millisecond get stamps one millisecond apart.
    order.updated = std::max(QDateTime::currentDateTimeUtc(), order.updated.addMSecs(1));
    // Each change gets a new entry number, which the driver's JSON sends as the id of the latest
    // status.
    order.statusEntry = nextStatusEntry_++;
}

// The same rule for the update time as for orders, but without an entry number, since sub-orders
// send no status entry.
void OrdersBook::setStatus(SubOrder& subOrder, const QString& status) {
    subOrder.status = status;
    subOrder.updated = std::max(QDateTime::currentDateTimeUtc(), subOrder.updated.addMSecs(1));
}

// Counts orders and sub-orders together. An empty driver equals no id, so unassigned work is left
// out. As seeded, driver 8 has five open orders and two open sub-orders, which gives 7.
int OrdersBook::activeCount(qint64 driverId) const {
    int count = 0;
    for (const Order& order : orders) count += order.driver == driverId && !finished(order.status);
    for (const SubOrder& sub : subOrders) count += sub.driver == driverId && !finished(sub.status);
    return count;
}

// The balance is worked out from the entries each time and stored nowhere. Amounts are kept
// positive; the type "debit" alone makes them count as negative.
qint64 OrdersBook::walletCents(const QString& account) const {
    qint64 cents = 0;
    for (const WalletEntry& entry : wallet)
        if (entry.account == account) cents += entry.type == u"debit" ? -entry.cents : entry.cents;
    return cents;
}

// Inserts at the front to keep the newest first. The seed relies on this when it corrects the date
// through wallet.front().
void OrdersBook::addWalletEntry(const QString& type, const QString& account, qint64 cents, std::optional<QString> order,
                                const QString& by) {
    wallet.insert(wallet.begin(), WalletEntry{nextWalletEntry_++, type, account, cents, std::move(order),
                                              QDateTime::currentDateTimeUtc(), by});
}

QJsonObject OrdersBook::placeJson(int id) const {
    const Place* p = place(id);
    // An unknown place still gets a name in both languages, built from its id, so a reader can
    // show something. The "code" key is then absent.
    if (!p) return QJsonObject{{"id", id}, {"name", names(QStringLiteral("Location %1").arg(id), QStringLiteral("موقع %1").arg(id))}};
    return QJsonObject{{"id", p->id}, {"name", names(p->en, p->ar)}, {"code", p->code}};
}

// The full order as the store sees it, with its sub-orders nested inside. It is built from the
// current state on each call, so it has to be called after a change, not before.
QJsonObject OrdersBook::mainJson(const Order& order) const {
    QJsonArray items;
    // The sub-total is before tax and the total is the sum of the rounded rows. The tax is sent as
    // their difference, so the three agree: order 1013 has 34.50, 39.68 and 5.18.
    qint64 subTotal = 0, total = 0;
    for (const Item& item : order.items) {
        const qint64 lineSub = item.priceCents * item.quantity;
        subTotal += lineSub;
        total += item.rowCents();
        items.append(QJsonObject{{"id", item.id},
                                 {"name", names(item.en, item.ar)},
                                 {"quantity", item.quantity},
                                 {"available_quantity", item.available},
                                 {"type", "simple"},
                                 {"sku", item.sku},
                                 {"price", money(item.priceCents)},
                                 {"price_incl_tax", money((item.priceCents * 115 + 50) / 100)},
                                 {"taxable_amount", money(lineSub)},
                                 {"tax_percent", 15},
                                 {"sub_total", money(lineSub)},
                                 {"discount_amount", "0.00"},
                                 {"row_total_incl_tax", money(item.rowCents())},
                                 {"total", money(item.rowCents())}});
    }
    QJsonArray subs;
    for (const SubOrder& sub : subOrders)
        if (sub.parent == order.id) subs.append(subJson(sub));
    const bool pickup = order.shipping == u"Store Pickup";
    // Stays an empty object for a store pickup; the "delivery_time_slot" key is sent either way.
    QJsonObject slot;
    if (!pickup) {
        // Shown in Riyadh time, three hours ahead of the stored UTC values, so a window from 10:00
        // to 12:00 UTC reads "13:00 - 15:00".
        const QString display = riyadhTime(order.slotStart) + QStringLiteral(" - ") + riyadhTime(order.slotEnd);
        slot = QJsonObject{{"id", 1 + order.id % 4}, {"start", riyadhTime(order.slotStart)}, {"end", riyadhTime(order.slotEnd)},
                           {"display", display}};
    }
    // A shipping method other than the two tested is labelled as home delivery, so a new method
    // needs its own branch.
    const QJsonObject shippingNames =
        order.shipping == u"Store Pickup"       ? names("Store pickup", "استلام من المتجر")
        : order.shipping == u"On Site Delivery" ? names("On-site delivery", "التوصيل في الموقع")
                                                : names("Home delivery", "توصيل للمنزل");
    QJsonObject json{
        {"order_id", order.id},
        {"status", order.status},
        {"localized_status", statusNames(order.status)},
        {"created_at", stamp(order.created)},
        {"updated_at", stamp(order.updated)},
        {"items", items},
        {"customer", QJsonObject{{"id", order.customer.id},
                                 {"full_name", order.customer.name},
                                 {"phone_number", order.customer.phone},
                                 {"address", order.customer.address}}},
        {"responsible_location", placeJson(order.location)},
        {"pickup_location", placeJson(order.location)},
        {"payment_method", order.cashOnDelivery() ? "cod" : "online"},
        {"localized_payment_method", order.cashOnDelivery() ? names("Cash on delivery", "الدفع عند الاستلام")
                                                            : names("Paid online", "مدفوع إلكترونيًا")},
        {"localized_shipping_method", shippingNames},
        {"shipping_method", order.shipping},
        {"total_price", money(total)},
        {"sub_total", money(subTotal)},
        {"discount", "0.00"},
        {"tax", money(total - subTotal)},
        {"send_to_pos", false},
        {"invoice_file_link", documentLink(QStringLiteral("/media/orders/%1/invoice.pdf").arg(order.id))},
        {"invoice_file_name", QStringLiteral("invoice-%1.pdf").arg(order.reference)},
        {"delivery_time_slot", slot},
        {"sub_orders", subs},
        {"order_type", "order"},
        {"reference_number", order.reference},
        {"qr_data", order.reference},
        {"current_status_entry", QJsonObject{{"changed_at", stamp(order.updated)}}}};
    // The key is left out both when no driver is assigned and when the assigned id is not in the
    // list of drivers.
    if (order.driver)
        if (const Driver* d = driver(*order.driver))
            json.insert("driver", QJsonObject{{"id", d->id}, {"name", d->name()}, {"phone_number", d->phone}});
    return json;
}

QJsonObject OrdersBook::subJson(const SubOrder& sub) const {
    QJsonArray items;
    // Sums the units over the lines, unlike the "quantity" of the parent summary below, which is
    // the number of lines.
    int quantity = 0;
    for (const Item& item : sub.items) {
        quantity += item.quantity;
        items.append(QJsonObject{{"id", item.id},
                                 {"name", names(item.en, item.ar)},
                                 {"quantity", item.quantity},
                                 {"available_quantity", item.available},
                                 {"type", "simple"},
                                 {"sku", item.sku},
                                 {"price", money(item.priceCents)},
                                 {"tax_percent", 15},
                                 {"row_total_incl_tax", money(item.rowCents())},
                                 {"total", money(item.rowCents())}});
    }
    QJsonObject json{{"sub_order_id", sub.id},
                     {"status", sub.status},
                     {"localized_status", statusNames(sub.status)},
                     {"created_at", stamp(sub.created)},
                     {"updated_at", stamp(sub.updated)},
                     {"source", placeJson(sub.source)},
                     {"destination", placeJson(sub.destination)},
                     {"order_type", "sub_order"},
                     {"items", items},
                     {"quantity", quantity},
                     {"waybill_file_link", documentLink(QStringLiteral("/media/sub-orders/%1/waybill.pdf").arg(sub.id))},
                     {"waybill_file_name", QStringLiteral("waybill-SUB-%1.pdf").arg(sub.id)},
                     {"qr_data", QStringLiteral("SUB-%1").arg(sub.id)}};
    if (sub.driver)
        if (const Driver* d = driver(*sub.driver))
            json.insert("driver", QJsonObject{{"id", d->id}, {"name", d->name()}, {"phone_number", d->phone}});
    // Adds a short summary of the parent instead of calling mainJson, which nests its sub-orders
    // through this method and would recurse without end. For 1014 the summary's quantity is 3, its
    // lines, although four units were ordered.
    for (const Order& parent : orders) {
        if (parent.id != sub.parent) continue;
        json.insert("order", QJsonObject{{"id", parent.id},
                                         {"reference_number", parent.reference},
                                         {"status", parent.status},
                                         {"payment_method", parent.cashOnDelivery() ? "cod" : "online"},
                                         {"total_price", money(parent.totalCents())},
                                         {"quantity", static_cast<int>(parent.items.size())},
                                         {"created_at", stamp(parent.created)},
                                         {"updated_at", stamp(parent.updated)},
                                         {"order_type", "order"}});
    }
    return json;
}

// Counts just the orders at the tenant's location. A status that no order has is missing from the
// result instead of being sent as 0.
QJsonObject OrdersBook::orderCounts() const {
    std::map<QString, int> counts;
    for (const Order& order : orders)
        if (order.location == context_.locationId) ++counts[order.status];
    QJsonObject json;
    for (const auto& [status, count] : counts) json.insert(status, count);
    return json;
}

// A sub-order counts when the tenant's location is either its source or its destination, and it
// counts once even if it is both.
QJsonObject OrdersBook::subOrderCounts() const {
    std::map<QString, int> counts;
    for (const SubOrder& sub : subOrders)
        if (sub.source == context_.locationId || sub.destination == context_.locationId) ++counts[sub.status];
    QJsonObject json;
    for (const auto& [status, count] : counts) json.insert(status, count);
    return json;
}

QJsonObject OrdersBook::pointJson(const Place& place) const {
    return QJsonObject{{"id", place.id},
                       {"name", names(place.en, place.ar)},
                       {"address", QJsonObject{{"latitude", place.latitude},
                                               {"longitude", place.longitude},
                                               {"city", localizedNames(place.cityEn, place.cityAr)},
                                               {"district", localizedNames(place.districtEn, place.districtAr)}}}};
}

// Gives a customer the same shape as a place, so that it can serve as a drop-off point. The offset
// keeps its id apart from the small place ids. The position is derived from the customer's id:
// customer 3 lies at 24.73, 46.65.
QJsonObject OrdersBook::customerPointJson(const Customer& customer) const {
    return QJsonObject{{"id", 100000 + customer.id},
                       {"name", names(customer.name, customer.name)},
                       {"address", QJsonObject{{"latitude", 24.70 + customer.id * 0.01},
                                               {"longitude", 46.62 + customer.id * 0.01},
                                               {"city", localizedNames(customer.cityEn, customer.cityAr)},
                                               {"district", localizedNames(customer.districtEn, customer.districtAr)}}}};
}

namespace {

// The English text is the wire status itself, not the display name: "holded" stays "holded" here,
// where mainJson shows "On hold". The Arabic comes from the table.
QJsonObject deliveryNames(const QString& status) {
    return QJsonObject{{"en", status}, {"ar", OrdersBook::statusNames(status).value("ar")}};
}

// A flatter item than in mainJson: the name is in English only and the quantity is sent as text,
// so the two item lists are not interchangeable.
QJsonArray deliveryItems(const QList<OrdersBook::Item>& items) {
    QJsonArray out;
    for (const OrdersBook::Item& item : items)
        out.append(QJsonObject{{"id", item.id}, {"name", item.en}, {"sku", item.sku}, {"quantity", QString::number(item.quantity)}});
    return out;
}

}  // namespace

// The order as a driver's channel carries it. An unknown place becomes an empty pickup object, and
// a customer payment not yet recorded becomes null.
QJsonObject OrdersBook::deliveryOrderJson(const Order& order) const {
    const Place* store = place(order.location);
    // Null without a driver or with an unknown one. The latest status then names "system" and has
    // a null user id; otherwise it names the assigned driver, whoever made the change.
    const Driver* carrier = order.driver ? driver(*order.driver) : nullptr;
    QJsonObject json{
        {"order_type", "order"},
        {"reference_number", order.reference},
        {"id", order.id},
        {"localized_status", deliveryNames(order.status)},
        {"localized_payment_method", order.cashOnDelivery() ? names("Cash On Delivery", "الدفع عند الاستلام")
                                                            : names("Online Payment", "مدفوع إلكترونيًا")},
        {"payment_method", order.payment},
        {"customer_payment_method", order.customerPayment.isEmpty() ? QJsonValue() : QJsonValue(order.customerPayment)},
        {"shipping_method", order.shipping},
        {"total_price", money(order.totalCents())},
        {"created_at", stamp(order.created)},
        {"updated_at", stamp(order.updated)},
        {"shipping", QJsonObject{{"pickup_location", store ? pointJson(*store) : QJsonObject()},
                                 {"dropoff_location", customerPointJson(order.customer)}}},
        {"delivery_period", QJsonObject{{"display", riyadhTime(order.slotStart) + QStringLiteral(" - ") + riyadhTime(order.slotEnd)},
                                        {"start", stamp(order.slotStart)},
                                        {"end", stamp(order.slotEnd)}}},
        {"customer", QJsonObject{{"name", order.customer.name}, {"phone_number", order.customer.phone}}},
        {"latest_status", QJsonObject{{"id", order.statusEntry},
                                      {"name", order.status},
                                      {"changed_by", carrier ? carrier->name() : QStringLiteral("system")},
                                      {"reason", order.reason},
                                      {"user_id", carrier ? QJsonValue(carrier->id) : QJsonValue()},
                                      {"order_id", order.id},
                                      {"changed_at", stamp(order.updated)},
                                      {"updated_at", stamp(order.updated)},
                                      {"created_at", stamp(order.updated)}}},
        {"shipping_details_updated_at", stamp(order.created)},
        {"items", deliveryItems(order.items)}};
    return json;
}

QJsonObject OrdersBook::deliverySubJson(const SubOrder& sub) const {
    const Place* from = place(sub.source);
    const Place* to = place(sub.destination);
    // Built from the parent's id by the same rule that gives orders their reference, so no lookup
    // is needed and it works even without the parent.
    QString reference = QStringLiteral("ORD-%1").arg(sub.parent);
    return QJsonObject{{"id", sub.id},
                       {"localized_status", deliveryNames(sub.status)},
                       {"order_reference_number", reference},
                       {"order_id", sub.parent},
                       {"shipping", QJsonObject{{"pickup_location", from ? pointJson(*from) : QJsonObject()},
                                                {"dropoff_location", to ? pointJson(*to) : QJsonObject()}}},
                       {"created_at", stamp(sub.created)},
                       {"updated_at", stamp(sub.updated)},
                       {"items", deliveryItems(sub.items)},
                       {"shipping_details_updated_at", stamp(sub.created)}};
}

// The store's channel depends on the tenant alone, so the user id is ignored there and callers
// pass 0. A driver's channel is filled in with both the tenant and the user id.
QString OrdersBook::channel(bool toDriver, qint64 userId) const {
    if (!toDriver) return realtime_channels::fill(Env::presenceChannel(), QStringLiteral("tenant"), context_.tenant);
    return realtime_channels::fill(realtime_channels::fill(Env::notificationChannel(), QStringLiteral("tenant"), context_.tenant),
                                   QStringLiteral("userId"), QString::number(userId));
}

// Queues up to two messages: one to the store if the order is at the tenant's location, one to the
// driver assigned at this moment. Both are snapshots, so the status and driver have to be set
// before the call. It takes no lock itself, although flush swaps the same queue under the mutex,
// so the caller should hold it.
void OrdersBook::announce(const Order& order, const QString& type, const QString& oldStatus) {
    if (order.location == context_.locationId) {
        // The store's message is the order itself with the event's keys added beside its own,
        // whereas the driver's message nests the order under "order".
        QJsonObject data = mainJson(order);
        data.insert("type", type);
        data.insert("old_status", oldStatus);
        // Counted after the change, so the receiver can replace its totals instead of adjusting
        // them.
        data.insert("order_statuses", orderCounts());
        data.insert("feature_type", "order-management");
        queued_.push_back({channel(false, 0), data});
    }
    if (order.driver)
        queued_.push_back({channel(true, *order.driver), QJsonObject{{"feature_type", "order-management"},
                                                                     {"type", type},
                                                                     {"old_status", oldStatus},
                                                                     {"order", deliveryOrderJson(order)}}});
}

void OrdersBook::announce(const SubOrder& sub, const QString& type, const QString& oldStatus) {
    // Both ends of a transfer matter to the store, so goods leaving it are announced as well as
    // goods arriving.
    if (sub.source == context_.locationId || sub.destination == context_.locationId)
        queued_.push_back({channel(false, 0), QJsonObject{{"feature_type", "suborder-management"},
                                                          {"type", type},
                                                          {"old_status", oldStatus},
                                                          {"sub_order", subJson(sub)},
                                                          {"sub_order_statuses", subOrderCounts()}}});
    // "order-with-action" stays true until the sub-order reaches one of the finished statuses.
    if (sub.driver)
        queued_.push_back({channel(true, *sub.driver), QJsonObject{{"feature_type", "suborder-management"},
                                                                   {"type", type},
                                                                   {"old_status", oldStatus},
                                                                   {"sub_order", deliverySubJson(sub)},
                                                                   {"order-with-action", !finished(sub.status)}}});
}

// Sends what announce has queued, in the order queued. It takes the mutex itself, so it is to be
// called after the caller has released it.
void OrdersBook::flush() {
    std::vector<Message> messages;
    {
        std::lock_guard lock(mutex_);
        // The swap empties the shared queue while locked, and the broadcasts run after the lock is
        // released, so a slow receiver does not hold up the book.
        messages.swap(queued_);
    }
    // Tested after the swap, so without a broadcaster the messages are dropped and do not pile up.
    if (!context_.broadcast) return;
    const QString event = QString::fromLatin1(realtime_frames::kBroadcastNotification);
    for (const Message& message : messages) context_.broadcast(message.channel, event, message.data);
}

// Signs the path with the book's salt and keeps the first 32 hex digits. The same path gives the
// same link for as long as the book lives, so repeated JSON does not differ in its links.
QString OrdersBook::documentLink(const QString& path) const {
    const QByteArray signature =
        QCryptographicHash::hash(signingSalt_ + path.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return TestTransport::tenantBaseUrl(context_.tenant) + path + QStringLiteral("?signature=") + QString::fromLatin1(signature);
}

// Builds the link again and compares the part after the marker, so the path has to be the very
// text that was signed. An empty signature is refused before the comparison counts.
bool OrdersBook::signedLink(const QString& path, const QString& signature) const {
    const QString expected = documentLink(path).section(QStringLiteral("?signature="), 1);
    return !signature.isEmpty() && signature == expected;
}

// A one-page PDF that names the document.
QByteArray OrdersBook::documentPdf(const QString& title) {
    // Keeps letters, digits, spaces, hyphens and hash signs. Parentheses and backslashes have a
    // meaning inside a PDF string and would break it, so they are dropped: "Invoice (ORD-1001)"
    // becomes "Invoice ORD-1001". A letter or digit beyond ASCII turns into a question mark.
    QString safe;
    for (const QChar c : title)
        if (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'#') safe.append(c.unicode() < 128 ? c : QChar(u'?'));
    const QByteArray text = "BT /F1 14 Tf 20 760 Td (" + safe.toLatin1() + ") Tj ET";
    // The position in this list plus one is the object's number, and the references inside the
    // texts, such as "4 0 R" for the content, rely on it. Reordering the list means renumbering
    // them.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 226 800] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(text.size()) + " >>\nstream\n" + text + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Noted before the object is written, since the table needs the byte where each one
        // starts. The first is 9, the length of the header line.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // One more than the number of objects, because the table opens with the reserved entry 0.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry has to be exactly 20 bytes long, hence the ten padded digits and the space before
    // the line break.
    for (const qsizetype offset : offsets) pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // The size counts entry 0 as well, and the number after "startxref" is the byte where the
    // table begins, which is why it was saved before the table was written.
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}
