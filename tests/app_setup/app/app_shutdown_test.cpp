#include "app_setup/app/app_shutdown.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QApplication>
#include <QTemporaryDir>
#include <semaphore>

#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/helpers/clock.h"
#include "support/await.h"
#include "support/posted_events.h"

using namespace std::chrono_literals;

namespace {

// A window whose close ends the run, over a real database file with one call held on its thread until
// the test lets it go.
class AppShutdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString path = dir_.path();
        database_ = std::make_shared<AppDatabase>(AppDatabase::Options{[path] { return path; }, &storage_, {}, {}},
                                                  Clock::system());
        test_support::await(database_->customSelect(QStringLiteral("SELECT 1")));
        held_ = database_->run([gate = gate_](db::DbConnection& c) {
            gate->acquire();
            c.execute(QStringLiteral("INSERT INTO id_map (entity_type, local_id) VALUES ('order', '-1')"));
        });
        window_.show();
    }
    void TearDown() override { gate_->release(); }

    // Closes the window; then the application's exit code once the shutdown has stopped its event loop
    // (the application's own loop: a plain one would leave every later loop of the process stopped).
    // `meanwhile` runs in that loop, first.
    int closeAndRun(AppShutdown& shutdown, std::function<void()> meanwhile = {}) {
        window_.close();
        EXPECT_TRUE(test_support::drainPostedEvents());
        EXPECT_FALSE(shutdown.hasRun()) << "the held call is still in flight";
        EXPECT_FALSE(released_);
        if (meanwhile) QMetaObject::invokeMethod(&window_, std::move(meanwhile), Qt::QueuedConnection);
        return QApplication::exec();
    }
    QStringList databaseFiles() const {
        return QDir(dir_.path()).entryList({QStringLiteral("db.sqlite*")}, QDir::Files);
    }

    QTemporaryDir dir_;
    InMemorySecureStorage storage_;
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<std::binary_semaphore> gate_ = std::make_shared<std::binary_semaphore>(0);
    QCoro::Task<> held_;
    QMainWindow window_;
    ManualClock clock_;
    bool released_ = false;
};

TEST_F(AppShutdownTest, TheRunEndsOnceTheCallsInFlightHaveFinishedAndTheDatabaseIsClosed) {
    // The registry's release lets go of its hold; the shutdown's own keeps the database until it closes it.
    AppShutdown shutdown(window_, [this] { released_ = true; }, [this] { return database_; }, &clock_);
    EXPECT_EQ(closeAndRun(shutdown, [this] { gate_->release(); }), 0);
    EXPECT_TRUE(shutdown.hasRun());
    EXPECT_TRUE(released_);
    EXPECT_TRUE(database_->isClosed());
    EXPECT_EQ(databaseFiles(), QStringList{QStringLiteral("db.sqlite")});

    AppDatabase reopened(AppDatabase::Options{[path = dir_.path()] { return path; }, &storage_, {}, {}}, Clock::system());
    EXPECT_EQ(test_support::await(reopened.customSelect(QStringLiteral("SELECT count(*) AS n FROM id_map"))).front().integer("n"),
              1);
}

// A call that hangs past the limit does not keep the run from ending; the database is left open for it.
TEST_F(AppShutdownTest, ACallThatHangsPastTheLimitLeavesTheDatabaseOpen) {
    AppShutdown shutdown(window_, [this] { released_ = true; }, [this] { return database_; }, &clock_);
    EXPECT_EQ(closeAndRun(shutdown, [this] { clock_.advance(AppShutdown::settleLimit); }), 0);
    EXPECT_TRUE(released_);
    EXPECT_FALSE(database_->isClosed());
    gate_->release();
    database_->close();
    EXPECT_EQ(databaseFiles(), QStringList{QStringLiteral("db.sqlite")});
}

}  // namespace
