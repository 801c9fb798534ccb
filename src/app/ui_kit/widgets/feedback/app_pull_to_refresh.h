#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractScrollArea;

// Pull to refresh for a list on the desktop: pulling past the top (a drag down, or the wheel
// turned on up while the list already shows its top) by `threshold` pixels asks for a refresh,
// once per pull (80 unless told).
class AppPullToRefresh : public QObject {
public:
    static constexpr int kThreshold = 80;

    AppPullToRefresh(QAbstractScrollArea* list, std::function<void()> onRefresh, QObject* parent = nullptr,
                     int threshold = kThreshold);
    // How far the current pull has gone.
    int pulled() const { return pulled_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool atTop() const;
    void pull(int by);

    QPointer<QAbstractScrollArea> list_;
    std::function<void()> onRefresh_;
    int threshold_;
    int pulled_ = 0;
    bool fired_ = false;
    bool pressed_ = false;
    int pressY_ = 0;
};
