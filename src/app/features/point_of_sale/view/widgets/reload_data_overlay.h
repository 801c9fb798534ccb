#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/components/database/engine/watch_hub.h"
#include "core/components/database/tables/sync/dataset_sync_progress_table.h"
#include "core/helpers/clock.h"
#include "core/helpers/result.h"

class DataReloadUseCase;
class QVariantAnimation;

// What the overlay watches and starts: the bootstrap phase, the per-dataset progress rows and the
// engine's single-flight reload. Tests pass their own.
struct ReloadDataSource {
    using ProgressRows = std::vector<db::DatasetSyncProgressData>;
    std::function<db::WatchSubscription(QObject*, std::function<void(const QString&)>)> watchPhase;
    std::function<db::WatchSubscription(QObject*, std::function<void(const ProgressRows&)>)> watchProgress;
    std::function<QCoro::Task<Result<void>>()> reloadAll;

    static ReloadDataSource of(std::shared_ptr<DataReloadUseCase> reload);
};

enum class ReloadStatus { idle, loading, done, failed };
enum class ReloadItemStatus { waiting, active, done };

class ReloadHeaderIcon;
class ReloadDatasetRow;
class ReloadProgressBar;
class KitText;
class AppActionButton;

// The full-window panel of a data reload: the overall percentage, one row per dataset with its
// count, the elapsed time, and success or, after the retries, failure. It only observes the phase
// and the progress rows; its one command is the reload, retried after 5, 10, 20, 30 and 60 s while
// it is open. A reload it did not start that shows no progress for 5 s offers Retry, which joins
// the running reload or starts one.
class ReloadDataOverlay : public QWidget {
public:
    struct Dataset {
        QString key;
        QString icon;
    };
    // "categories", "items", "customers", in this order.
    static const std::vector<Dataset>& datasets();
    static QString displayName(const QString& key, bool arabic);
    static constexpr std::chrono::seconds kStallWindow{5};
    static const std::vector<std::chrono::seconds>& retryDelays();

    ReloadDataOverlay(ReloadDataSource source, std::function<void()> onDismiss, Clock& clock,
                      QWidget* parent = nullptr);
    ~ReloadDataOverlay() override;

    // The fraction 0..1 of the header.
    static double overallPercent(ReloadStatus status, const std::map<QString, db::DatasetSyncProgressData>& latest,
                                 const std::map<QString, qint64>& shown);
    static QString formatElapsed(qint64 seconds);
    static ReloadItemStatus itemStatus(const db::DatasetSyncProgressData* row);

    ReloadStatus status() const { return status_; }
    qint64 elapsedSeconds() const { return elapsedSeconds_; }
    int retryAttempt() const { return retryAttempt_; }
    std::optional<qint64> shownCount(const QString& key) const;
    bool retryOffered() const;
    QString percentText() const;
    QString subtitleText() const;
    QString statusLineText() const;
    QString elapsedText() const;
    QWidget* card() const { return card_; }
    ReloadDatasetRow* row(int index) const { return rows_.at(std::size_t(index)); }
    // Starts a reload as Reload Data and Retry do.
    void startReload();
    // Jumps to the end of the entry animation and of the bars' easing.
    void finishEntry();
    // While the card grows in, the overlay is opaque and draws a picture of what lies beneath it,
    // taken when it is shown, under its scrim: each frame of the entry repaints the overlay alone,
    // not the whole window beneath. Once the card has grown in, the window beneath is painted
    // again. Null outside the entry.
    const QPixmap& backdrop() const { return backdrop_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void subscribe();
    void onPhase(const QString& phase);
    void onProgress(const ReloadDataSource::ProgressRows& rows);
    void ensureTimersRunning();
    void stopTimers();
    void tick();
    void countStep();
    void fireReload();
    QCoro::Task<> runReload(int generation);
    QString activeDatasetName() const;
    void placeCard();
    void render();
    void takeBackdrop();
    void dropBackdrop();

    ReloadDataSource source_;
    std::function<void()> onDismiss_;
    Clock& clock_;
    ReloadStatus status_ = ReloadStatus::idle;
    std::map<QString, db::DatasetSyncProgressData> latest_;
    std::map<QString, qint64> shown_;
    qint64 elapsedSeconds_ = 0;
    std::optional<QDateTime> startedAt_;
    std::chrono::milliseconds lastProgressAt_{0};
    int retryAttempt_ = 0;
    // Bumped by each reload this panel starts; a failure of an older one is ignored.
    int generation_ = 0;
    bool startedHere_ = false;
    db::WatchSubscription phaseSubscription_;
    db::WatchSubscription progressSubscription_;
    std::unique_ptr<ClockTimer> ticker_;
    std::unique_ptr<ClockTimer> counter_;
    std::unique_ptr<ClockTimer> retryTimer_;
    QVariantAnimation* entry_ = nullptr;
    double entryValue_ = 0;
    QPixmap backdrop_;

    QWidget* card_ = nullptr;
    ReloadHeaderIcon* headerIcon_ = nullptr;
    KitText* title_ = nullptr;
    KitText* subtitle_ = nullptr;
    KitText* percent_ = nullptr;
    ReloadProgressBar* overallBar_ = nullptr;
    std::vector<ReloadDatasetRow*> rows_;
    QWidget* statusLine_ = nullptr;
    QWidget* statusIcon_ = nullptr;
    KitText* statusText_ = nullptr;
    AppActionButton* back_ = nullptr;
    AppActionButton* reload_ = nullptr;
    AppActionButton* retryButton_ = nullptr;
    QWidget* elapsed_ = nullptr;
    KitText* elapsedLabel_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
