#pragma once

#include <QFile>
#include <QTimer>
#include <algorithm>
#include <unistd.h>

// The process's resident memory, read from /proc every few milliseconds while the sampler lives
// (the event loop must run); peakBytes() is the largest reading.
class RssSampler {
public:
    RssSampler() {
        sample();
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { sample(); });
        timer_.start();
    }

    static qint64 residentBytes() {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly)) return 0;
        const QList<QByteArray> fields = statm.readAll().split(' ');
        return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
    }
    qint64 peakBytes() {
        sample();
        return peak_;
    }

private:
    void sample() { peak_ = std::max(peak_, residentBytes()); }

    QTimer timer_;
    qint64 peak_ = 0;
};
