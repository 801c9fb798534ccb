/*
 * Narrows the bloc's general state signal to changes of its action slot, by comparing each new
 * value with the last one kept, and sorts such values into progress flags and failures for a view.
 */
#include "features/orders_delivery/view/widgets/shared/operation_follower.h"

#include "core/helpers/detached.h"

namespace delivery {

OperationFollower::OperationFollower(OrdersDeliveryBloc& bloc, QObject* owner, Handler onChange)
    : QObject(owner), bloc_(&bloc), onChange_(std::move(onChange)), last_(bloc.state().action) {
    connect(&bloc, &BlocBase::stateChanged, this, [this] {
        if (!bloc_) return;
        const OperationFlow now = bloc_->state().action;
        if (now == last_) return;
        // Stored before the call, so a state change made inside the handler is compared with this
        // value.
        last_ = now;
        if (onChange_) onChange_(now);
    });
}

const Failure* OperationProgress::follow(const OperationFlow& action) {
    if (action.isLoading()) {
        loading = true;
        return nullptr;
    }
    if (action.asLoaded()) {
        loading = false;
        pending = false;
        return nullptr;
    }
    if (const auto* outcome = action.asFailure()) {
        loading = false;
        pending = false;
        // A failure outcome without details still returns a non-null pointer, so null means no
        // failure.
        static const Failure none;
        return outcome->failure ? outcome->failure.get() : &none;
    }
    return nullptr;
}

void openAdaptiveModal(QWidget* opener, QWidget* content, AdaptiveModalOptions options) {
    // The values come in as parameters, which the coroutine frame keeps; captures would go with
    // the temporary lambda.
    detached([](QPointer<QWidget> context, QWidget* child, AdaptiveModalOptions o) -> QCoro::Task<> {
        if (!context) {
            delete child;
            co_return;
        }
        co_await AppModal::adaptive(context, child, std::move(o));
    }(opener, content, std::move(options)));
}

QString failureMessageIn(const Failure& failure, bool arabic) { return arabic ? failure.ar : failure.en; }

}  // namespace delivery
