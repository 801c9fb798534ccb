#include "app_setup/initialization/composition_root.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "app_setup/settings/settings_bloc.h"
#include "core/app_session/app_session_bloc.h"
#include "core/services/error_tracking/sentry_client.h"
#include "core/services/logging/logger_logging.h"
#include "injection_container/injection_container.h"
#include "support/await.h"
#include "support/temp_profile.h"

namespace {

class CompositionRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        sl.reset();
        test_support::await(injection_container::init());
    }
    void TearDown() override { sl.reset(); }

    TempProfile profile;
};

TEST_F(CompositionRootTest, ComposesTheSettingsAndTheRegistrysSessionStateHolder) {
    std::vector<QString> messages;
    auto connection = QObject::connect(&LoggerLogging::root(), &Logger::logs,
                                       [&messages](const LogMessage& m) { messages.push_back(m.message); });
    const quint64 sentryInits = SentryClient::instance().generation();

    const CompositionResult result = test_support::await(CompositionRoot{}.compose());
    QObject::disconnect(connection);

    ASSERT_NE(result.dependencies.settingsBloc, nullptr);
    EXPECT_TRUE(std::holds_alternative<SettingsIdle>(result.dependencies.settingsBloc->state()));
    EXPECT_EQ(result.dependencies.appSessionBloc, sl.get<AppSessionBloc>());
    EXPECT_GE(result.msSpent, 0);

    // Logged around the work; and no second error-tracking set-up (it would report every record twice).
    const auto first = std::find(messages.begin(), messages.end(), QStringLiteral("Initializing dependencies..."));
    const auto last = std::find(messages.begin(), messages.end(), QStringLiteral("Dependencies initialized"));
    ASSERT_NE(first, messages.end());
    ASSERT_NE(last, messages.end());
    EXPECT_LT(first, last);
    EXPECT_EQ(SentryClient::instance().generation(), sentryInits);

    const QString text = result.describe();
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^CompositionResult\(dependencies: Dependencies\(.*\), msSpent: \d+\)$)"))
                    .match(text)
                    .hasMatch())
        << text.toStdString();
}

TEST_F(CompositionRootTest, TheDevelopmentEnvironmentIsNamedStaging) {
    EXPECT_EQ(environmentName(Config{}.environment), QStringLiteral("staging"));
}

}  // namespace
