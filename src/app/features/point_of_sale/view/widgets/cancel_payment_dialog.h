#pragma once

#include <QCoroTask>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

#include "core/helpers/money.h"
#include "features/point_of_sale/domain/entities/pos_orders_state.h"
#include "ui_kit/widgets/modals/dialog_presentation.h"

class Clock;
class NearPayBloc;
class NearPayServiceContract;
class PosOrdersBloc;
class QWidget;

// What the cashier chose in the cancellation dialog.
enum class CancelDialogResult { continuePaying, back, reversed };

// What the dialog shows of the tab, taken once when it opens.
struct CancelPaymentSnapshot {
    Money total;
    int itemCount = 0;
    // Tenders before the collection position, and approved ones after it, in list order.
    std::vector<TenderEntity> paidTenders;
    Money paidAmount;
    Money remaining;  // total - paid, within 0 and the total
    int percent = 0;  // paid share of the total, to the nearest whole number
    // Approved card tenders, in list order; those without a transaction id cannot be reversed here.
    std::vector<TenderEntity> approvedCards;

    static CancelPaymentSnapshot of(const SectionState& tab);
};

// What the dialog talks to; a missing one is taken from the context's scope, then the service
// registry (the clock: the system clock).
struct CancelPaymentServices {
    PosOrdersBloc* orders = nullptr;
    NearPayBloc* nearPay = nullptr;
    NearPayServiceContract* terminal = nullptr;
    Clock* clock = nullptr;
};

// The centred form of the dialog: 480 wide when more than 528 is available, else the width less
// 48; at most the larger of 80% of the height and 360 tall.
class CancelDialogType : public DialogPresentation {
public:
    CancelDialogType();
    // The largest panel for an available size.
    static QSize layoutModal(QSize available);
    QRect panelRect(QSize available, Qt::LayoutDirection direction, const HeightFor& heightFor) const override;
};

// Asks the cashier to confirm cancelling a collection with approved card payments, reverses each
// approved card on the terminal and completes with the choice: `reversed` once every card is
// reversed and confirmed, `back` to return to tender entry, `continuePaying` (or none) to go on.
QCoro::Task<std::optional<CancelDialogResult>> showCancelPaymentDialog(QWidget* context, SectionState tab,
                                                                        CancelPaymentServices services = {});
