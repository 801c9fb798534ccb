/*
 * Replies over loopback UDP with a 48-byte NTP packet stamped from the time source plus the
 * offset; the event loop must run, since readyRead drives it.
 */
#include "support/sntp_test_responder.h"

#include <QDateTime>
#include <QNetworkDatagram>

#include "core/services/trusted_time/ntp_timestamp.h"

SntpTestResponder::SntpTestResponder(QObject* parent)
    : QObject(parent), nowMs_([] { return QDateTime::currentMSecsSinceEpoch(); }) {
    socket_.bind(QHostAddress::LocalHost, 0);
    connect(&socket_, &QUdpSocket::readyRead, this, &SntpTestResponder::answer);
}

void SntpTestResponder::answer() {
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram request = socket_.receiveDatagram();
        // Counted before the check, so requests left unanswered or too short count too.
        ++requests_;
        if (silent_ || request.data().size() < 48) continue;
        QByteArray reply(48, '\0');
        // Bits 3 to 5 hold the version: a first byte of 0x23 gives 4, and the reply's becomes
        // 0x24.
        const int version = (static_cast<quint8>(request.data()[0]) >> 3) & 0x7;
        reply[0] = static_cast<char>((version << 3) | 4);  // no leap warning, server
        reply[1] = static_cast<char>(stratum_);
        reply[2] = 4;                                      // poll
        reply[3] = static_cast<char>(-20);                 // precision, about 1 µs
        reply.replace(12, 4, "LOCL");
        const quint64 now = ntp_timestamp::fromUnixMs(nowMs_() + offsetMs_);
        ntp_timestamp::write64(reply.data(), 16, now);                                        // reference
        // The client's own transmit time goes back to it, which lets it match the reply to its
        // request.
        ntp_timestamp::write64(reply.data(), 24, ntp_timestamp::read64(request.data().constData(), 40));  // originate
        ntp_timestamp::write64(reply.data(), 32, now);                                        // receive
        ntp_timestamp::write64(reply.data(), 40, now);                                        // transmit
        socket_.writeDatagram(request.makeReply(reply));
    }
}
