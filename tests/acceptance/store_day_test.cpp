#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPointer>
#include <QTest>
#include <cstdio>
#include <map>
#include <cstdlib>
#include <iostream>

#include "app_setup/app/app_runner.h"
#include "app_setup/app/window_manager_handler.h"
#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/env/env.h"
#include "core/helpers/clock.h"
#include "core/helpers/service_locator.h"
#include "core/networking/http_client.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/network_transport.h"
#include "core/services/logging/logger_logging.h"
#include "core/services/update/update_checker.h"
#include "core/services/printing/thermal_printer_service_contract.h"
#include "core/sync/engine/push_engine.h"
#include "core/sync/engine/sync_engine.h"
#include "injection_container/injection_container.h"
#include "support/await.h"
#include "support/development_tenant.h"
#include "support/file_dialog_answer.h"
#include "support/pdf_probe.h"
#include "support/qr_reader.h"
#include "support/store_day.h"
#include "support/temp_profile.h"
#include "support/test_transport.h"
#include "features/location/view/widgets/setup/shared/setup_location_cards.h"
#include "features/point_of_sale/view/catalog_pane.h"
#include "features/orders_management/view/widgets/list/orders_list_pane.h"
#include "features/orders_management/view/widgets/overlays/assign_driver_drawer.h"
#include "support/loopback_http_server.h"
#include "core/routing/app_router.h"
#include "support/tenant/delivery_world.h"
#include "support/tenant/tickets_world.h"
#include "ui_kit/widgets/pickers/drop_down_custom.h"
#include "ui_kit/widgets/app_bar/notification_bell.h"
#include "features/orders_delivery/view/widgets/list/delivery_list_model.h"
#include "features/orders_delivery/view/widgets/wallet/wallet_transaction_list.h"
#include "features/point_of_sale/view/widgets/pos_keypad.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/display/kit_text.h"

using namespace std::chrono_literals;
using test_support::waitUntil;

namespace {

// One ledger check: every sale made reached the tenant once.
void expectLedger(const DevelopmentTenant& tenant, int sales) {
    const ScriptedSyncTenant::Ledger ledger = tenant.ledger();
    const int lost = std::max(0, sales - ledger.received);
    std::cout << sales << " sales, " << ledger.received << " received, " << ledger.duplicates << " duplicated, " << lost
              << " lost" << std::endl;
    EXPECT_EQ(ledger.received, sales);
    EXPECT_EQ(ledger.duplicates, 0);
    EXPECT_EQ(lost, 0);
}

// The text of the PDF at `path`, once it holds `awaited` (or after 10 s).
QString printedText(const QString& path, const QString& awaited) {
    QString text;
    waitUntil([&] {
        QFile file(path);
        text = file.open(QIODevice::ReadOnly) ? PdfProbe(file.readAll()).allText() : QString();
        return text.contains(awaited);
    }, 10s);
    return text;
}

// The order the tenant received under this reference number (its "order" and "order_lines").
QJsonObject pushedOrder(const DevelopmentTenant& tenant, const QString& reference) {
    for (const ScriptedSyncTenant::PushRecord& push : const_cast<DevelopmentTenant&>(tenant).sync().pushes())
        if (push.entry.value(QStringLiteral("order")).toObject().value(QStringLiteral("reference_number")).toString() == reference)
            return push.entry;
    return {};
}

// The program's outbox, every entry.
std::vector<db::OutboxOp> outbox() { return test_support::await(sl.get<AppDatabase>()->select<db::OutboxOp>()); }

// Waits until the outbox's failed entry (the push that just failed) is due again by the push
// engine's own rule and no drain runs, or until a drain of the engine's timer sent it again.
bool failedPushDueAgain(std::chrono::milliseconds timeout) {
    std::optional<qint64> failed;
    const bool recorded = waitUntil([&] {
        for (const db::OutboxOp& entry : outbox())
            if (entry.status == u"failed") failed = entry.id;
        return failed.has_value();
    }, timeout);
    if (!recorded) return false;
    const PushEngine& push = sl.get<SyncEngine>()->pushEngine();
    SyncDao& dao = *sl.get<SyncDao>();
    auto isFailed = [&failed](const db::OutboxOp& entry) { return entry.id == *failed; };
    return waitUntil([&] {
        if (push.isDraining()) return false;
        const std::vector<db::OutboxOp> due = test_support::await(dao.getPendingOps(100));
        if (std::any_of(due.begin(), due.end(), isFailed)) return true;
        const std::vector<db::OutboxOp> all = outbox();
        return std::none_of(all.begin(), all.end(), isFailed);
    }, timeout);
}

// The files under `root` (database and its WAL, preferences, logs) holding a secret in UTF-8, UTF-16
// or Base64, as "file: secret".
QStringList secretsWritten(const QString& root, const QStringList& secrets) {
    QStringList found;
    QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = file.readAll();
        for (const QString& secret : secrets) {
            const QByteArray utf8 = secret.toUtf8();
            const QByteArray utf16(reinterpret_cast<const char*>(secret.utf16()), secret.size() * 2);
            for (const QByteArray& form : {utf8, utf16, utf8.toBase64(), utf8.toBase64(QByteArray::OmitTrailingEquals)})
                if (!form.isEmpty() && bytes.contains(form)) {
                    found << QDir(root).relativeFilePath(path) + QStringLiteral(": ") + secret.left(6) + QStringLiteral("…");
                    break;
                }
        }
    }
    return found;
}

TEST(StoreDayTest, FromFirstStartToTheCashiersSignIn) {
    TempProfile profile;
    DevelopmentTenant tenant;
    StoreDay day(tenant);
    QObject::connect(&LoggerLogging::root(), &Logger::logs, [](const LogMessage& m) {
        if (qEnvironmentVariableIsSet("ACCEPTANCE_LOG")) std::cout << "LOG " << m.message.toStdString() << std::endl;
    });
    day.start();

    // First start: the splash, then the sign-in screen.
    ASSERT_TRUE(day.waitFor(QStringLiteral("LoginScreen"))) << day.describe().toStdString();
    day.screenshot(QStringLiteral("01_sign_in"));
    const DevelopmentTenant::Account admin = DevelopmentTenant::administrator();
    ASSERT_TRUE(day.type(QStringLiteral("identifierInputField"), admin.email)) << day.describe().toStdString();
    ASSERT_TRUE(day.type(QStringLiteral("passwordInput"), QStringLiteral("not-the-password")));
    ASSERT_TRUE(day.click(QStringLiteral("signIn")));
    EXPECT_TRUE(day.shows(QStringLiteral("These credentials do not match our records."))) << day.describe().toStdString();

    day.screenshot(QStringLiteral("02_wrong_password"));

    ASSERT_TRUE(day.type(QStringLiteral("passwordInput"), admin.password));
    ASSERT_TRUE(day.click(QStringLiteral("signIn")));
    ASSERT_TRUE(day.waitFor(QStringLiteral("ModeChoicePage"))) << day.describe().toStdString();
    day.screenshot(QStringLiteral("03_mode_choice"));

    // A store device: the set-up wizard.
    ASSERT_TRUE(day.click(QStringLiteral("locationChoice")));
    ASSERT_TRUE(day.click(QStringLiteral("continueButton")));
    ASSERT_TRUE(day.waitFor(QStringLiteral("setupPage"))) << day.describe().toStdString();
    ASSERT_TRUE(day.shows(QStringLiteral("Demo Store")));
    ASSERT_TRUE(day.next());
    ASSERT_TRUE(day.click(QStringLiteral("sharedCard")));
    ASSERT_TRUE(day.next());
    ASSERT_TRUE(day.waitFor(QStringLiteral("setupLocationCards"))) << day.describe().toStdString();
    auto* cards = dynamic_cast<SetupLocationCards*>(day.find(QStringLiteral("setupLocationCards")));
    ASSERT_NE(cards, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !cards->cardRect(QString::number(DevelopmentTenant::kLocationId)).isEmpty(); }));
    QTest::mouseClick(cards, Qt::LeftButton, {}, cards->cardRect(QString::number(DevelopmentTenant::kLocationId)).center());
    ASSERT_TRUE(day.next());
    day.screenshot(QStringLiteral("04_location"));

    // The name another till of the location holds is refused; a new one binds.
    ASSERT_TRUE(day.type(QStringLiteral("deviceNameInput"), QString::fromLatin1(DevelopmentTenant::kTakenDeviceName)))
        << day.describe().toStdString();
    EXPECT_TRUE(day.shows(QStringLiteral("A device with this name is already registered at this location.")))
        << day.describe().toStdString();
    day.screenshot(QStringLiteral("05_taken_name"));
    ASSERT_TRUE(day.type(QStringLiteral("deviceNameInput"), QStringLiteral("Counter 2")));
    ASSERT_TRUE(day.next());
    ASSERT_TRUE(day.shows(QStringLiteral("Counter 2 (new registration)"))) << day.describe().toStdString();
    ASSERT_TRUE(day.next());
    ASSERT_TRUE(day.click(QStringLiteral("successButton"))) << day.describe().toStdString();
    ASSERT_TRUE(day.waitFor(QStringLiteral("storeModeLandingScreen"))) << day.describe().toStdString();
    // The store's modules: Orders, and the point of sale greyed (it opens from the hub).
    EXPECT_TRUE(day.waitFor(QStringLiteral("landingModule_orders"))) << day.describe().toStdString();
    day.screenshot(QStringLiteral("06_landing"));

    // The point of sale of a new till: its empty catalog offers the first download.
    ASSERT_TRUE(day.click(QStringLiteral("landingHub_pos-landing")));
    ASSERT_TRUE(day.waitFor(QStringLiteral("posShellPage"))) << day.describe().toStdString();
    ASSERT_TRUE(day.waitFor(QStringLiteral("catalogReload"))) << day.describe().toStdString();
    day.screenshot(QStringLiteral("07_pos_empty"));
    ASSERT_TRUE(day.click(QStringLiteral("catalogReload")));
    ASSERT_TRUE(day.click(QStringLiteral("reloadStart")));
    QListView* grid = nullptr;
    ASSERT_TRUE(day.shows(QStringLiteral("All data loaded successfully"), 30s)) << day.describe().toStdString();
    ASSERT_TRUE(day.click(QStringLiteral("reloadBack")));
    ASSERT_TRUE(waitUntil([&] {
        grid = qobject_cast<QListView*>(day.find(QStringLiteral("catalogItems")));
        return grid && grid->model()->rowCount() > 0;
    })) << day.describe().toStdString();
    day.screenshot(QStringLiteral("08_catalog"));

    // The receipt printer, chosen from the cashier's menu: a PDF file, typed as the path.
    const QString receiptPath = QDir(profile.path()).filePath(QStringLiteral("receipt.pdf"));
    ASSERT_TRUE(day.click(QStringLiteral("posCashierPill"))) << day.describe().toStdString();
    ASSERT_TRUE(day.click(QStringLiteral("option1Action"))) << day.describe().toStdString();
    ASSERT_TRUE(day.waitFor(QStringLiteral("printerConfigModal"))) << day.describe().toStdString();
    ASSERT_TRUE(day.click(QStringLiteral("printerAddFileLink")));
    ASSERT_TRUE(day.type(QStringLiteral("printerFileField"), receiptPath));
    ASSERT_TRUE(day.click(QStringLiteral("printerFileAddButton")));
    EXPECT_TRUE(waitUntil([&] { return day.textOf(QStringLiteral("printerStatusChip")).endsWith(QStringLiteral("Connected")); }))
        << day.describe().toStdString();
    auto printers = sl.get<ThermalPrinterServiceContract>();
    ASSERT_TRUE(waitUntil([&] { return printers->config() && printers->config()->connectionType == QStringLiteral("file"); }));
    EXPECT_TRUE(printers->config()->enabled);
    day.screenshot(QStringLiteral("08b_printer"));
    ASSERT_TRUE(day.click(QStringLiteral("printerClose")));
    ASSERT_TRUE(waitUntil([&] { return !day.find(QStringLiteral("printerConfigModal")); }));

    // A sale of three lines: one twice, one with a discount of 10 %, paid in cash with change.
    ASSERT_TRUE(day.tapCard(0) && day.tapCard(0) && day.tapCard(1) && day.tapCard(2));
    ASSERT_TRUE(waitUntil([&] {
        auto* cart = qobject_cast<QListView*>(day.find(QStringLiteral("orderLines")));
        return cart && cart->model()->rowCount() == 3;
    })) << day.describe().toStdString();
    day.screenshot(QStringLiteral("09_cart"));
    ASSERT_TRUE(day.tapKey(QStringLiteral("posKeypad"), QStringLiteral("%")));
    EXPECT_TRUE(day.shows(QStringLiteral("0")));
    ASSERT_TRUE(day.tapKey(QStringLiteral("posKeypad"), QStringLiteral("1")));
    ASSERT_TRUE(day.tapKey(QStringLiteral("posKeypad"), QStringLiteral("0")));
    EXPECT_EQ(qobject_cast<QLabel*>(day.find(QStringLiteral("keypadInput")))->text(), QStringLiteral("10"));
    day.screenshot(QStringLiteral("10_discount"));
    ASSERT_TRUE(day.click(QStringLiteral("continueButton")));
    ASSERT_TRUE(day.click(QStringLiteral("paymentCashButton"))) << day.describe().toStdString();
    ASSERT_TRUE(day.tapKey(QStringLiteral("paymentKeypad"), QStringLiteral("+30")));
    day.screenshot(QStringLiteral("11_payment"));
    ASSERT_TRUE(day.click(QStringLiteral("paymentValidate")));
    ASSERT_TRUE(day.click(QStringLiteral("collectionConfirmCash"))) << day.describe().toStdString();
    ASSERT_TRUE(day.waitFor(QStringLiteral("paymentSuccessPane"))) << day.describe().toStdString();
    day.screenshot(QStringLiteral("12_success"));
    const QString reference = day.textOf(QStringLiteral("successReference"));
    EXPECT_TRUE(reference.contains(QStringLiteral("-RIY01D2-000001"))) << reference.toStdString();

    // The sale reaches the tenant once.
    ASSERT_TRUE(waitUntil([&] { return tenant.ledger().received == 1; }, 10s));
    expectLedger(tenant, 1);

    // Its receipt was printed at once into the file: the order number, each line, the total.
    const QString receipt = printedText(receiptPath, reference);
    EXPECT_TRUE(receipt.contains(reference)) << receipt.toStdString();
    const QJsonObject sold = pushedOrder(tenant, reference);
    const QJsonArray lines = sold.value(QStringLiteral("order_lines")).toArray();
    EXPECT_EQ(lines.size(), 3);
    for (const QJsonValue& line : lines) {
        // The line's name as stored: both languages as JSON text; an English receipt prints the English.
        const QString stored = line.toObject().value(QStringLiteral("name")).toString();
        const QString name = QJsonDocument::fromJson(stored.toUtf8()).object().value(QStringLiteral("en")).toString();
        EXPECT_FALSE(name.isEmpty());
        EXPECT_TRUE(receipt.contains(name)) << name.toStdString() << "\n" << receipt.toStdString();
    }
    const double total = sold.value(QStringLiteral("order")).toObject().value(QStringLiteral("total_price")).toDouble();
    EXPECT_GT(total, 0);
    EXPECT_TRUE(receipt.contains(QLocale(QLocale::English).toString(total, 'f', 2)))
        << total << "\n" << receipt.toStdString();

    // The tenant stopped: five sales wait on the till; back, each of the six is received once.
    tenant.setStopped(true);
    QStringList references{reference};
    for (int sale = 0; sale < 5; ++sale) {
        const QString next = day.sellOne(3 + sale);
        ASSERT_FALSE(next.isEmpty()) << day.describe().toStdString();
        references << next;
    }
    EXPECT_EQ(tenant.ledger().received, 1);
    EXPECT_TRUE(printedText(receiptPath, references.back()).contains(references.back())) << "the receipt of the last offline sale";
    day.screenshot(QStringLiteral("13_offline_sales"));
    tenant.setStopped(false);
    ASSERT_TRUE(waitUntil([&] { return tenant.ledger().received == 6; }, 25s)) << tenant.ledger().received;
    expectLedger(tenant, 6);
    QStringList received;
    for (const auto& [uuid, ref] : tenant.ledger().referenceByUuid) received << ref;
    received.sort();
    references.sort();
    EXPECT_EQ(received, references);

    // Push faults: a 500, a time-out, a dropped answer, one processed and then timed out. After
    // each, one more sale once the failed push is due again (its back-off of 2 s has passed): every
    // sale reaches the tenant once.
    // The client gives up sooner than the tenant's late answers come.
    HttpClient& client = sl.get<HttpClientManager>()->client();
    client.setTransferTimeout(1500ms);
    int sales = 6;
    using Fault = DevelopmentTenant::Fault;
    for (const Fault fault : {Fault::status, Fault::timeout, Fault::drop, Fault::processedThenTimedOut}) {
        tenant.failNext(QStringLiteral("/syncOrders"), 1, fault);
        ASSERT_FALSE(day.sellOne(sales % 8).isEmpty()) << day.describe().toStdString();
        ++sales;
        ASSERT_TRUE(failedPushDueAgain(10s)) << outbox().size() << " in the outbox";
        ASSERT_FALSE(day.sellOne(sales % 8).isEmpty()) << day.describe().toStdString();
        ++sales;
        ASSERT_TRUE(waitUntil([&] { return tenant.ledger().received == sales; }, 20s)) << tenant.ledger().received;
        expectLedger(tenant, sales);
    }
    client.setTransferTimeout(HttpClient::kTransferTimeout);

    // The shift ends from the cashier's menu: the sheet with every order sent, a wrong PIN refused
    // with the server's message, the cashier's own PIN closes the session and the till lands.
    ASSERT_TRUE(day.click(QStringLiteral("successNewOrder")));
    ASSERT_TRUE(day.click(QStringLiteral("posCashierPill"))) << day.describe().toStdString();
    ASSERT_TRUE(day.click(QStringLiteral("option3Action"))) << day.describe().toStdString();
    ASSERT_TRUE(day.waitFor(QStringLiteral("closeSessionSheet"))) << day.describe().toStdString();
    ASSERT_TRUE(day.shows(QStringLiteral("All orders synced"))) << day.describe().toStdString();
    EXPECT_FALSE(day.find(QStringLiteral("closeSessionFailedOrders")));
    day.screenshot(QStringLiteral("14_close_session"));
    const qint64 shift = tenant.currentSession().value("id").toInteger();
    ASSERT_TRUE(day.click(QStringLiteral("closeSessionClose")));
    ASSERT_TRUE(day.waitFor(QStringLiteral("closeSessionPinPage"))) << day.describe().toStdString();
    const DevelopmentTenant::Account till = DevelopmentTenant::cashier();
    ASSERT_TRUE(day.type(QStringLiteral("closeSessionEmployeeId"), till.employeeId));
    ASSERT_TRUE(day.type(QStringLiteral("closeSessionPin"), QStringLiteral("9999")));
    ASSERT_TRUE(day.click(QStringLiteral("closeSessionPinSubmit")));
    ASSERT_TRUE(day.shows(QStringLiteral("The employee ID or PIN is incorrect."))) << day.describe().toStdString();
    EXPECT_EQ(tenant.currentSession().value("id").toInteger(), shift);
    ASSERT_TRUE(day.type(QStringLiteral("closeSessionPin"), till.pin));
    ASSERT_TRUE(day.click(QStringLiteral("closeSessionPinSubmit")));
    ASSERT_TRUE(waitUntil([&] { return tenant.currentSession().value("id").toInteger() != shift; }, 10s))
        << day.describe().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !day.find(QStringLiteral("closeSessionSheet")); }, 10s));
    ASSERT_TRUE(waitUntil([&] { return !day.find(QStringLiteral("posCashierPill")); }, 10s))
        << "the till leaves the point of sale: " << day.describe().toStdString();
    // The route's fade ends.
    ASSERT_TRUE(waitUntil([&] {
        AppRouter* router = AppRouter::maybeOf(day.find(QStringLiteral("appRouter")));
        return router && router->currentPage() && !router->currentPage()->graphicsEffect();
    }));
    day.screenshot(QStringLiteral("15_session_closed"));

    // Nothing the run wrote holds a password or token in clear.
    QStringList secrets{admin.password, QStringLiteral("not-the-password")};
    for (const QString& token : tenant.issuedTokens()) secrets << token;
    EXPECT_EQ(secretsWritten(profile.path(), secrets), QStringList{});
}

// The JSON a tenant control answers.
QJsonObject controlled(DevelopmentTenant& tenant, const char* module, const char* what, const QJsonObject& body = {}) {
    const std::optional<LoopbackHttpServer::Response> answer =
        tenant.module(QString::fromLatin1(module))->control(QString::fromLatin1(what), body);
    return answer ? QJsonDocument::fromJson(answer->body).object() : QJsonObject();
}

// A figure of a module's records.
int figure(const DevelopmentTenant& tenant, const char* module, const char* key) {
    return tenant.module(QString::fromLatin1(module))->records().value(QString::fromLatin1(key)).toInt();
}

// The picture of a step, saved with what the gallery checks find in it printed under its name.
int pictureProblems = 0;
// The texts that come as the tenant sends them: people, roles, products, the day's task.
const QStringList kDataTexts{"Sara Admin", "Noura Employee", "Khalid Driver", "Lama Al-Zahrani", "employee", "driver",
                             "Item 00001", "Count the dairy shelf", "cod", "The card reader is offline", "Since the morning",
                             "Technical Support", "POS device", "A technician is on the way."};
void picture(StoreDay& day, const char* name, const QString& root = {}) {
    const QStringList problems = day.picture(QString::fromLatin1(name), kDataTexts, root);
    pictureProblems += int(problems.size());
    for (const QString& problem : problems) std::cout << "picture " << name << ": " << problem.toStdString() << std::endl;
}
// A step's picture in English light, then in Arabic dark, and back to English light.
#define PICTURES(day, name, ...)                   \
    do {                                           \
        picture(day, name, ##__VA_ARGS__);         \
        ASSERT_TRUE((day).setLook(true, true));    \
        picture(day, name, ##__VA_ARGS__);         \
        ASSERT_TRUE((day).setLook(false, false));  \
    } while (false)

DevelopmentTenant::Options dayTenant() {
    DevelopmentTenant::Options options;
    options.items = 300;
    options.categories = 8;
    options.customers = 20;
    return options;
}

// The card of the order in the orders list, clicked; false when the list does not show it.
bool openOrder(StoreDay& day, int id) {
    auto* pane = dynamic_cast<OrdersListPane*>(day.find(QStringLiteral("ordersListPane")));
    if (!pane) return false;
    int row = -1;
    if (!waitUntil([&] { return (row = pane->list()->rowOf(OrderKey{id, OrderType::order})) >= 0; })) return false;
    OrdersList* list = pane->list();
    list->scrollTo(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    QCoreApplication::processEvents();  // the click's own posted work; callers wait for what it shows
    return true;
}

// Clicks the row of the list view whose text is `text` (the last such row, or the first);
// false when it does not show.
bool clickRow(StoreDay& day, const QString& listName, const QString& text, bool first = false) {
    QListView* list = nullptr;
    int row = -1;
    if (!waitUntil([&] {
            list = qobject_cast<QListView*>(day.find(listName));
            if (!list) return false;
            for (int r = 0; r < list->model()->rowCount(); ++r)
                if (list->model()->index(r, 0).data().toString() == text && (row < 0 || !first)) row = r;
            return row >= 0;
        }))
        return false;
    list->scrollTo(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    QCoreApplication::processEvents();  // the click's own posted work; callers wait for what it shows
    return true;
}

// The item whose stock the day adds to.
constexpr qint64 kStockedItem = 1;

// The stock a till's catalog pane shows for the item; none when it does not show it.
std::optional<qint64> stockOn(const CatalogPane& pane, qint64 itemId) {
    if (!pane.itemModel()) return std::nullopt;
    for (int row = 0; row < pane.itemModel()->rowCount(); ++row)
        if (pane.itemModel()->item(row).id == itemId) return pane.itemModel()->item(row).stock;
    return std::nullopt;
}

// The stock the shown till's catalog shows for the item.
std::optional<qint64> posStock(StoreDay& day, qint64 itemId) {
    auto* pane = dynamic_cast<CatalogPane*>(day.find(QStringLiteral("catalogPane")));
    return pane ? stockOn(*pane, itemId) : std::nullopt;
}

// The change-feed pages the tenant has answered.
int feedPulls(DevelopmentTenant& tenant) {
    const std::vector<QString> queries = tenant.sync().readQueries();
    return int(std::count_if(queries.begin(), queries.end(),
                             [](const QString& q) { return q == u"/sync" || q.startsWith(QStringLiteral("/sync?")); }));
}

// The driver's card of the order, clicked; false when the list does not show it.
bool openDelivery(StoreDay& day, int id) {
    QListView* list = nullptr;
    int row = -1;
    if (!waitUntil([&] {
            list = qobject_cast<QListView*>(day.find(QStringLiteral("deliveryList")));
            auto* model = list ? dynamic_cast<delivery::DeliveryListModel*>(list->model()) : nullptr;
            return model && (row = model->rowOf(delivery::DeliverySelection{delivery::OrderKind::order, id})) >= 0;
        }))
        return false;
    list->scrollTo(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    QCoreApplication::processEvents();  // the click's own posted work; callers wait for what it shows
    return true;
}

// Types into the first text editor inside the widget named `name` (a line or a text box).
bool typeInto(StoreDay& day, const QString& name, const QString& text) {
    if (day.type(name, text)) return true;
    QWidget* field = day.find(name);
    if (!field) return false;
    for (QWidget* editor : field->findChildren<QWidget*>())
        if (editor->isVisible() && (qobject_cast<QPlainTextEdit*>(editor) || qobject_cast<QTextEdit*>(editor))) {
            editor->setFocus();
            QTest::keyClicks(editor, text);
            return true;
        }
    return false;
}

// Opens the drop-down named `name` and clicks its choice at `row`; false when it offers none.
bool choose(StoreDay& day, const QString& name, int row) {
    auto* dropDown = dynamic_cast<DropDownCustom*>(day.find(name));
    if (!dropDown) return false;
    dropDown->open();
    QListWidget* list = nullptr;
    if (!waitUntil([&] { return (list = dropDown->menuList()) && list->isVisible() && list->count() > row; })) return false;
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QCoreApplication::processEvents();  // the click's own posted work; callers wait for what it shows
    return dropDown->selected().isValid();
}

// The rows of the list view named `name`, one a line.
QString rowsOf(StoreDay& day, const QString& name) {
    auto* list = qobject_cast<QAbstractItemView*>(day.find(name));
    QStringList rows;
    if (list && list->model())
        for (int r = 0; r < list->model()->rowCount(); ++r) rows << list->model()->index(r, 0).data().toString();
    return rows.join(u'\n');
}

// The text of the first row of the list view named `name`.
QString firstRow(StoreDay& day, const QString& name) {
    auto* list = qobject_cast<QAbstractItemView*>(day.find(name));
    return list && list->model() && list->model()->rowCount() > 0 ? list->model()->index(0, 0).data().toString() : QString();
}

// Whether a row of the list view named `name` shows `text`.
bool listShows(StoreDay& day, const QString& name, const QString& text) {
    auto* list = qobject_cast<QAbstractItemView*>(day.find(name));
    if (!list || !list->model()) return false;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        if (list->model()->index(r, 0).data().toString().contains(text)) return true;
    return false;
}

// A store device whose tokens the secure storage lost keeps its binding: after a restart the
// sign-in screen names it and says why; an administrator's sign-in activates it again under the
// same name and id, and the tenant holds no new device.
TEST(StoreDayTest, AStoreDeviceThatLostItsTokensIsActivatedAgainUnderItsName) {
    TempProfile profile;
    DevelopmentTenant tenant;
    const DevelopmentTenant::Account admin = DevelopmentTenant::administrator();
    const QString name = QStringLiteral("Counter 5");
    std::optional<QString> deviceId;
    {
        StoreDay day(tenant);
        day.start();
        ASSERT_TRUE(day.fillSignIn(admin)) << day.describe().toStdString();
        ASSERT_TRUE(day.click(QStringLiteral("signIn")));
        ASSERT_TRUE(day.waitFor(QStringLiteral("ModeChoicePage"))) << day.describe().toStdString();
        ASSERT_TRUE(day.bindStoreDevice(name)) << day.describe().toStdString();
        deviceId = sl.get<AppSessionBloc>()->currentSnapshot()->deviceId;
        ASSERT_TRUE(deviceId.has_value());
        const std::shared_ptr<SecureStorage> storage = sl.get<SecureStorage>();
        for (const QString& key : {AppSessionPrefs::tokenKey, AppSessionPrefs::locationTokenKey})
            ASSERT_TRUE(test_support::await(storage->remove(key)));
    }
    const std::vector<QString> devices = tenant.boundDeviceNames();

    StoreDay day(tenant);
    day.start();
    ASSERT_TRUE(day.waitFor(QStringLiteral("deviceActivationNotice"))) << day.describe().toStdString();
    const QString notice = day.textOf(QStringLiteral("deviceActivationNotice"));
    EXPECT_TRUE(notice.contains(name) && notice.contains(QStringLiteral("must be activated again"))) << notice.toStdString();
    // The notice in English light and Arabic dark, the device's name as sent.
    for (const bool arabic : {false, true}) {
        ASSERT_TRUE(day.setLook(arabic, arabic));
        ASSERT_TRUE(day.waitFor(QStringLiteral("deviceActivationNotice"))) << day.describe().toStdString();
        const QStringList problems =
            day.picture(QStringLiteral("activation_notice"), {name}, QStringLiteral("deviceActivationNotice"));
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
        EXPECT_TRUE(day.textOf(QStringLiteral("deviceActivationNotice")).contains(name));
    }
    ASSERT_TRUE(day.setLook(false, false));
    ASSERT_TRUE(day.fillSignIn(admin)) << day.describe().toStdString();
    ASSERT_TRUE(day.click(QStringLiteral("signIn")));
    ASSERT_TRUE(day.waitFor(QStringLiteral("storeModeLandingScreen"))) << day.describe().toStdString();
    const AppSessionSnapshotPtr snapshot = sl.get<AppSessionBloc>()->currentSnapshot();
    EXPECT_EQ(snapshot->deviceMode, DeviceMode::store);
    EXPECT_FALSE(snapshot->needsActivation());
    EXPECT_EQ(snapshot->deviceName, name);
    EXPECT_EQ(snapshot->deviceId, deviceId);
    EXPECT_EQ(tenant.boundDeviceNames(), devices);
    EXPECT_TRUE(day.waitFor(QStringLiteral("landingModule_orders"))) << day.describe().toStdString();
}

// A store whose tenant no longer knows the device or its tokens signs in again, told why, and is
// not left on the mode choice's loader: whether the tenant forgot it while it was closed (the
// realtime server refuses its device channels at start) or refuses its location token on the landing.
TEST(StoreDayTest, AStoreDeviceTheTenantForgotGoesBackToTheSignIn) {
    const DevelopmentTenant::Account admin = DevelopmentTenant::administrator();
    const QString refused = QStringLiteral("The server no longer accepts this device's access.");
    for (const bool restarted : {true, false}) {
        SCOPED_TRACE(restarted ? "tenant restarted while the program was closed" : "tokens revoked on the landing");
        TempProfile profile;
        auto tenant = std::make_unique<DevelopmentTenant>();
        auto day = std::make_unique<StoreDay>(*tenant);
        day->start();
        ASSERT_TRUE(day->fillSignIn(admin)) << day->describe().toStdString();
        ASSERT_TRUE(day->click(QStringLiteral("signIn")));
        ASSERT_TRUE(day->waitFor(QStringLiteral("ModeChoicePage"))) << day->describe().toStdString();
        ASSERT_TRUE(day->bindStoreDevice(QStringLiteral("Counter 2"))) << day->describe().toStdString();
        if (restarted) {
            // A new tenant on the same profile: it knows neither the device nor any token the first gave.
            day.reset();
            tenant = std::make_unique<DevelopmentTenant>();
            day = std::make_unique<StoreDay>(*tenant);
            day->start();
        } else {
            tenant->revoke(DevelopmentTenant::Revoke::all);
            ASSERT_TRUE(day->click(QStringLiteral("landingModule_orders"))) << day->describe().toStdString();
        }
        ASSERT_TRUE(day->waitFor(QStringLiteral("LoginScreen"), 20s)) << day->describe().toStdString();
        EXPECT_TRUE(day->shows(refused)) << day->describe().toStdString();
        EXPECT_TRUE(waitUntil([] { return !sl.get<AppSessionBloc>()->currentSnapshot(); }));
        EXPECT_FALSE(sl.get<AppSessionPrefs>()->hasStoredSignIn());
        // Signed in again, the device is offered to be set up anew.
        ASSERT_TRUE(day->fillSignIn(admin)) << day->describe().toStdString();
        ASSERT_TRUE(day->click(QStringLiteral("signIn")));
        EXPECT_TRUE(day->waitFor(QStringLiteral("locationChoice"))) << day->describe().toStdString();
    }
}

TEST(StoreDayTest, TheStoresWholeDay) {
    DevelopmentTenant tenant(dayTenant());
    const DevelopmentTenant::Account admin = DevelopmentTenant::administrator();
    QString orderReference;
    int orderId = 0;
    QObject::connect(&LoggerLogging::root(), &Logger::logs, [](const LogMessage& m) {
        if (qEnvironmentVariableIsSet("ACCEPTANCE_LOG")) std::cout << "LOG " << m.message.toStdString() << std::endl;
    });
    {
        TempProfile profile;
        StoreDay day(tenant);
        day.start();
        ASSERT_TRUE(day.fillSignIn(admin)) << day.describe().toStdString();
        ASSERT_TRUE(day.click(QStringLiteral("signIn")));
        ASSERT_TRUE(day.waitFor(QStringLiteral("ModeChoicePage"))) << day.describe().toStdString();
        ASSERT_TRUE(day.bindStoreDevice(QStringLiteral("Counter 3"))) << day.describe().toStdString();
        ASSERT_TRUE(day.waitFor(QStringLiteral("landingModule_orders"))) << day.describe().toStdString();

        // Orders: a new online order for home delivery arrives and is taken through to the driver.
        // It is placed while the orders page shows and comes to its list live.
        ASSERT_TRUE(day.click(QStringLiteral("landingModule_orders")));
        ASSERT_TRUE(day.waitFor(QStringLiteral("ordersListPane"))) << day.describe().toStdString();
        auto* ordersList = dynamic_cast<OrdersListPane*>(day.find(QStringLiteral("ordersListPane")));
        ASSERT_TRUE(waitUntil([&] { return ordersList->shown() == OrdersListPane::Shown::list; })) << day.describe().toStdString();
        const QJsonObject placed = controlled(tenant, "orders", "new_order", {{"delivery", true}});
        orderId = placed.value("order_id").toInt();
        orderReference = placed.value("reference_number").toString();
        ASSERT_GT(orderId, 0);
        ASSERT_TRUE(openOrder(day, orderId)) << day.describe().toStdString();
        ASSERT_TRUE(day.click(QStringLiteral("orderAction_check_availability"))) << day.describe().toStdString();
        PICTURES(day, "day_01_order_check");
        ASSERT_TRUE(day.click(QStringLiteral("orderAction_check_availability"))) << day.describe().toStdString();
        ASSERT_TRUE(waitUntil([&] { return figure(tenant, "orders", "advanced") == 1; })) << day.describe().toStdString();
        picture(day, "day_02_order_confirmed");
        ASSERT_TRUE(day.click(QStringLiteral("orderAction_ready_for_pickup"))) << day.describe().toStdString();
        ASSERT_TRUE(waitUntil([&] { return figure(tenant, "orders", "advanced") == 2; })) << day.describe().toStdString();
        ASSERT_TRUE(day.click(QStringLiteral("orderAction_assign_driver"))) << day.describe().toStdString();
        ASSERT_TRUE(day.waitFor(QStringLiteral("driverGrid"))) << day.describe().toStdString();
        auto* drawer = dynamic_cast<AssignDriverDrawer*>(day.find(QStringLiteral("assignDriverDrawer")));
        ASSERT_NE(drawer, nullptr) << day.describe().toStdString();
        ASSERT_TRUE(waitUntil([&] { return drawer->stage() == AssignDriverDrawer::Stage::grid; })) << day.describe().toStdString();
        int driverRow = -1;
        for (int row = 0; row < drawer->grid()->model()->rowCount(); ++row)
            if (drawer->grid()->model()->index(row, 0).data().toString() == DevelopmentTenant::driver().name) driverRow = row;
        ASSERT_GE(driverRow, 0);
        drawer->selectRow(driverRow);
        PICTURES(day, "day_03_assign_driver", QStringLiteral("assignDriverFlow"));
        ASSERT_TRUE(day.click(QStringLiteral("driverAssign")));
        ASSERT_TRUE(waitUntil([&] { return figure(tenant, "orders", "advanced") == 3; })) << day.describe().toStdString();
        picture(day, "day_04_order_assigned");

        // Inventory: stock added at the location reaches the open till live, by the broadcast: the
        // till's catalog pane stays the same widget beneath the inventory page and no pull is made.
        ASSERT_TRUE(day.click(QStringLiteral("appBarBack"))) << day.describe().toStdString();
        ASSERT_TRUE(day.waitFor(QStringLiteral("storeModeLandingScreen"))) << day.describe().toStdString();
        ASSERT_TRUE(day.openPosWithCatalog()) << day.describe().toStdString();
        const QPointer<CatalogPane> till = dynamic_cast<CatalogPane*>(day.find(QStringLiteral("catalogPane")));
        ASSERT_TRUE(till);
        const std::optional<qint64> before = stockOn(*till, kStockedItem);
        ASSERT_TRUE(before.has_value()) << day.describe().toStdString();
        // The till has no way to the landing but the end of its session: the inventory page is
        // opened over it directly.
        AppRouter* router = AppRouter::maybeOf(day.find(QStringLiteral("appRouter")));
        ASSERT_NE(router, nullptr);
        QCoro::Task<std::any> inventoryShown = router->push(AppRoute::inventory);
        ASSERT_TRUE(day.waitFor(QStringLiteral("inventoryScreen"))) << day.describe().toStdString();
        ASSERT_TRUE(day.click(QStringLiteral("inventoryAddItem"))) << day.describe().toStdString();
        ASSERT_TRUE(day.type(QStringLiteral("addProductSearchBar"), QStringLiteral("Item 00001"))) << day.describe().toStdString();
        QTest::keyClick(day.find(QStringLiteral("addProductSearchBar"))->findChild<QLineEdit*>(), Qt::Key_Return);
        ASSERT_TRUE(clickRow(day, QStringLiteral("addProductResults"), QStringLiteral("Item 00001"))) << day.describe().toStdString();
        ASSERT_TRUE(day.type(QStringLiteral("addProductQuantity"), QStringLiteral("5"))) << day.describe().toStdString();
        PICTURES(day, "day_10_add_stock");
        const int pullsBefore = feedPulls(tenant);
        const int broadcastsBefore = tenant.broadcastsSent();
        ASSERT_TRUE(day.click(QStringLiteral("addProductSubmit"))) << day.describe().toStdString();
        ASSERT_TRUE(waitUntil([&] { return figure(tenant, "inventory", "added") == 1; })) << day.describe().toStdString();
        ASSERT_TRUE(waitUntil([&] { return till && stockOn(*till, kStockedItem) == *before + 5; }))
            << (till ? stockOn(*till, kStockedItem).value_or(-1) : -2) << " " << day.describe().toStdString();
        EXPECT_GT(tenant.broadcastsSent(), broadcastsBefore);
        EXPECT_EQ(feedPulls(tenant), pullsBefore) << "the till's new quantity came by a pull";
        ASSERT_TRUE(day.click(QStringLiteral("modalShellClose")));
        ASSERT_TRUE(waitUntil([&] { return !day.find(QStringLiteral("inventoryAddProductPage")); })) << day.describe().toStdString();
        ASSERT_TRUE(router->maybePop());
        ASSERT_TRUE(waitUntil([&] { return inventoryShown.isReady(); }));
        ASSERT_TRUE(waitUntil([&] { return day.find(QStringLiteral("catalogPane")) == till.data(); })) << day.describe().toStdString();
        EXPECT_EQ(posStock(day, kStockedItem), *before + 5);
        // A change made on the server while the till shows: its card follows at once.
        ASSERT_EQ(controlled(tenant, "inventory", "stock", {{"item_id", kStockedItem}, {"quantity", *before + 2}})
                      .value("status").toString(), QStringLiteral("success"));
        ASSERT_TRUE(waitUntil([&] { return posStock(day, kStockedItem) == *before + 2; }))
            << posStock(day, kStockedItem).value_or(-1) << " " << day.describe().toStdString();
        EXPECT_EQ(feedPulls(tenant), pullsBefore) << "the till's new quantity came by a pull";
        picture(day, "day_11_pos_stock");

    }

    // The driver's device: a personal one; the order is picked up and completed with the
    // customer's code and cash, and the wallet's cash is handed over.
    const QString code = tenant.module(QStringLiteral("orders"))->records().value("codes").toObject().value(orderReference).toString();
    ASSERT_FALSE(code.isEmpty());
    {
        TempProfile profile;
        StoreDay day(tenant);
        day.start();
        ASSERT_TRUE(day.fillSignIn(DevelopmentTenant::driver())) << day.describe().toStdString();
        ASSERT_TRUE(day.click(QStringLiteral("signIn")));
        // One who may not bind a device lands on his own device at once.
        ASSERT_TRUE(day.waitFor(QStringLiteral("landingModule_delivery"))) << day.describe().toStdString();
        ASSERT_TRUE(day.click(QStringLiteral("landingModule_delivery")));
        ASSERT_TRUE(day.waitFor(QStringLiteral("ordersDeliveryPage"))) << day.describe().toStdString();
        ASSERT_TRUE(openDelivery(day, orderId)) << day.describe().toStdString();
        PICTURES(day, "day_05_driver_order");

        // Picked up by its code, typed at the scan; the customer told; completed with the code and cash.
        ASSERT_TRUE(day.click(QStringLiteral("deliveryScanButton"))) << day.describe().toStdString();
        ASSERT_TRUE(day.click(QStringLiteral("scanManualEntry"))) << day.describe().toStdString();
        ASSERT_TRUE(day.type(QStringLiteral("manualCodeInput"), orderReference)) << day.describe().toStdString();
        picture(day, "day_06_driver_scan");
        ASSERT_TRUE(day.click(QStringLiteral("manualCodeSend")));
        ASSERT_TRUE(waitUntil([&] { return figure(tenant, "delivery", "picked_up") == 1; })) << day.describe().toStdString();
        if (day.find(QStringLiteral("scanClose"))) {
            ASSERT_TRUE(day.click(QStringLiteral("scanClose")));
        }
        ASSERT_TRUE(openDelivery(day, orderId)) << day.describe().toStdString();
        ASSERT_TRUE(day.click(QStringLiteral("paneAlertAction"))) << day.describe().toStdString();
        ASSERT_TRUE(waitUntil([&] { return !day.find(QStringLiteral("paneAlertAction")); })) << day.describe().toStdString();
        ASSERT_TRUE(day.shows(QStringLiteral("on the way"))) << day.describe().toStdString();
        // The pane is rebuilt for the new status: the press goes to the button it shows then.
        ASSERT_TRUE(waitUntil([&] {
            if (!day.find(QStringLiteral("completeOtpStep"))) day.tap(QStringLiteral("paneComplete"));
            return day.waitFor(QStringLiteral("completeOtpStep"), std::chrono::milliseconds(1000));
        })) << day.describe().toStdString();
        ASSERT_TRUE(day.type(QStringLiteral("completeOtpStep"), code)) << day.describe().toStdString();
        ASSERT_TRUE(day.click(QStringLiteral("otpSend"))) << day.describe().toStdString();
        ASSERT_TRUE(day.waitFor(QStringLiteral("completePaymentView"))) << day.describe().toStdString();
        ASSERT_TRUE(day.click(QStringLiteral("paymentMethod_0")));
        PICTURES(day, "day_07_driver_payment", QStringLiteral("completeFlow"));
        ASSERT_TRUE(day.click(QStringLiteral("completeSend")));
        ASSERT_TRUE(waitUntil([&] { return figure(tenant, "delivery", "completed") == 1; })) << day.describe().toStdString();
        const double cash = tenant.module(QStringLiteral("delivery"))->records().value("cash_collected").toDouble();
        EXPECT_GT(cash, 0);

        // The wallet shows the cash; it is handed over with the store's collection code.
        ASSERT_TRUE(waitUntil([&] { return !day.find(QStringLiteral("completeFlow")); })) << day.describe().toStdString();
        ASSERT_TRUE(day.click(QStringLiteral("deliveryWalletButton"))) << day.describe().toStdString();
        ASSERT_TRUE(day.waitFor(QStringLiteral("walletPage"))) << day.describe().toStdString();
        // The order's payment heads the wallet's history.
        const QString cashText = QLocale(QLocale::English).toString(cash, 'f', 2);
        ASSERT_TRUE(waitUntil([&] {
            auto* history = dynamic_cast<delivery::WalletTransactionList*>(day.find(QStringLiteral("walletTransactions")));
            auto* rows = history ? dynamic_cast<delivery::WalletTransactionModel*>(history->model()) : nullptr;
            return rows && rows->transactionCount() > 0 && rows->rowText(0).title.contains(orderReference) &&
                   rows->rowText(0).amount.contains(cashText);
        })) << cashText.toStdString() << " " << day.describe().toStdString();
        PICTURES(day, "day_08_wallet");
        ASSERT_TRUE(day.click(QStringLiteral("walletTransfer"))) << day.describe().toStdString();
        ASSERT_TRUE(day.click(QStringLiteral("transferManualEntry"))) << day.describe().toStdString();
        const QString collect = static_cast<DeliveryWorld*>(tenant.module(QStringLiteral("delivery")))->collectToken();
        ASSERT_TRUE(day.type(QStringLiteral("manualCollectInput"), collect)) << day.describe().toStdString();
        ASSERT_TRUE(day.click(QStringLiteral("manualCollectTransfer")));
        ASSERT_TRUE(waitUntil([&] { return figure(tenant, "delivery", "transfers") == 1; })) << day.describe().toStdString();
        // All the wallet's cash goes, the order's among it.
        EXPECT_GE(tenant.module(QStringLiteral("delivery"))->records().value("transferred").toDouble(), cash);
        picture(day, "day_09_wallet_handed_over");
    }

    // The employee's own phone, activated at the store by the administrator and handed over: a
    // task given live, commented, moved on and approved; the attendance QR; a support ticket;
    // the notifications answered.
    {
        TempProfile profile;
        StoreDay day(tenant);
        day.start();
        ASSERT_TRUE(day.fillSignIn(admin)) << day.describe().toStdString();
        ASSERT_TRUE(day.click(QStringLiteral("signIn")));
        ASSERT_TRUE(day.waitFor(QStringLiteral("ModeChoicePage"))) << day.describe().toStdString();
        ASSERT_TRUE(day.bindPersonalDevice(QStringLiteral("Noura's phone"))) << day.describe().toStdString();
        // Signed out from the settings menu with one press: the sign-in screen follows once the
        // sign-out (the request, the keyring and the preferences) has ended.
        ASSERT_TRUE(day.tap(QStringLiteral("appBarSettings"))) << day.describe().toStdString();
        ASSERT_TRUE(day.waitFor(QStringLiteral("logOutButton"))) << day.describe().toStdString();
        ASSERT_TRUE(day.tap(QStringLiteral("logOutButton")));
        ASSERT_TRUE(day.waitFor(QStringLiteral("LoginScreen"), std::chrono::milliseconds(30000))) << day.describe().toStdString();
        const DevelopmentTenant::Account employee = DevelopmentTenant::employee();
        ASSERT_TRUE(day.fillSignIn(employee)) << day.describe().toStdString();
        ASSERT_TRUE(day.click(QStringLiteral("signIn")));
        ASSERT_TRUE(day.waitFor(QStringLiteral("landingModule_tasks"))) << day.describe().toStdString();
        PICTURES(day, "day_12_employee_landing");
        ASSERT_TRUE(day.click(QStringLiteral("landingModule_tasks")));
        ASSERT_TRUE(day.waitFor(QStringLiteral("tasksList"))) << day.describe().toStdString();
        const QString taskName = QStringLiteral("Count the dairy shelf");
        ASSERT_EQ(controlled(tenant, "tasks", "new_task", {{"name", taskName}, {"is_approval", true}}).value("status").toString(), QStringLiteral("success"));
        // The new task comes live; its card opens it.
        ASSERT_TRUE(waitUntil([&] {
            return clickRow(day, QStringLiteral("tasksList"), taskName) && day.textOf(QStringLiteral("taskName")) == taskName;
        })) << day.describe().toStdString();
        QWidget* editor = day.find(QStringLiteral("commentEditor"));
        ASSERT_NE(editor, nullptr) << day.describe().toStdString();
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("42 units on the shelf"));
        ASSERT_TRUE(day.click(QStringLiteral("commentSend")));
        ASSERT_TRUE(waitUntil([&] { return figure(tenant, "tasks", "commented") == 1; })) << day.describe().toStdString();
        PICTURES(day, "day_13_task");
        ASSERT_TRUE(day.waitFor(QStringLiteral("statusSelector"))) << day.describe().toStdString();
        auto* status = qobject_cast<QComboBox*>(day.find(QStringLiteral("statusSelector")));
        ASSERT_NE(status, nullptr) << day.describe().toStdString();
        const int inProgress = status->findText(QStringLiteral("In Progress"));
        ASSERT_GE(inProgress, 0);
        status->setCurrentIndex(inProgress);
        Q_EMIT status->activated(inProgress);
        ASSERT_TRUE(waitUntil([&] { return figure(tenant, "tasks", "moved") == 1; })) << day.describe().toStdString();
        ASSERT_TRUE(day.click(QStringLiteral("approvalBlock"))) << day.describe().toStdString();
        ASSERT_TRUE(day.click(QStringLiteral("approvalApprove"))) << day.describe().toStdString();
        ASSERT_TRUE(waitUntil([&] { return figure(tenant, "tasks", "approved") == 1; })) << day.describe().toStdString();
        ASSERT_TRUE(waitUntil([&] { return !day.find(QStringLiteral("approvalModal")); })) << day.describe().toStdString();
        picture(day, "day_14_task_approved");

        // Attendance: the QR card's code, read as the store's scanner reads it, holds the bound
        // location and a time of the last minute.
        AppRouter* router = AppRouter::maybeOf(day.find(QStringLiteral("appRouter")));
        ASSERT_NE(router, nullptr);
        router->go(AppRoute::attendance);
        ASSERT_TRUE(day.waitFor(QStringLiteral("attendanceQrCard"))) << day.describe().toStdString();
        QString qrText;
        ASSERT_TRUE(waitUntil([&] {
            QWidget* code = day.find(QStringLiteral("qrCanvasFrame"));
            qrText = code ? scannedQr(code->grab().toImage()) : QString();
            return !qrText.isEmpty();
        })) << day.describe().toStdString();
        const QJsonObject reading = controlled(tenant, "attendance", "decode_attendance_qr", {{"token", qrText}});
        EXPECT_EQ(reading.value("location_id").toInteger(), DevelopmentTenant::kLocationId) << qrText.toStdString();
        EXPECT_TRUE(reading.value("valid").toBool());
        EXPECT_LE(std::abs(reading.value("age_seconds").toDouble()), 60.0);
        PICTURES(day, "day_15_attendance_qr");

        // A support ticket opened from the chat button; the support team's reply comes live into its chat.
        ASSERT_TRUE(day.click(QStringLiteral("fabChat"))) << day.describe().toStdString();
        ASSERT_TRUE(day.waitFor(QStringLiteral("createTicketForm"))) << day.describe().toStdString();
        const QString ticketTitle = QStringLiteral("The card reader is offline");
        ASSERT_TRUE(day.type(QStringLiteral("createTicketTitle"), ticketTitle)) << day.describe().toStdString();
        ASSERT_TRUE(typeInto(day, QStringLiteral("createTicketDescription"), QStringLiteral("Since the morning"))) << day.describe().toStdString();
        ASSERT_TRUE(choose(day, QStringLiteral("createTicketCategory"), 0)) << day.describe().toStdString();
        ASSERT_TRUE(choose(day, QStringLiteral("createTicketType"), 0)) << day.describe().toStdString();
        PICTURES(day, "day_16_ticket_form", QStringLiteral("ticketPage"));
        ASSERT_TRUE(day.click(QStringLiteral("createTicketSubmit"))) << day.describe().toStdString();
        ASSERT_TRUE(waitUntil([&] { return figure(tenant, "tickets", "opened") == 1; })) << day.describe().toStdString();
        auto* tickets = static_cast<TicketsWorld*>(tenant.module(QStringLiteral("tickets")));
        qint64 ticketId = 0;
        for (const TicketsWorld::Ticket& t : tickets->ticketsOf(employee.userId))
            if (t.title == ticketTitle) ticketId = t.id;
        ASSERT_GT(ticketId, 0);
        // The list shows the new ticket once read again.
        ASSERT_TRUE(day.click(QStringLiteral("ticketsRefresh"))) << day.describe().toStdString();
        ASSERT_TRUE(clickRow(day, QStringLiteral("ticketsListView"), ticketTitle)) << rowsOf(day, QStringLiteral("ticketsListView")).toStdString();
        ASSERT_TRUE(day.waitFor(QStringLiteral("ticketChat"))) << day.describe().toStdString();
        const QString replyText = QStringLiteral("A technician is on the way.");
        ASSERT_EQ(controlled(tenant, "tickets", "ticket_reply", {{"ticket_id", ticketId}, {"text", replyText}}).value("status").toString(),
                  QStringLiteral("success"));
        ASSERT_TRUE(waitUntil([&] { return listShows(day, QStringLiteral("chatMessages"), replyText); })) << day.describe().toStdString();
        PICTURES(day, "day_17_ticket_reply", QStringLiteral("ticketPage"));
        // Escape closes the panel; posted, so the release is dropped once the panel has gone.
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(day.find(QStringLiteral("ticketPage")), new QKeyEvent(type, Qt::Key_Escape, Qt::NoModifier));
        ASSERT_TRUE(waitUntil([&] { return !day.find(QStringLiteral("ticketPage")); })) << day.describe().toStdString();

        // Notifications: with the bell's list open, a request to confirm quantities arrives live
        // and is answered by its selection; then one asking for a file, answered by an upload.
        ASSERT_TRUE(day.click(QStringLiteral("appBarBack"))) << day.describe().toStdString();
        ASSERT_TRUE(day.waitFor(QStringLiteral("notificationBell"))) << day.describe().toStdString();
        // The bar (and its bell) is built again on a change of look.
        auto unread = [&] {
            auto* bell = dynamic_cast<NotificationBell*>(day.find(QStringLiteral("notificationBell")));
            return bell ? bell->count() : -1;
        };
        ASSERT_TRUE(day.click(QStringLiteral("notification-%1").arg(unread()))) << day.describe().toStdString();
        ASSERT_TRUE(day.waitFor(QStringLiteral("inboxList"))) << day.describe().toStdString();
        struct Asked {
            const char* kind;
            QString title;
        };
        for (const Asked& asked : {Asked{"selection", QStringLiteral("Confirm the received quantities")},
                                   Asked{"upload", QStringLiteral("Upload the signed delivery note")}}) {
            const int before = unread();
            ASSERT_EQ(controlled(tenant, "notifications", "new_notification", {{"kind", asked.kind}, {"user_id", employee.userId}})
                          .value("status").toString(), QStringLiteral("success"));
            ASSERT_TRUE(waitUntil([&] { return unread() == before + 1; })) << unread() << " " << day.describe().toStdString();
            ASSERT_TRUE(waitUntil([&] { return firstRow(day, QStringLiteral("inboxList")) == asked.title; }))
                << rowsOf(day, QStringLiteral("inboxList")).toStdString();
            ASSERT_TRUE(clickRow(day, QStringLiteral("inboxList"), asked.title, true)) << day.describe().toStdString();
            if (QString::fromLatin1(asked.kind) == u"selection") {
                ASSERT_TRUE(day.click(QStringLiteral("selectAvailability"))) << day.describe().toStdString();
                ASSERT_TRUE(day.waitFor(QStringLiteral("selectionTable"))) << day.describe().toStdString();
                PICTURES(day, "day_18_notification_selection");
                ASSERT_TRUE(day.click(QStringLiteral("confirmSelection"))) << day.describe().toStdString();
                ASSERT_TRUE(waitUntil([&] { return figure(tenant, "notifications", "selection_answers") == 1; }))
                    << day.describe().toStdString();
            } else {
                ASSERT_TRUE(day.click(QStringLiteral("uploadFiles"))) << day.describe().toStdString();
                ASSERT_TRUE(day.waitFor(QStringLiteral("uploadFilePage"))) << day.describe().toStdString();
                const QString note = QDir(profile.path()).filePath(QStringLiteral("delivery-note.pdf"));
                {
                    QFile file(note);
                    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                    file.write("%PDF-1.4\n% the supplier's signed note\n%%EOF\n");
                }
                ASSERT_TRUE(day.click(QStringLiteral("browseFiles"))) << day.describe().toStdString();
                QPointer<QFileDialog> dialog;
                ASSERT_TRUE(waitUntil([&] {
                    for (QWidget* top : QApplication::topLevelWidgets())
                        if (auto* d = qobject_cast<QFileDialog*>(top); d && d->isVisible()) dialog = d;
                    return dialog != nullptr;
                })) << day.describe().toStdString();
                ASSERT_TRUE(test_support::openInFileDialog(dialog, note)) << day.describe().toStdString();
                ASSERT_TRUE(day.waitFor(QStringLiteral("deleteFile"))) << day.describe().toStdString();  // the picked file's row
                PICTURES(day, "day_19_notification_upload");
                ASSERT_TRUE(day.click(QStringLiteral("sendFiles"))) << day.describe().toStdString();
                if (day.waitFor(QStringLiteral("confirmSending"), std::chrono::milliseconds(2000))) {
                    ASSERT_TRUE(day.click(QStringLiteral("confirmSending"))) << day.describe().toStdString();
                }
                ASSERT_TRUE(waitUntil([&] { return figure(tenant, "notifications", "upload_answers") == 1; }))
                    << day.describe().toStdString();
            }
            // Answered, it is no longer unread.
            ASSERT_TRUE(waitUntil([&] { return unread() == before; })) << unread() << " " << day.describe().toStdString();
            ASSERT_TRUE(day.waitFor(QStringLiteral("inboxList"))) << day.describe().toStdString();
        }
        PICTURES(day, "day_20_notifications_answered");
    }

    // The tenant's figures of the day, one line a module; every one as the day made it.
    const std::map<QString, std::map<QString, double>> expected{
        {"orders", {{"created", 1}, {"advanced", 3}, {"duplicated", 0}, {"refused", 0}}},
        {"delivery", {{"picked_up", 1}, {"completed", 1}, {"transfers", 1}, {"duplicated", 0}, {"refused", 0}}},
        {"inventory", {{"added", 1}, {"units_added", 5}, {"duplicated", 0}, {"refused", 0}}},
        {"tasks", {{"created", 1}, {"commented", 1}, {"moved", 1}, {"approved", 1}, {"rejected", 0}, {"duplicated", 0}, {"refused", 0}}},
        {"attendance", {{"qr_decoded", 1}, {"ended", 0}}},
        {"tickets", {{"opened", 1}, {"replies", 1}, {"messages", 0}, {"duplicated", 0}}},
        // Each answer also sends its word to the one who asked.
        {"notifications", {{"sent", 4}, {"answered", 2}, {"selection_answers", 1}, {"upload_answers", 1}, {"uploads", 1},
                           {"duplicated", 0}}},
    };
    for (const auto& [module, figures] : expected) {
        const QJsonObject records = tenant.module(module)->records();
        QStringList line;
        for (auto it = records.begin(); it != records.end(); ++it)
            if (it.value().isDouble()) line << QStringLiteral("%1 %2").arg(it.value().toDouble()).arg(it.key().replace(u'_', u' '));
        std::cout << module.toStdString() << ": " << line.join(QStringLiteral(", ")).toStdString() << std::endl;
        for (const auto& [key, value] : figures) EXPECT_EQ(records.value(key).toDouble(), value) << module.toStdString() << " " << key.toStdString();
    }
    std::cout << pictureProblems << " picture problems" << std::endl;
}

}  // namespace

// The program's registry is process-wide (the global `sl`) and outlives the application object here;
// the day ends without running its destructors after the results are printed.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::fflush(nullptr);
    std::_Exit(result);
}
