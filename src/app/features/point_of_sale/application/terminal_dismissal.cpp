/*
 * Awaits the terminal's dismissal and swallows throws from both the call and the await; a null
 * terminal does nothing.
 */
#include "features/point_of_sale/application/terminal_dismissal.h"

#include "features/point_of_sale/domain/near_pay_service_contract.h"

QCoro::Task<> dismissTerminal(std::shared_ptr<NearPayServiceContract> terminal) {
    if (!terminal) co_return;
    try {
        auto dismissing = terminal->dismiss();
        co_await std::move(dismissing);
    } catch (...) {
        // the time limit speaks for it
    }
}
