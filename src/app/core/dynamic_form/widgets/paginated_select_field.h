#pragma once

#include <QHash>
#include <memory>

#include "core/dynamic_form/models/remote_options.h"
#include "core/dynamic_form/widgets/filter_fields/select_field_base.h"
#include "core/services/logging/dev_log.h"

class Clock;
class ClockTimer;

// The select editor of a field whose options live on the server: the seeds at once, page 1 on
// the first opening, further pages near the list's end or on "Load more", and a server search
// 350 ms after the last keystroke when the source allows it. Loads of one kind never overlap; an
// answer counts only for the list it was asked for (a newer search loads again when the running
// first page ends), and answers that arrive after the field is gone are dropped.
class PaginatedSelectField final : public SelectFieldBase {
public:
    static constexpr std::chrono::milliseconds kDebounce{350};

    PaginatedSelectField(DynamicFilterField field, QJsonValue value, OnChanged onChanged, RemoteOptionsFetcher fetch,
                         Clock& clock, QWidget* parent = nullptr);
    ~PaginatedSelectField() override;

    QList<DynamicFilterOption> listedOptions() const override { return options_; }
    // New seed options (the caller rebuilt the field with another list).
    void setSeeds(const QList<DynamicFilterOption>& seeds);

    bool hasMore() const { return hasMore_; }
    int page() const { return page_; }
    bool loadingFirst() const { return loadingFirst_; }
    bool loadingMore() const { return loadingMore_; }
    bool firstPageError() const { return firstError_; }
    bool nextPageError() const { return nextError_; }
    const QString& searchText() const { return search_; }
    void loadFirstPage();
    void loadNextPage();
    void retryNextPage();

protected:
    QString labelForValue(const QJsonValue& value) const override;
    QString subtitleOf(const DynamicFilterOption& option) const override;
    void opened() override;
    void searchChanged(const QString& text) override;
    void closed() override;
    void choosing(const DynamicFilterOption& option) override;
    void closeAfterChoice() override;
    void retryRequested() override { loadFirstPage(); }
    void moreRequested() override;
    void nearEnd() override { loadNextPage(); }
    void renderPanel() override;

private:
    QCoro::Task<> fetchPage(bool next);
    void remember(const QList<DynamicFilterOption>& options);
    static QString keyOf(const QJsonValue& value);
    static QList<DynamicFilterOption> dedupe(const QList<DynamicFilterOption>& options);

    RemoteOptionsFetcher fetch_;
    Clock& clock_;
    QList<DynamicFilterOption> options_;
    QHash<QString, DynamicFilterOption> labels_;
    QString search_;      // the text the next first page asks for
    QString listSearch_;  // the text the listed options were loaded with
    int page_ = 1;
    bool opened_ = false;
    bool loadingFirst_ = false;
    bool loadingMore_ = false;
    bool firstError_ = false;
    bool nextError_ = false;
    bool hasMore_ = false;
    quint64 generation_ = 0;  // rises with each first page: older next pages are dropped
    std::unique_ptr<ClockTimer> debounce_;
    DevChannelLog log_ = DevLog::channel(QStringLiteral("select"));
};
