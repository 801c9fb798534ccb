/*
 * Checks the sink that writes a logger's warnings and errors as text lines to a C file, and that
 * repeated installs of the plumbing attach one sink to a logger. A temporary file stands in for
 * standard error: the test logs, lets pending events run, then reads the file back and splits it
 * into lines.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdio>

#include "core/services/logging/error_plumbing.h"
#include "core/services/logging/standard_error_sink.h"

namespace {

QByteArray readAll(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    QByteArray bytes;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file)) bytes.append(buffer, static_cast<qsizetype>(n));
    return bytes;
}

TEST(StandardErrorSinkTest, WritesWarningsAndErrorsOneLineEachAndLeavesInfoOut) {
    LoggerLogging logger(QStringLiteral("test"));
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    new StandardErrorSink(logger, out);
    logger.info(QStringLiteral("catalog loaded"));
    logger.warning(QStringLiteral("Secrets stay in memory: the keyring did not answer"));
    // The line break in the error must become a space, or this entry would fill two lines.
    logger.error(QStringLiteral("Push failed"), QStringLiteral("HTTP 500\nServer Error"));
    // Gives deliveries still queued in the event loop a chance to reach the file before it is
    // read.
    QCoreApplication::processEvents();
    const QList<QByteArray> lines = readAll(out).split('\n');
    std::fclose(out);
    ASSERT_EQ(lines.size(), 3);  // two lines and the end
    EXPECT_TRUE(lines[0].contains(" WARNING VantoLogger: Secrets stay in memory: the keyring did not answer")) << lines[0].constData();
    EXPECT_TRUE(lines[1].contains(" ERROR VantoLogger: Push failed: HTTP 500 Server Error")) << lines[1].constData();
    EXPECT_TRUE(lines[2].isEmpty());
}

TEST(StandardErrorSinkTest, ThePlumbingAttachesOneSinkToTheLoggerHoweverOftenItIsInstalled) {
    LoggerLogging logger(QStringLiteral("test"));
    installErrorPlumbing(logger);
    installErrorPlumbing(logger);
    EXPECT_EQ(logger.findChildren<StandardErrorSink*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    uninstallErrorPlumbing();
}

}  // namespace
