/*
 * Loads a remote field's options page by page and shows the loading state in the panel. Opening,
 * searching, nearing the end and retrying lead to fetchPage, a coroutine that replaces the list
 * with page 1 or extends it with a later page. The loading flags hold back a second load of the
 * same kind, while generation_ and the search texts decide whether an answer still fits. Captions
 * live apart from the list in labels_, so a chosen value keeps its caption when a search replaces
 * the options.
 */
#include "core/dynamic_form/widgets/paginated_select_field.h"

#include <QPointer>
#include <QSet>
#include <QTimer>

#include "core/helpers/clock.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/search/app_search_bar.h"

// The field is copied into the base, not moved, because the searchable argument and the body still
// read it.
PaginatedSelectField::PaginatedSelectField(DynamicFilterField field, QJsonValue value, OnChanged onChanged,
                                           RemoteOptionsFetcher fetch, Clock& clock, QWidget* parent)
    : SelectFieldBase(field, std::move(value), std::move(onChanged), field.remote && field.remote->allowSearch, 280, parent),
      fetch_(std::move(fetch)), clock_(clock) {
    setObjectName(QStringLiteral("paginatedSelectField"));
    options_ = dedupe(field.options);
    remember(field.options);
    hasMore_ = field.remote && field.remote->hasMoreOptions;
    // Drawn once labels_ is filled; during the base constructor a virtual call cannot reach this
    // class's labelForValue.
    renderLine();
}

PaginatedSelectField::~PaginatedSelectField() { debounce_.reset(); }

// The prefix keeps types apart: the string "1" becomes "s:1" and the number 1 becomes "n:1".
// Seventeen digits are enough to tell any two different doubles apart.
QString PaginatedSelectField::keyOf(const QJsonValue& value) {
    if (value.isString()) return QStringLiteral("s:") + value.toString();
    if (value.isDouble()) return QStringLiteral("n:") + QString::number(value.toDouble(), 'g', 17);
    return QStringLiteral("o:") + valueText(value);
}

// The first option with a given key wins and the order is kept, so appending a page never moves
// rows already listed.
QList<DynamicFilterOption> PaginatedSelectField::dedupe(const QList<DynamicFilterOption>& options) {
    QSet<QString> seen;
    QList<DynamicFilterOption> out;
    for (const DynamicFilterOption& option : options) {
        const QString key = keyOf(option.value);
        if (seen.contains(key)) continue;
        seen.insert(key);
        out.append(option);
    }
    return out;
}

// A later option with the same key replaces the earlier one, so the newest caption is shown.
void PaginatedSelectField::remember(const QList<DynamicFilterOption>& options) {
    for (const DynamicFilterOption& option : options) labels_.insert(keyOf(option.value), option);
}

QString PaginatedSelectField::labelForValue(const QJsonValue& value) const {
    const auto found = labels_.constFind(keyOf(value));
    return found != labels_.constEnd() ? optionLabel(*found) : valueText(value);
}

QString PaginatedSelectField::subtitleOf(const DynamicFilterOption& option) const {
    if (!option.raw) return {};
    for (const char* key : {"phone_number", "phone", "national_id"}) {
        const QJsonValue entry = option.raw->value(QString::fromLatin1(key));
        if (entry.isUndefined() || entry.isNull()) continue;
        return valueText(entry);
    }
    return {};
}

void PaginatedSelectField::setSeeds(const QList<DynamicFilterOption>& seeds) {
    remember(seeds);
    // Once the field has been opened the list belongs to the server's answers, and new seeds only
    // add captions.
    if (!opened_ && !seeds.isEmpty()) {
        options_ = dedupe(options_ + seeds);
        renderPanel();
    }
}

void PaginatedSelectField::opened() {
    if (opened_) return;
    opened_ = true;
    loadFirstPage();
}

void PaginatedSelectField::searchChanged(const QString& text) {
    // Each keystroke drops the waiting timer and starts a new one: keys at 0 and 200 ms give one
    // search at 550 ms.
    debounce_.reset();
    QPointer<PaginatedSelectField> self(this);
    debounce_ = clock_.singleShot(kDebounce, [self, text] {
        if (!self) return;
        self->search_ = text.trimmed();
        self->loadFirstPage();
    });
}

// Drops a search that is still waiting. If a first page is loading for a typed text, it finds
// search_ changed when it ends and loads again without the text.
void PaginatedSelectField::closed() {
    debounce_.reset();
    search_.clear();
    renderPanel();
}

void PaginatedSelectField::choosing(const DynamicFilterOption& option) { remember({option}); }

void PaginatedSelectField::closeAfterChoice() {
    QPointer<PaginatedSelectField> self(this);
    // Waits for the next turn of the event loop, so the panel is not hidden inside its own tap
    // handling. It may have been closed or destroyed by then, hence both checks.
    QTimer::singleShot(0, this, [self] {
        if (self && self->isOpen()) self->close();
    });
}

void PaginatedSelectField::loadFirstPage() {
    if (!field().remote) return;
    if (loadingFirst_) return;  // the running one reloads when it ends if the search moved on
    fetchPage(false);
}

void PaginatedSelectField::loadNextPage() {
    // A failed page blocks further loads here, so scrolling near the end does not repeat the
    // request; retryNextPage clears the flag first. During a first page nothing is appended, as
    // the list is about to be replaced.
    if (!field().remote || loadingMore_ || !hasMore_ || nextError_ || loadingFirst_) return;
    fetchPage(true);
}

void PaginatedSelectField::moreRequested() {
    if (nextError_) retryNextPage();
    else loadNextPage();
}

void PaginatedSelectField::retryNextPage() {
    nextError_ = false;
    loadNextPage();
}

QCoro::Task<> PaginatedSelectField::fetchPage(bool next) {
    const DynamicFilterRemote remote = *field().remote;
    // A next page continues the listed list, with the search it was loaded with.
    const QString search = next ? listSearch_ : search_;
    const int page = next ? page_ + 1 : 1;
    if (next) {
        loadingMore_ = true;
    } else {
        // A first page may start while a next page is still running. If page 3 was asked for at
        // generation 1 and a search raises it to 2, the late page 3 is dropped below.
        ++generation_;
        loadingFirst_ = true;
        firstError_ = false;
        nextError_ = false;
    }
    const quint64 generation = generation_;
    renderPanel();
    // The fetcher and the remote settings are copied into the coroutine's frame, so they stay
    // valid if the field is destroyed during the wait.
    const auto fetch = fetch_;
    QPointer<PaginatedSelectField> self(this);
    Result<RemoteOptionsPage> result = co_await fetch(remote, page, search);
    // Must come before any member is touched, because the field may have gone while waiting.
    if (!self) co_return;
    if (next) {
        loadingMore_ = false;
        if (generation != generation_) {  // the list was replaced meanwhile
            renderPanel();
            co_return;
        }
    } else {
        // Cleared before the check below, since loadFirstPage returns at once while this flag is
        // set.
        loadingFirst_ = false;
        if (search != search_) {  // a newer search came in while this page loaded
            renderPanel();
            loadFirstPage();
            co_return;
        }
    }
    // A failure leaves the list and page_ as they were, so a retry asks for the same page again.
    if (!result) {
        if (next) nextError_ = true;
        else firstError_ = true;
        renderPanel();
        co_return;
    }
    const RemoteOptionsPage& answer = *result;
    // An empty first page without a search text does not wipe options already listed; an empty
    // answer to a search does replace them.
    if (!next && answer.options.isEmpty() && !options_.isEmpty() && search.isEmpty()) {
        nextError_ = false;
        hasMore_ = answer.hasMore;
        log_(QStringLiteral("%1: empty page 1 — kept %2 seeded options").arg(remote.fullUrl).arg(options_.size()));
        renderPanel();
        co_return;
    }
    const qsizetype before = options_.size();
    const QList<DynamicFilterOption> merged = next ? dedupe(options_ + answer.options) : dedupe(answer.options);
    const bool grew = merged.size() > before;
    options_ = merged;
    remember(options_);
    page_ = page;
    listSearch_ = search;
    // A next page that brings nothing new ends the paging, whatever the server says. With 20
    // options listed and the same 20 sent again, the merged list stays at 20 and hasMore_ becomes
    // false, so a repeating server cannot cause endless loads.
    hasMore_ = (!next || grew) ? answer.hasMore : false;
    nextError_ = false;
    log_(QStringLiteral("%1 p%2 \"%3\" → %4 (%5, %6)")
             .arg(remote.fullUrl)
             .arg(page)
             .arg(search)
             .arg(answer.options.size())
             .arg(options_.size())
             .arg(hasMore_ ? QStringLiteral("more") : QStringLiteral("end")));
    renderPanel();
}

void PaginatedSelectField::renderPanel() {
    // The base sets the rows first; body and footer follow from the flags. The loading and error
    // bodies appear only while the list is empty, and a reload over existing rows shows the thin
    // progress instead.
    SelectFieldBase::renderPanel();
    FilterOptionsPanel* p = panel();
    if (!p) return;
    if (options_.isEmpty()) {
        if (loadingFirst_) p->setBody(FilterOptionsPanel::Body::loading);
        else if (firstError_) p->setBody(FilterOptionsPanel::Body::error);
        else p->setBody(FilterOptionsPanel::Body::empty);
        p->setFooter(FilterOptionsPanel::Footer::none);
        p->setThinProgress(false);
        return;
    }
    p->setBody(FilterOptionsPanel::Body::list);
    p->setThinProgress(loadingFirst_);
    if (!hasMore_ || !field().remote) p->setFooter(FilterOptionsPanel::Footer::none);
    else if (loadingMore_) p->setFooter(FilterOptionsPanel::Footer::loadingMore);
    else if (nextError_) p->setFooter(FilterOptionsPanel::Footer::retry);
    else p->setFooter(FilterOptionsPanel::Footer::loadMore);
}
