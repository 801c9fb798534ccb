#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "features/orders_management/view/widgets/shell/orders_shell_deps.h"

class QVBoxLayout;

// The orders page's shell by window width: the wide shell from 920, the mobile shell below.
// Crossing 920 swaps them; the state holder above keeps dataset, tab, view, search, filters
// and selection.
class OrdersV2Shell : public QWidget {
public:
    explicit OrdersV2Shell(OrdersShellDeps deps, QWidget* parent = nullptr);

    QWidget* shell() const { return shell_; }
    bool isWide() const { return wide_.value_or(false); }
    int swaps() const { return swaps_; }
    // Follows the window's width now (resizes do it themselves).
    void follow();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow();

    OrdersShellDeps deps_;
    QVBoxLayout* box_;
    QPointer<QWidget> shell_;
    QPointer<QWidget> watched_;
    std::optional<bool> wide_;
    int swaps_ = 0;
};
