#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWidget>

#include "features/point_of_sale/domain/entities/keypad_key.h"

namespace keypad_taps {

// Taps "1" and "Del" in turn on a shown pane, each until the pane has repainted.
template <class Pane>
void tapUntilRepainted(benchmark::State& state, Pane& pane) {
    const KeypadKey one{KeypadKeyType::number, QStringLiteral("1"), {}, {}, {}};
    const KeypadKey del{KeypadKeyType::backspace, QStringLiteral("Del"), QStringLiteral("backspace"), {}, {}};
    int n = 0;
    for (auto _ : state) {
        pane.onKeyTap(n++ % 2 == 0 ? one : del);
        QCoreApplication::processEvents();
        pane.repaint();
    }
}

}  // namespace keypad_taps
