/*
 * Measures how far the device clock is from one NTP server with a single UDP request. query() runs
 * an SntpExchange, which sends the packet from request(), waits for a datagram that echoes its
 * timestamp and passes it to evaluate() for checking and arithmetic. An answer, a socket error and
 * the timeout all end in finish(), which stores the result before it signals. request() and
 * evaluate() are static and use no socket or clock, so they work on plain bytes and times.
 */
#include "core/services/trusted_time/sntp_client.h"

#include <QNetworkDatagram>
#include <QObject>
#include <QUdpSocket>
#include <algorithm>
#include <memory>
#include <optional>

#include <qcoro/qcorosignal.h>

#include "core/helpers/clock.h"
#include "core/services/trusted_time/ntp_timestamp.h"

namespace {

// Byte positions in the 48-byte NTP header. A server copies the client's transmit field (40) into
// the originate field (24) of its reply, which is what ties an answer to its request.
constexpr int kPacketSize = 48;
constexpr int kOriginateOffset = 24;
constexpr int kReceiveOffset = 32;
constexpr int kTransmitOffset = 40;

// One request and its answer on its own socket; emits finished() once.
class SntpExchange final : public QObject {
    Q_OBJECT
public:
    SntpExchange(Clock& clock, NtpServer server, std::chrono::milliseconds timeout)
        : clock_(clock), server_(std::move(server)), timeout_(timeout) {}

    void start() {
        connect(&socket_, &QUdpSocket::connected, this, &SntpExchange::send);
        connect(&socket_, &QUdpSocket::readyRead, this, &SntpExchange::receive);
        connect(&socket_, &QUdpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
            finish(std::unexpected(QStringLiteral("NTP query to %1 failed: %2").arg(server_.host, socket_.errorString())));
        });
        // Started before connectToHost, so the limit covers the host lookup as well as the wait
        // for the reply.
        timer_ = clock_.singleShot(timeout_, [this] {
            finish(std::unexpected(QStringLiteral("NTP query to %1 timed out after %2 ms")
                                       .arg(server_.host)
                                       .arg(timeout_.count())));
        });
        socket_.connectToHost(server_.host, server_.port);
    }

    bool isFinished() const { return result_.has_value(); }
    // Call only once isFinished() is true; before that there is no value to dereference.
    std::expected<SntpAnswer, QString> result() const { return *result_; }

Q_SIGNALS:
    void finished();

private:
    void send() {
        // Read after the host lookup, right before the write, so the lookup does not count as time
        // on the wire.
        t1Ms_ = clock_.nowMs();
        transmit_ = ntp_timestamp::fromUnixMs(t1Ms_);
        if (socket_.write(SntpClient::request(transmit_)) != kPacketSize)
            finish(std::unexpected(QStringLiteral("NTP query to %1 could not be sent").arg(server_.host)));
    }

    void receive() {
        while (!isFinished() && socket_.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket_.receiveDatagram();
            // A stray datagram that answers no request of ours is skipped; the wait goes on.
            if (transmit_ == 0 || !answersRequest(datagram.data())) continue;
            // A reply that echoes our timestamp ends the exchange even when evaluate() rejects it,
            // for instance because the server is unsynchronised.
            finish(SntpClient::evaluate(datagram.data(), transmit_, t1Ms_, clock_.nowMs()));
        }
    }

    bool answersRequest(const QByteArray& reply) const {
        return reply.size() >= kPacketSize && ntp_timestamp::read64(reply.constData(), kOriginateOffset) == transmit_;
    }

    // The first outcome wins and later calls do nothing. The result is stored before abort(), so a
    // socket signal raised by the abort finds the exchange finished.
    void finish(std::expected<SntpAnswer, QString> result) {
        if (isFinished()) return;
        result_ = std::move(result);
        timer_.reset();
        socket_.abort();
        Q_EMIT finished();
    }

    Clock& clock_;
    NtpServer server_;
    std::chrono::milliseconds timeout_;
    QUdpSocket socket_;
    std::unique_ptr<ClockTimer> timer_;
    // Zero until send() has run; receive() skips whatever arrives before then.
    quint64 transmit_ = 0;
    qint64 t1Ms_ = 0;
    std::optional<std::expected<SntpAnswer, QString>> result_;
};

}  // namespace

SntpClient::SntpClient(Clock& clock, std::chrono::milliseconds timeout) : clock_(clock), timeout_(timeout) {}

QByteArray SntpClient::request(quint64 transmitTimestamp) {
    QByteArray packet(kPacketSize, '\0');
    packet[0] = static_cast<char>((4 << 3) | 3);  // no leap warning, version 4, client
    ntp_timestamp::write64(packet.data(), kTransmitOffset, transmitTimestamp);
    return packet;
}

std::expected<SntpAnswer, QString> SntpClient::evaluate(const QByteArray& reply, quint64 requestTransmit, qint64 t1Ms,
                                                        qint64 t4Ms) {
    // Must come first: read64 does no bounds check of its own.
    if (reply.size() < kPacketSize) return std::unexpected(QStringLiteral("NTP reply too short"));
    const char* data = reply.constData();
    if (ntp_timestamp::read64(data, kOriginateOffset) != requestTransmit) 
        return std::unexpected(QStringLiteral("NTP reply does not answer the request"));
    // The first byte packs three fields: 0x24 gives leap 0, version 4 and mode 4, a normal server
    // reply.
    const int leap = (static_cast<quint8>(data[0]) >> 6) & 0x3;
    const int version = (static_cast<quint8>(data[0]) >> 3) & 0x7;
    const int mode = static_cast<quint8>(data[0]) & 0x7;
    const int stratum = static_cast<quint8>(data[1]);
    if (mode != 4 && mode != 5) return std::unexpected(QStringLiteral("NTP reply is not from a server"));
    if (version < 1 || version > 4) return std::unexpected(QStringLiteral("NTP reply has an unknown version"));
    if (leap == 3 || stratum == 0 || stratum > 15)
        return std::unexpected(QStringLiteral("NTP server is not synchronised"));
    const quint64 receive = ntp_timestamp::read64(data, kReceiveOffset);
    const quint64 transmit = ntp_timestamp::read64(data, kTransmitOffset);
    if (receive == 0 || transmit == 0) return std::unexpected(QStringLiteral("NTP reply carries no time"));

    const qint64 t2Ms = ntp_timestamp::toUnixMs(receive);
    const qint64 t3Ms = ntp_timestamp::toUnixMs(transmit);
    SntpAnswer answer;
    // Averaging both directions cancels the travel time if it is equal each way. With t1=1000,
    // t2=1600, t3=1610 and t4=1110 the offset is (600 + 500) / 2 = 550, and the round trip is 110
    // - 10 = 100.
    answer.offsetMs = ((t2Ms - t1Ms) + (t3Ms - t4Ms)) / 2;
    // Rounding to milliseconds or a clock step can push the difference below zero, hence the
    // clamp.
    answer.roundTripMs = std::max<qint64>(0, (t4Ms - t1Ms) - (t3Ms - t2Ms));
    answer.networkTime = QDateTime::fromMSecsSinceEpoch(t1Ms + answer.offsetMs, Qt::UTC);
    return answer;
}

QCoro::Task<std::expected<SntpAnswer, QString>> SntpClient::query(NtpServer server) {
    if (server.host.isEmpty()) co_return std::unexpected(QStringLiteral("NTP server has no host name"));
    auto exchange = std::make_unique<SntpExchange>(clock_, std::move(server), timeout_);
    exchange->start();
    // start() may already have finished the exchange; waiting for a signal emitted earlier would
    // never resume.
    if (!exchange->isFinished()) co_await qCoro(exchange.get(), &SntpExchange::finished);
    co_return exchange->result();
}

#include "sntp_client.moc"
