/*
 * Turns customer events into list states, with the last local list and the query in force as
 * shared memory between the handlers. Starting subscribes to the local customers, and each
 * delivery or failure comes back as an event instead of changing the state directly. A search
 * shows local matches at once and merges the server's answer later. An empty query_ means that no
 * search is in force and local updates may be shown.
 */
#include "features/point_of_sale/view/pos_customers_bloc.h"

#include <QPointer>
#include <unordered_set>

namespace {

constexpr std::chrono::milliseconds debounceDelay{400};

// Fields joined by a character no query holds after trimming, so a match never spans two.
QString haystackOf(const PosCustomerEntity& c) {
    return c.fullName.toLower() + u'\n' + c.phoneNumber.value_or(QString()).toLower() + u'\n' +
           c.email.value_or(QString()).toLower();
}

}  // namespace

PosCustomersBloc::PosCustomersBloc(std::shared_ptr<PosCustomerUseCase> useCase, Clock& clock, QObject* parent)
    : Bloc(PosCustomersState{PosCustomersInitial{}}, parent), useCase_(std::move(useCase)), clock_(clock) {}

PosCustomersBloc::~PosCustomersBloc() { close(); }

// The destructor calls this too, so it can run twice and each step must allow that. The timer and
// the subscription go first, so that they do not feed events to a closed bloc.
void PosCustomersBloc::close() {
    debounce_.reset();
    subscription_.cancel();
    BlocBase::close();
}

void PosCustomersBloc::searchDebounced(const QString& text) {
    // Each call restarts the delay: texts at 0 ms and 300 ms give one search, at 700 ms.
    debounce_.reset();
    if (isClosed()) return;
    if (text.trimmed().isEmpty()) {
        add(PosCustomersSearchCleared{});
        return;
    }
    QPointer<PosCustomersBloc> self(this);
    debounce_ = clock_.singleShot(debounceDelay, [self, text] {
        if (self) self->add(PosCustomersSearched{text});
    });
}

std::vector<PosCustomerEntity> PosCustomersBloc::localMatches(const QString& query) const {
    const QString needle = query.toLower();
    // The texts run parallel to local_, index by index. A size check alone would miss a new list
    // of the same length, so updated() must clear them whenever it replaces local_.
    if (haystacks_.size() != local_.size()) {
        haystacks_.clear();
        haystacks_.reserve(local_.size());
        for (const PosCustomerEntity& c : local_) haystacks_.push_back(haystackOf(c));
    }
    std::vector<PosCustomerEntity> matches;
    for (std::size_t i = 0; i < local_.size(); ++i)
        if (haystacks_[i].contains(needle)) matches.push_back(local_[i]);
    return matches;
}

QCoro::Task<> PosCustomersBloc::onEvent(PosCustomersEvent event, Emitter emit) {
    if (std::holds_alternative<PosCustomersSearched>(event)) {
        co_await searched(std::get<PosCustomersSearched>(event).query, emit);
    } else if (auto* create = std::get_if<PosCustomersCreateRequested>(&event)) {
        co_await createRequested(std::move(*create), emit);
    } else if (std::holds_alternative<PosCustomersStarted>(event)) {
        started(emit);
    } else if (auto* update = std::get_if<PosCustomersUpdated>(&event)) {
        updated(std::move(update->customers), emit);
    } else if (std::holds_alternative<PosCustomersSearchCleared>(event)) {
        // Emptying query_ also makes a search that still waits for the server drop its answer.
        query_.clear();
        showLocal(emit);
    } else if (auto* failed = std::get_if<PosCustomersStreamFailed>(&event)) {
        // The customers shown so far travel with the error, so the list does not vanish.
        emit(PosCustomersState{PosCustomersError{state().customers(), failed->message}});
    }
}

void PosCustomersBloc::started(const Emitter& emit) {
    emit(PosCustomersState{PosCustomersLoading{state().customers()}});
    // Cancelled before subscribing again, so a repeated start leaves one subscription in place.
    subscription_.cancel();
    QPointer<PosCustomersBloc> self(this);
    subscription_ = useCase_->watchCustomers(
        this,
        [self](const std::vector<PosCustomerEntity>& customers) {
            if (self) self->add(PosCustomersUpdated{customers});
        },
        [self](const db::DatabaseError& error) {
            if (self) self->add(PosCustomersStreamFailed{error.message()});
        });
}

void PosCustomersBloc::updated(std::vector<PosCustomerEntity> customers, const Emitter& emit) {
    local_ = std::move(customers);
    haystacks_.clear();
    // Sent after local_ is replaced, so a listener that calls latestLocalCustomers() gets the new
    // list even while a query keeps it from being shown.
    Q_EMIT localCustomersChanged();
    if (query_.isEmpty()) emit(PosCustomersState{PosCustomersLoaded{local_}});
}

void PosCustomersBloc::showLocal(const Emitter& emit) { emit(PosCustomersState{PosCustomersLoaded{local_}}); }

QCoro::Task<> PosCustomersBloc::searched(QString query, Emitter emit) {
    const QString q = query.trimmed();
    if (q.isEmpty()) {
        query_.clear();
        showLocal(emit);
        co_return;
    }
    // Set before the wait below, because it is what the late answer is compared with.
    query_ = q;
    emit(PosCustomersState{PosCustomersSearching{localMatches(q), q}});
    QPointer<PosCustomersBloc> self(this);
    Result<std::vector<PosCustomerEntity>> answer = co_await useCase_->searchCustomersRemote(q);
    // A clear handled during the wait empties query_, and the late answer must not replace the
    // full list. The bloc is tested first, since query_ is its member.
    if (!self || query_ != q) co_return;
    // Matched anew, as the local list may have changed during the wait. If the server fails, these
    // matches are the result and no error is shown.
    std::vector<PosCustomerEntity> local = localMatches(q);
    if (!answer) {
        emit(PosCustomersState{PosCustomersLoaded{std::move(local)}});
        co_return;
    }
    std::vector<PosCustomerEntity> merged = std::move(*answer);
    std::unordered_set<qint64> serverIds;
    serverIds.reserve(merged.size());
    // Server rows come first and win on equal ids: server 5 and 7 with local 7 and 9 give 5, 7, 9,
    // where 7 is the server's row.
    for (const PosCustomerEntity& c : merged) serverIds.insert(c.id);
    for (PosCustomerEntity& c : local)
        if (!serverIds.contains(c.id)) merged.push_back(std::move(c));
    emit(PosCustomersState{PosCustomersLoaded{std::move(merged)}});
}

QCoro::Task<> PosCustomersBloc::createRequested(PosCustomersCreateRequested request, Emitter emit) {
    // PosCustomerSelectionFlow::createCustomer relies on this state to tell this request's error
    // from an older one.
    emit(PosCustomersState{PosCustomersCreating{state().customers()}});
    QPointer<PosCustomersBloc> self(this);
    Result<PosCustomerEntity> created = co_await useCase_->createCustomer(
        std::move(request.phoneNumber), std::move(request.firstName), std::move(request.lastName),
        std::move(request.email));
    if (!self) co_return;
    // The list is read after the wait, so updates made meanwhile are kept. The created customer is
    // not added to it here.
    if (created) emit(PosCustomersState{PosCustomersLoaded{state().customers()}});
    else emit(PosCustomersState{PosCustomersError{state().customers(), created.error().en}});
}
