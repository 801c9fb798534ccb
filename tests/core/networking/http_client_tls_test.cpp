/*
 * Checks the client over real TLS on the loopback: a tenant whose certificate is trusted is
 * answered over one kept connection, and a certificate that is untrusted or names another host
 * ends the fetch. The transport maps a host name to a local port and the certificate to trust for
 * it, so the mapping has to be in place before the client fetches.
 */
#include <QNetworkAccessManager>
#include <gtest/gtest.h>

#include "core/helpers/clock.h"
#include "core/networking/http_client.h"
#include "support/await.h"
#include "support/loopback_http_server.h"
#include "support/test_certificate.h"
#include "support/test_transport.h"

namespace {

const QString kHost = TestTransport::tenantHost(QStringLiteral("acme"));

HttpRequest getOf(const QString& url) {
    HttpRequest request;
    request.method = "GET";
    request.url = QUrl(url);
    return request;
}

// The kind of failure a fetch ended with; none when it was answered.
std::optional<HttpClientError::Kind> failureKind(HttpClient& client, const QString& url) {
    // Catches only HttpClientError; any other exception passes through and fails the test that
    // called.
    try {
        test_support::await(client.fetch(getOf(url)));
        return std::nullopt;
    } catch (const HttpClientError& error) {
        return error.kind();
    }
}

class HttpClientTlsTest : public ::testing::Test {
protected:
    // Port 0 lets the system choose a free port, so tests do not compete for a fixed one. The
    // certificate names the tenant's host, not the loopback address.
    HttpClientTlsTest() : server_(0, TestCertificate::make({kHost})) {
        server_.on("GET", "/api/ping", LoopbackHttpServer::Response{200, R"({"ok":true})", "application/json", {}, {}});
    }

    LoopbackHttpServer server_;
    TestTransport transport_;
    // Declared after transport_, because members are built in order and the client needs a
    // finished transport.
    HttpClient client_{transport_, Clock::system()};
};

// The tenant's host over HTTPS: answered, and a run of requests shares one connection (one
// handshake), as a keep-alive link should.
TEST_F(HttpClientTlsTest, TheTrustedTenantIsAnsweredOverOneKeptConnection) {
    transport_.mapHost(kHost, server_);
    for (int i = 0; i < 20; ++i) {
        const HttpResponse response = test_support::await(client_.fetch(getOf(TestTransport::tenantBaseUrl(QStringLiteral("acme")) + "/api/ping")));
        ASSERT_EQ(response.statusCode, 200);
        EXPECT_EQ(response.data.toObject().value("ok").toBool(), true);
    }
    EXPECT_EQ(server_.traffic().requests, 20);
    EXPECT_EQ(server_.traffic().connections, 1);
}

// Certificate checks stay on: a server is refused unless its certificate is the one trusted for
// that mapping and names the host asked for.
TEST_F(HttpClientTlsTest, AnUntrustedOrMisnamedCertificateIsRefused) {
    LoopbackHttpServer misnamed(0, TestCertificate::make({QStringLiteral("other.example")}));
    misnamed.on("GET", "/api/ping", LoopbackHttpServer::Response{});
    // Carries the right host name but is not the certificate the server presents, so a check of
    // the name alone would let it through.
    const QSslCertificate stranger = TestCertificate::make({kHost}).certificate();
    struct Case {
        const char* what;
        std::function<void(TestTransport&)> map;
        QString url;
    };
    const std::vector<Case> cases{
        {"no mapping: the system's trust, the address itself", [](TestTransport&) {},
         server_.baseUrl() + QStringLiteral("/api/ping")},
        {"another certificate trusted", [&](TestTransport& t) { t.mapHost(kHost, server_.port(), stranger); },
         TestTransport::tenantBaseUrl(QStringLiteral("acme")) + QStringLiteral("/api/ping")},
        {"its certificate names another host", [&](TestTransport& t) { t.mapHost(kHost, misnamed); },
         TestTransport::tenantBaseUrl(QStringLiteral("acme")) + QStringLiteral("/api/ping")},
    };
    for (const Case& c : cases) {
        // A new transport and client for each case, so no mapping or open connection carries over
        // from the one before.
        TestTransport transport;
        c.map(transport);
        HttpClient client(transport, Clock::system());
        EXPECT_EQ(failureKind(client, c.url), HttpClientError::Kind::badCertificate) << c.what;
    }
    // No request was counted on either server, so the fetches ended before any HTTP was handled.
    EXPECT_EQ(server_.traffic().requests, 0);
    EXPECT_EQ(misnamed.traffic().requests, 0);
}

}  // namespace
