/*
 * Connects a RestClientHttp to a loopback server in the test process and supplies the helpers to
 * script answers, run calls and look at failures. SetUp builds from the transport upwards: the
 * transport goes into the manager, and the manager's client goes into the REST client. A test
 * scripts server_, starts a call on client_ and hands the task to ok or failureOf, which wait for
 * it. The session is read through snapshots_, which returns whatever snapshot_ holds at that
 * moment.
 */
#pragma once

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QTcpServer>
#include <exception>
#include <memory>

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/auth/auth_failure_stream.h"
#include "core/helpers/clock.h"
#include "core/networking/base_url_resolver.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/rest_client_http.h"
#include "core/networking/rest_exceptions.h"
#include "support/await.h"
#include "support/loopback_http_server.h"
#include "support/test_transport.h"

// A REST client over the loopback server: tenant "acme" and the central host map onto it.
class RestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto transport = std::make_unique<TestTransport>();
        // The raw pointer has to be taken before the transport is moved into the manager.
        // transport_ owns nothing and must not be deleted.
        transport_ = transport.get();
        transport_->mapTenant(QStringLiteral("acme"), server_);
        transport_->mapCentral(server_);
        manager_ = std::make_unique<HttpClientManager>(authFailures_, std::move(transport), clock_);
        snapshot_ = snapshotOf(QStringLiteral("acme"), 7);
        // The lambda reads snapshot_ on each call, so a test can assign a new snapshot after SetUp
        // without rebuilding the client.
        snapshots_ = std::make_shared<FunctionSnapshotSource>([this] { return snapshot_; });
        client_ = std::make_shared<RestClientHttp>(manager_->client(), std::make_shared<BaseUrlResolver>(snapshots_),
                                                   snapshots_);
    }

    // An empty optional leaves its part of the snapshot at the default. With "acme" and 7 the
    // result has one tenant, which is also the active one, location id 7 and personal mode.
    static AppSessionSnapshotPtr snapshotOf(std::optional<QString> tenant, std::optional<int> location,
                                            DeviceMode mode = DeviceMode::personal) {
        auto snapshot = std::make_shared<AppSessionSnapshot>();
        snapshot->user = UserInfo{1, QStringLiteral("Sara"), {}, {}};
        if (tenant) {
            TenantEntity entity;
            entity.id = *tenant;
            snapshot->tenants = {entity};
            snapshot->activeTenant = entity;
        }
        if (location) {
            LocationEntity entity;
            entity.id = *location;
            snapshot->location = entity;
        }
        snapshot->deviceMode = mode;
        return snapshot;
    }

    // Runs a call and returns the exception it ended with (none on success). QCoro::waitFor
    // never returns when the task throws, so the exception is caught inside a coroutine first.
    static std::exception_ptr failureOf(QCoro::Task<HttpResponse> task) {
        struct Outcome {
            std::exception_ptr error;
        };
        // The task is a parameter and not a capture: a parameter is moved into the coroutine frame
        // and lives as long as the frame does.
        auto guarded = [](QCoro::Task<HttpResponse> inner) -> QCoro::Task<Outcome> {
            try {
                co_await std::move(inner);
            } catch (...) {
                co_return Outcome{std::current_exception()};
            }
            co_return Outcome{};
        };
        return test_support::await(guarded(std::move(task))).error;
    }

    // Runs a call that must succeed; a failure fails the test instead of hanging it.
    static HttpResponse ok(QCoro::Task<HttpResponse> task) {
        struct Outcome {
            HttpResponse response;
            std::exception_ptr error;
        };
        auto guarded = [](QCoro::Task<HttpResponse> inner) -> QCoro::Task<Outcome> {
            try {
                HttpResponse response = co_await std::move(inner);
                co_return Outcome{std::move(response), {}};
            } catch (...) {
                co_return Outcome{{}, std::current_exception()};
            }
        };
        auto [response, failure] = test_support::await(guarded(std::move(task)));
        // ADD_FAILURE records the failure but does not stop the test, so the caller goes on with a
        // default response.
        if (failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "the call failed: " << e.what();
            }
        }
        return response;
    }

    // An exception_ptr can only be read by rethrowing it. Null is answered first because
    // rethrowing a null pointer is undefined.
    static std::string describeFailure(const std::exception_ptr& failure) {
        if (!failure) return "no failure";
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "unknown";
    }

    // Returns the failure as an E, or null when there is none or it has another type. The copy
    // lives in keep, so the pointer is valid only as long as keep holds it.
    template <class E>
    static const E* as(const std::exception_ptr& failure, std::shared_ptr<E>& keep) {
        try {
            if (failure) std::rethrow_exception(failure);
        } catch (const E& e) {
            keep = std::make_shared<E>(e);
            return keep.get();
        } catch (...) {
        }
        return nullptr;
    }

    // A scripted answer; with a hold, kept until the test releases it.
    static LoopbackHttpServer::Response reply(int status = 200, QByteArray body = "{}",
                                              QByteArray contentType = "application/json",
                                              QMap<QByteArray, QByteArray> headers = {},
                                              std::shared_ptr<test_support::AnswerHold> hold = {}) {
        LoopbackHttpServer::Response response;
        response.status = status;
        response.body = std::move(body);
        response.contentType = std::move(contentType);
        response.headers = std::move(headers);
        response.hold = std::move(hold);
        return response;
    }

    // A body that is not JSON, or whose root is an array, gives an empty object.
    static QJsonObject jsonOf(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }

    // A port where nothing listens.
    static int closedPort() {
        // Port 0 lets the system pick a free port. The number is read before close, since a closed
        // server reports 0.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const int port = probe.serverPort();
        probe.close();
        return port;
    }

    // Members are destroyed in reverse order, so the client and the manager go before the server,
    // the failure stream and the clock they were built on.
    ManualClock clock_;
    AuthFailureStream authFailures_;
    LoopbackHttpServer server_;
    TestTransport* transport_ = nullptr;
    std::unique_ptr<HttpClientManager> manager_;
    AppSessionSnapshotPtr snapshot_;
    std::shared_ptr<FunctionSnapshotSource> snapshots_;
    std::shared_ptr<RestClientHttp> client_;
};
