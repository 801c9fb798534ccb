/*
 * Runs the employee search and keeps its hits in a member read through employees(). The emitted
 * state stays the initial one, so a finished search announces nothing by itself.
 */
#include "features/chats/view/state/tenant_data_bloc.h"

#include <QPointer>
#include <QUrl>

QCoro::Task<> TenantDataBloc::onEvent(TenantDataEvent event, Emitter emit) {
    if (std::holds_alternative<TenantDataInitialEvent>(event)) {
        emit(OptionState{});
        co_return;
    }
    const QString query = std::get<TenantDataSearchEmployee>(event).query;
    QPointer<TenantDataBloc> self(this);
    ApiPaginationParams params{std::nullopt,
                               QStringLiteral("?search=") + QString::fromLatin1(QUrl::toPercentEncoding(query))};
    const Result<TenantEmployeeSearchResult> found = co_await (*search_)(std::move(params));
    // Only the newest search keeps what it found.
    if (!self || emit.isDone() || !found) co_return;
    // A failed search has returned above, so the former hits stay.
    employees_ = found->data.employees;
}
