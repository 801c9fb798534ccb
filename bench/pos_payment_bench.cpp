// Tender entry: a keypad tap on the payment pane, through the cart holder, until the pane has
// repainted, in both layouts (target: under 16 ms).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "features/point_of_sale/view/pages/pos_payment_pane.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "support/keypad_taps.h"

namespace {

// A tab of 30 lines in tender entry with a cash tender and five card tenders, the cash selected.
void fill(PosOrdersBloc& bloc) {
    bloc.add(PosOrdersCreateNewOrder{});
    for (int i = 0; i < 30; ++i) {
        PosItemEntity item;
        item.id = i + 1;
        item.name = QStringLiteral("{\"en\":\"Item %1\"}").arg(i + 1);
        item.price = Money::fromUnits(9);
        bloc.add(PosOrdersAddItem{item, 1});
    }
    bloc.add(PosOrdersSwitchView{PosViewMode::payment});
    bloc.add(PosOrdersAddTender{QStringLiteral("Cash"), Money::fromUnits(10), QStringLiteral("cash")});
    for (int i = 0; i < 5; ++i)
        bloc.add(PosOrdersAddTender{QStringLiteral("Card"), Money::fromUnits(20), QStringLiteral("card-%1").arg(i)});
    bloc.add(PosOrdersUpdatePaymentInput{QStringLiteral("1"), QStringLiteral("cash"), false});
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void BM_PaymentKeypadTapToRepaint(benchmark::State& state) {
    PosOrdersBloc bloc;
    fill(bloc);
    PaymentPane pane(bloc);
    const bool wide = state.range(0) == 1;
    pane.resize(wide ? 1200 : 420, 860);
    pane.show();
    QCoreApplication::processEvents();
    keypad_taps::tapUntilRepainted(state, pane);
    state.SetLabel(wide ? "wide" : "narrow");
}
BENCHMARK(BM_PaymentKeypadTapToRepaint)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
