/*
 * Stands in for a paged remote source so that a test decides when and how each request ends. A
 * fetch records its page and search text in calls and suspends on that record's promise. Answering
 * stores the result, finishes the promise and drains the posted events, so the waiting coroutine
 * goes on before the test's next line. The fetcher captures this, so the source must outlive its
 * use.
 */
#pragma once

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <deque>
#include <memory>

#include "core/dynamic_form/models/remote_options.h"
#include "support/await.h"
#include "support/posted_events.h"

// An options source that answers each page when the test says so.
struct FakeOptionsSource {
    struct Call {
        int page = 1;
        QString search;
        QPromise<void> promise;
        std::optional<Result<RemoteOptionsPage>> result;
    };
    std::deque<std::shared_ptr<Call>> calls;

    RemoteOptionsFetcher fetcher() {
        return [this](DynamicFilterRemote, int page, QString search) -> QCoro::Task<Result<RemoteOptionsPage>> {
            auto call = std::make_shared<Call>();
            call->page = page;
            call->search = search;
            call->promise.start();
            calls.push_back(call);
            if (!call->result) {
                QFuture<void> future = call->promise.future();
                co_await future;
            }
            co_return *call->result;
        };
    }
    void answer(std::size_t index, Result<RemoteOptionsPage> result) {
        // Stored before the promise finishes, because the resumed coroutine dereferences the
        // result. An index not yet requested makes at() throw.
        calls.at(index)->result = std::move(result);
        calls.at(index)->promise.finish();
        ASSERT_TRUE(test_support::drainPostedEvents());  // the awaited future reports by a posted event
    }
};

// For example, first 7 and count 2 give "Driver 7" and "Driver 8".
inline QList<DynamicFilterOption> namedOptions(int first, int count, const QString& stem = QStringLiteral("Driver")) {
    QList<DynamicFilterOption> out;
    for (int i = 0; i < count; ++i)
        out.append(DynamicFilterOption{QJsonValue(first + i), QStringLiteral("%1 %2").arg(stem).arg(first + i),
                                       QStringLiteral("سائق %1").arg(first + i),
                                       QJsonObject{{QStringLiteral("phone_number"), QStringLiteral("05000000%1").arg(first + i)}}});
    return out;
}
