#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "features/orders_management/view/state/orders_enums.h"
#include "features/orders_management/view/widgets/list/cursor_page_window.h"
#include "features/orders_management/view/widgets/shell/orders_shell_deps.h"

class QVBoxLayout;

// The active scope's view: the cards view (list and detail), the table or the kitchen board,
// built afresh when the view changes. It owns the page window the cards and table views share,
// so the page survives a switch between them.
class OrdersSplit : public QWidget {
public:
    explicit OrdersSplit(OrdersShellDeps deps, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    CursorPageWindow& window() { return window_; }
    std::optional<OrderView> view() const { return view_; }

private:
    void render();

    OrdersShellDeps deps_;
    CursorPageWindow window_;
    QVBoxLayout* box_;
    QPointer<QWidget> content_;
    std::optional<OrderView> view_;
};
