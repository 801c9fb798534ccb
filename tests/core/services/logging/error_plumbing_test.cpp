/*
 * Checks how Qt's own messages and exceptions escaping event handlers end up as log records.
 * Installing the plumbing sends qWarning and its kin to the fixture's logger, whose signal fills
 * records; routeQtMessage and deliverGuarded are also called directly, without installing
 * anything. The message handler belongs to the whole process, so each test ends with an uninstall.
 */
#include "core/services/logging/error_plumbing.h"

#include <QEvent>
#include <gtest/gtest.h>
#include <stdexcept>

#include "app_setup/app/guarded_application.h"
#include "core/services/logging/logger_logging.h"

namespace {

class ErrorPlumbingTest : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&logger, &Logger::logs, &context, [this](const LogMessage& m) { records.push_back(m); });
    }
    // Also runs after tests that installed nothing or have already uninstalled, so that no handler
    // outlives the logger member it writes to.
    void TearDown() override { uninstallErrorPlumbing(); }

    LoggerLogging logger{QStringLiteral("TestLogger")};
    QObject context;
    std::vector<LogMessage> records;
};

TEST_F(ErrorPlumbingTest, RoutesQtMessagesByLevel) {
    installErrorPlumbing(logger);
    qDebug("a debug line");
    qInfo("an info line");
    qWarning("a warning line");
    qCritical("a critical line");

    // Four messages yield two records: the debug and info lines leave none.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].message, QStringLiteral("Qt Warning: a warning line"));
    EXPECT_EQ(records[0].level, LoggerLevel::info);  // below what error tracking reports
    EXPECT_EQ(records[1].message, QStringLiteral("Qt Error: a critical line"));
    EXPECT_EQ(records[1].level, LoggerLevel::error);
    EXPECT_EQ(records[1].error, QStringLiteral("a critical line"));
}

TEST_F(ErrorPlumbingTest, FatalMessagesAreToolkitErrors) {
    // Called directly because qFatal would end the process, and the test run with it.
    routeQtMessage(logger, QtFatalMsg, QStringLiteral("fatal line"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message, QStringLiteral("Qt Error: fatal line"));
    EXPECT_EQ(records[0].level, LoggerLevel::error);
}

TEST_F(ErrorPlumbingTest, UninstallStopsRouting) {
    installErrorPlumbing(logger);
    uninstallErrorPlumbing();
    qWarning("after uninstall");
    EXPECT_TRUE(records.empty());
}

TEST_F(ErrorPlumbingTest, MessageRaisedWhileLoggingIsDropped) {
    QObject reentrant;
    QObject::connect(&logger, &Logger::logs, &reentrant, [](const LogMessage& m) {
        // Answers a routed warning with another one. Were that one routed too, it would carry the
        // same prefix and trigger this consumer again, without end.
        if (m.message.startsWith(qtWarningPrefix)) qWarning("raised inside a log consumer");
    });
    installErrorPlumbing(logger);
    qWarning("outer");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message, QStringLiteral("Qt Warning: outer"));
}

// Throws from its event handler, as a faulty widget would.
class ThrowingObject final : public QObject {
public:
    bool event(QEvent*) override { throw std::runtime_error("handler exploded"); }
};

TEST_F(ErrorPlumbingTest, ExceptionEscapingAnEventHandlerIsLoggedAndHandled) {
    ThrowingObject receiver;
    QEvent event(QEvent::User);
    // The exception leaves notify and is caught in deliverGuarded, which reports the event as
    // handled.
    const bool handled =
        deliverGuarded(logger, [&] { return QCoreApplication::instance()->notify(&receiver, &event); });

    EXPECT_TRUE(handled);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message, QStringLiteral("Platform Dispatcher Error: handler exploded"));
    EXPECT_EQ(records[0].level, LoggerLevel::error);
    // The type is recorded without its std:: qualifier.
    EXPECT_EQ(records[0].errorType, QStringLiteral("runtime_error"));
}

TEST_F(ErrorPlumbingTest, DeliveryWithoutExceptionPassesTheResultThrough) {
    EXPECT_FALSE(deliverGuarded(logger, [] { return false; }));
    EXPECT_TRUE(records.empty());
}

}  // namespace
