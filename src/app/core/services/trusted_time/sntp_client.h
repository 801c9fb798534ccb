#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <expected>

#include <QCoroTask>

class Clock;

// One NTP server: a host name (or address) and its UDP port.
struct NtpServer {
    QString host;
    quint16 port = 123;
    bool operator==(const NtpServer&) const = default;
};

// The outcome of one query.
struct SntpAnswer {
    qint64 offsetMs = 0;     // network time minus device time
    qint64 roundTripMs = 0;  // time on the wire, the server's own processing left out
    QDateTime networkTime;   // device time at the start of the query plus the offset (UTC)
};

// A simple NTP (SNTP, RFC 4330) client over QUdpSocket. Device time and the wait for the
// answer go through the Clock.
class SntpClient {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{5000};

    explicit SntpClient(Clock& clock, std::chrono::milliseconds timeout = kDefaultTimeout);

    // Resolves the host, sends one request and waits for the answer; an error text otherwise.
    QCoro::Task<std::expected<SntpAnswer, QString>> query(NtpServer server);

    // The answer for a server reply to a request sent with the transmit timestamp
    // `requestTransmit` at device time t1, received at device time t4; an error text for a
    // reply that is malformed, unsynchronised or does not answer that request.
    static std::expected<SntpAnswer, QString> evaluate(const QByteArray& reply, quint64 requestTransmit,
                                                       qint64 t1Ms, qint64 t4Ms);
    // A client request (mode 3, version 4) carrying the transmit timestamp.
    static QByteArray request(quint64 transmitTimestamp);

private:
    Clock& clock_;
    std::chrono::milliseconds timeout_;
};
