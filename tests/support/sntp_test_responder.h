#pragma once

#include <QObject>
#include <QUdpSocket>
#include <functional>

// An NTP server on 127.0.0.1 with a free UDP port, for tests. It answers each request with
// its time source plus a set offset, or stays silent.
class SntpTestResponder : public QObject {
    Q_OBJECT
public:
    explicit SntpTestResponder(QObject* parent = nullptr);

    quint16 port() const { return socket_.localPort(); }

    // Where "now" comes from (milliseconds since 1970); the system clock by default.
    void setTimeSource(std::function<qint64()> nowMs) { nowMs_ = std::move(nowMs); }
    void setOffsetMs(qint64 offset) { offsetMs_ = offset; }
    // A silent responder reads requests and answers none.
    void setSilent(bool silent) { silent_ = silent; }
    // Stratum of the answers (0: "kiss of death", an unsynchronised server).
    void setStratum(int stratum) { stratum_ = stratum; }

    int requestCount() const { return requests_; }
    // A request arrived that it has not read yet.
    bool hasUnread() const { return socket_.hasPendingDatagrams(); }

private:
    void answer();

    QUdpSocket socket_;
    std::function<qint64()> nowMs_;
    qint64 offsetMs_ = 0;
    bool silent_ = false;
    int stratum_ = 1;
    int requests_ = 0;
};
