#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <variant>

#include "core/state/bloc.h"
#include "features/chats/application/tenant_employee_search_use_case.h"

// The employee list's progress; only its first form exists.
struct TenantDataState {
    bool operator==(const TenantDataState&) const = default;
    QString describe() const { return QStringLiteral("TenantDataState.initial()"); }
};
struct OptionState {
    TenantDataState employeesList;
    bool operator==(const OptionState&) const = default;
    QString describe() const { return QStringLiteral("OptionState(employeesList: %1)").arg(employeesList.describe()); }
};

struct TenantDataInitialEvent {
    QString describe() const { return QStringLiteral("TenantDataEvent.initialEvent()"); }
    bool operator==(const TenantDataInitialEvent&) const = default;
};
// A search of the tenant's employees by name; a newer one cancels the one under way.
struct TenantDataSearchEmployee {
    QString query;
    QString describe() const {
        return QStringLiteral("TenantDataEvent.searchEmployee(query: %1 chars)").arg(query.size());
    }
    bool operator==(const TenantDataSearchEmployee&) const = default;
};
using TenantDataEvent = std::variant<TenantDataInitialEvent, TenantDataSearchEmployee>;

// The tenant's employees, the people a ticket can be raised for. The registry makes one per
// lookup; the root keeps one for the run.
class TenantDataBloc final : public Bloc<TenantDataEvent, OptionState> {
    Q_OBJECT
public:
    explicit TenantDataBloc(std::shared_ptr<TenantEmployeeSearchUseCase> search)
        : Bloc(OptionState{}), search_(std::move(search)) {}

    // The employees the latest search found.
    const QList<UserRef>& employees() const { return employees_; }

protected:
    QCoro::Task<> onEvent(TenantDataEvent event, Emitter emit) override;
    EventMode modeOf(std::size_t alternative) const override {
        return alternative == TenantDataEvent(TenantDataSearchEmployee{}).index() ? EventMode::restartable
                                                                                 : EventMode::sequential;
    }

private:
    std::shared_ptr<TenantEmployeeSearchUseCase> search_;
    QList<UserRef> employees_;
};
