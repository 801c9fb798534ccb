/*
 * Checks the feature rows that registerFeatures puts into the registry. The first test reads only
 * the registration log and compares it with two tables, one giving the kind of each type and one
 * giving the order in which types must appear. The second test adds the core rows the features
 * depend on and resolves a few services for real, to see which are shared and how the printer
 * service treats a damaged and a newly saved configuration. Both clear the static printer source
 * when done, as it outlives their locators.
 */
#include "injection_container/injection_container.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>

#include "core/cache/preferences_store.h"
#include "core/services/printing/thermal_print_service.h"
#include "features/orders_management/data/services/orders_realtime_service.h"
#include "core/networking/base_url_resolver.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "core/services/printing/thermal_printer_service_contract.h"
#include "support/await.h"
#include "support/temp_profile.h"

namespace {

using Kind = ServiceLocator::Kind;
// A factory row is built anew at each lookup; the F in the row ids below has nothing to do with
// this constant.
constexpr Kind F = Kind::factory;
// A lazy singleton is built at its first lookup and shared after that.
constexpr Kind L = Kind::lazySingleton;

// The feature rows in the order the registry makes them, with their kinds.
struct Row {
    // Used only to label a failure.
    const char* id;
    // Has to equal the type name in the registration log exactly, as the search compares whole
    // strings.
    const char* type;
    Kind kind;
};
// Only the kinds are checked from this table. A type absent from the log is passed over, so a
// misspelt name here would not fail by itself; the order is checked from kOrdered.
const Row kRows[] = {
    {"F1", "GlobalSearchBloc", L},        {"F2", "AuthBloc", F},           {"F3", "AdminSessionBloc", L},
    {"F4", "LocationBindingBloc", F},     {"F5", "AttendanceBloc", F},     {"F6", "NotificationsStramBloc", F},
    {"F7", "NotificationOperationsBloc", L}, {"F8", "UploadNotificationHandlerBloc", F},
    {"F9", "TicketChatBloc", L},          {"F10", "TenantDataBloc", F},    {"F11", "TasksBloc", F},
    {"F12", "LandingBloc", L},            {"F13", "InventoryBloc", F},     {"F14", "LogInUseCase", L},
    {"F15", "AdminUseCase", L},           {"F16", "GetLocationListUseCase", L}, {"F17", "SetLocationUseCase", L},
    {"F18", "CheckDeviceNameUseCase", L}, {"F19", "RenameDeviceUseCase", L}, {"F20", "GetDevicesUsecase", L},
    {"F21", "RequestOtpSendUsecase", L},  {"F30", "SetNewPasswordUseCase", L}, {"F31", "VerifyOtpUsecase", L},
    {"F32", "SignOutUseCase", L},         {"F33", "CacheCredentialsUseCase", L}, {"F34", "LoadCredentialsUseCase", L},
    {"F35", "ClearCredentialsUseCase", L}, {"F36", "HasCachedCredentialsUseCase", L},
    {"F49", "OrdersRemoteDataSource", L}, {"F50", "OrdersConfigRemoteDataSource", L},
    {"F51", "OrdersRepository", L},       {"F52", "OrdersConfigRepository", L}, {"F53", "GetOrderConfigUseCase", L},
    {"F54", "FetchOrdersUseCase", L},     {"F55", "FetchOrderDetailUseCase", L}, {"F56", "FetchDriversUseCase", L},
    {"F57", "ConfirmAvailabilityUseCase", L}, {"F58", "CreateSubOrdersUseCase", L}, {"F59", "SetOrderReadyUseCase", L},
    {"F60", "CompleteOrderUseCase", L},   {"F61", "ResendOtpUseCase", L},  {"F62", "SetSubReadyUseCase", L},
    {"F63", "ReturnOrderUseCase", L},     {"F64", "AssignSubOrderDriverUseCase", L}, {"F65", "OrdersRealtimeService", L},
    {"F66", "OrdersBloc", F},             {"F67", "WatchCatalogUseCase", L}, {"F68", "CreateOrderUseCase", L},
    {"F74", "AuthRepository", L},         {"F75", "AuthCacheRepository", L}, {"F76", "AdminAccessRepository", L},
    {"F88", "AuthRemoteDataSource", L},   {"F98", "PosSessionRemoteDataSource", L}, {"F99", "PosSessionGateBloc", F},
    {"F100", "PosCatalogBloc", L},        {"F101", "PosOrdersBloc", L},    {"F102", "PosScannerBloc", L},
    {"F103", "PosCustomersBloc", L},      {"F104", "ReceiptPdfService", L}, {"F105", "XReportPdfService", L},
    {"F106", "PrinterConfigDatasource", L}, {"F107", "ThermalPrinterServiceContract", L},
    {"F108", "NearPayServiceContract", L}, {"F109", "NearPayBloc", L},
};
// Rows whose relative order the registry keeps: the root's state holders, then the printer rows.
const char* const kOrdered[] = {"GlobalSearchBloc", "LocationBindingBloc", "AttendanceBloc", "NotificationsStramBloc",
                                "NotificationOperationsBloc", "UploadNotificationHandlerBloc", "TicketChatBloc",
                                "TenantDataBloc", "TasksBloc", "LandingBloc", "InventoryBloc",
                                "OrdersRemoteDataSource", "OrdersConfigRemoteDataSource", "OrdersRepository",
                                "OrdersConfigRepository", "GetOrderConfigUseCase", "FetchOrdersUseCase",
                                "FetchOrderDetailUseCase", "FetchDriversUseCase", "ConfirmAvailabilityUseCase",
                                "CreateSubOrdersUseCase", "SetOrderReadyUseCase", "CompleteOrderUseCase", "ResendOtpUseCase",
                                "SetSubReadyUseCase", "ReturnOrderUseCase", "AssignSubOrderDriverUseCase",
                                "OrdersRealtimeService", "OrdersBloc",
                                "PrinterConfigDatasource", "ThermalPrinterServiceContract", "NearPayBloc"};

TEST(FeatureRegistrationsTest, TheRowsKeepTheirKindsAndOrderInTheRegistrationLog) {
    ServiceLocator locator;
    // No service is looked up in this test, so the lazy rows can stay unbuilt and the core rows
    // they depend on are not needed.
    injection_container::registerFeatures(locator);
    const auto& log = locator.registrations();
    // Gives the first entry of that type, or the end of the log. The iterators stay valid because
    // nothing more is registered in this test.
    auto find = [&log](const QString& type) {
        return std::find_if(log.begin(), log.end(), [&](const auto& r) { return r.type == type; });
    };
    int present = 0;
    for (const Row& row : kRows) {
        const auto it = find(QString::fromLatin1(row.type));
        if (it == log.end()) continue;  // a feature that has not joined yet
        ++present;
        EXPECT_EQ(it->kind, row.kind) << row.id << " " << row.type;
    }
    // The loop above skips missing types, so without this floor an empty log would pass it.
    EXPECT_GE(present, 20);
    // Starts below the first index so that a type at position 0 is accepted.
    long last = -1;
    for (const char* type : kOrdered) {
        const auto it = find(QString::fromLatin1(type));
        // A missing type ends the test here, unlike in the loop above, because the end iterator
        // would otherwise be taken for a real position.
        ASSERT_NE(it, log.end()) << type;
        EXPECT_GT(it - log.begin(), last) << type;
        // Each position must exceed the one before, but other rows may stand between. Types found
        // at 0, 3 and 7 pass; 0, 7 and 3 fail at the third, since 3 is not above 7.
        last = it - log.begin();
    }
    // The printing source is set between the printer configuration and the printer service.
    EXPECT_TRUE(static_cast<bool>(ThermalPrintService::configSource));
    // The source is a static member, so it would stay set for later tests in the same process.
    ThermalPrintService::configSource = nullptr;
}

TEST(FeatureRegistrationsTest, OrdersPagesGetTheirOwnStateHolderAndThePrinterServiceLoadsTheSavedChoice) {
    TempProfile profile;
    ServiceLocator locator;
    injection_container::registerClock(locator);
    // The rows these features depend on are added further down. That works because a lazy builder
    // or factory looks up its parts when it runs, not when it is registered.
    injection_container::registerFeatures(locator);
    // The orders state holder's use cases reach the one REST client.
    injection_container::registerCoreBeforePreferences(locator);
    // The session source is looked up when the resolver is built, so this row can be made before
    // anyone asks for it.
    locator.registerLazySingleton<BaseUrlResolver>(
        [&locator] { return std::make_shared<BaseUrlResolver>(locator.get<SessionSnapshotSource>()); });
    // A singleton row takes a finished object, so the opening has to be awaited here.
    locator.registerSingleton<PreferencesStore>(test_support::await(PreferencesStore::open(Clock::system())));
    EXPECT_NE(locator.get<OrdersBloc>(), locator.get<OrdersBloc>());
    // Every orders page shares the one realtime stream.
    EXPECT_EQ(locator.get<OrdersRealtimeService>(), locator.get<OrdersRealtimeService>());

    // A damaged entry no longer stops the service from being built (and then cleared).
    auto store = locator.get<PreferencesStore>();
    // These three writes come before the service's first lookup, because that is when it is built
    // and meets the stored entry. The enabled flag is written as the integer 1 although
    // PrinterConfig takes a boolean, and the service is then expected to have no configuration at
    // all instead of a partly filled one.
    test_support::await(store->setString(QStringLiteral("printer.name"), QStringLiteral("POS")));
    test_support::await(store->setString(QStringLiteral("printer.url"), QStringLiteral("ipp://pos")));
    test_support::await(store->setInt(QStringLiteral("printer.enabled"), 1));
    auto service = locator.get<ThermalPrinterServiceContract>();
    EXPECT_FALSE(service->config().has_value());
    test_support::await(service->saveConfig(PrinterConfig{QStringLiteral("New"), QStringLiteral("ipp://new"),
                                                          QStringLiteral("system"), true}));
    // Loading again after the save makes the checks below cover the stored entry as well as what
    // the service held.
    service->loadConfig();
    ASSERT_TRUE(service->config().has_value());
    EXPECT_EQ(service->config()->url, QStringLiteral("ipp://new"));
    ThermalPrintService::configSource = nullptr;
}

}  // namespace
