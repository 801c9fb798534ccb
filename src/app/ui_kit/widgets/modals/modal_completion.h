#pragma once

#include <QObject>
#include <QVariant>

// The end of one modal route, kept apart from the route so that a launcher waiting on it
// still hears it when the route goes with its window; it removes itself after saying it.
class ModalCompletion : public QObject {
    Q_OBJECT
public:
    ModalCompletion() = default;
    void complete(const QVariant& result, bool hasResult) {
        if (done_) return;
        done_ = true;
        Q_EMIT finished(result, hasResult);
        deleteLater();
    }
    bool isDone() const { return done_; }

Q_SIGNALS:
    void finished(QVariant result, bool hasResult);

private:
    bool done_ = false;
};
