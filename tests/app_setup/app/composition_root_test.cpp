/*
 * Composes the program's dependencies over an initialised service registry and checks the result.
 * The fixture awaits the registry's set-up before each test, because compose() works on that
 * registry. The main test then compares the result with the registry's own objects, the time
 * spent, the log and the error-tracking client.
 */
#include "app_setup/initialization/composition_root.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>

#include "app_setup/settings/settings_bloc.h"
#include "core/app_session/application/app_session_bloc.h"
#include "core/cache/image_cache/item_image_cache_manager.h"
#include "core/cache/image_cache/tenant_logo_cache_manager.h"
#include "core/services/error_tracking/sentry_client.h"
#include "core/services/logging/logger_logging.h"
#include "injection_container/injection_container.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "support/temp_profile.h"

namespace {

class CompositionRootTest : public ::testing::Test {
protected:
    void SetUp() override { test_support::await(injection_container::init(services)); }

    // Declared before the registry, so it exists first and is destroyed last; the registry goes
    // while the profile still stands.
    TempProfile profile;
    ServiceLocator services;
};

TEST_F(CompositionRootTest, ComposesTheSettingsAndTheRegistrysSessionStateHolder) {
    // Read after the registry's set-up and before composing, so an equal value at the end shows
    // that composing did not set the client up again.
    const quint64 sentryInits = services.get<SentryClient>()->generation();
    LogCapture logs;
    QElapsedTimer around;
    around.start();
    const CompositionResult result = test_support::await(CompositionRoot({}, services).compose());
    const qint64 msAround = around.elapsed();
    const QStringList messages = logs.allMessages();

    ASSERT_NE(result.dependencies.settingsBloc, nullptr);
    EXPECT_TRUE(std::holds_alternative<SettingsIdle>(result.dependencies.settingsBloc->state()));
    // Compares pointers: the result must share the registry's object, not hold a second one with a
    // state of its own.
    EXPECT_EQ(result.dependencies.appSessionBloc, services.get<AppSessionBloc>());
    EXPECT_EQ(result.dependencies.tenantLogoCache, services.get<TenantLogoCacheManager>());
    EXPECT_EQ(result.dependencies.itemImageCache, services.get<ItemImageCacheManager>());
    // The time composing took, in milliseconds: within the time measured around the call.
    EXPECT_LE(result.msSpent, msAround);

    // Logged around the work; and no second error-tracking set-up (it would report every record twice).
    const auto first = std::find(messages.begin(), messages.end(), QStringLiteral("Initializing dependencies..."));
    const auto last = std::find(messages.begin(), messages.end(), QStringLiteral("Dependencies initialized"));
    ASSERT_NE(first, messages.end());
    ASSERT_NE(last, messages.end());
    EXPECT_LT(first, last);
    EXPECT_EQ(services.get<SentryClient>()->generation(), sentryInits);

    const QString text = result.describe();
    // Anchored at both ends, so nothing may surround the description, and the time must be plain
    // digits without a sign or unit.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^CompositionResult\(dependencies: Dependencies\(.*\), msSpent: \d+\)$)"))
                    .match(text)
                    .hasMatch())
        << text.toStdString();
}

TEST_F(CompositionRootTest, TheDevelopmentEnvironmentIsNamedStaging) {
    // The environment comes from a default Config, so a change to that default can fail this check
    // too.
    EXPECT_EQ(environmentName(Config{}.environment), QStringLiteral("staging"));
}

}  // namespace
