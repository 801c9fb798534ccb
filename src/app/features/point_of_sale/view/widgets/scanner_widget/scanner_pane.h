#pragma once

#include <QWidget>
#include <functional>

#include "features/point_of_sale/view/widgets/scanner_widget/scanner_items_view.h"

class PosOrdersBloc;
class QStackedLayout;
struct PosOrdersState;

// The lines of the cart's shown tab while scanning, rebuilt on every cart state: an animation
// with "Scan barcode to add product" while the tab has none, else a header card above the
// scanned items (grid and totals, or cards when narrow). The quick actions, when given, stand
// under it all except in the narrow layout.
class ScannerPane : public QWidget {
public:
    using QuickActionsFactory = std::function<QWidget*(QWidget* parent)>;

    ScannerPane(PosOrdersBloc& orders, bool narrow, QuickActionsFactory quickActions = {}, QWidget* parent = nullptr);

    bool showsEmpty() const;
    ScannerItemsView* itemsView() const { return items_; }

    // The selected line's index: -1 without lines; the last line when none (or an unknown
    // one) is selected.
    static int selectedIndex(const PosOrdersState& state);
    // What the items view shows for the cart state.
    static ScannerItemsView::Input inputOf(const PosOrdersState& state);

private:
    void render();

    PosOrdersBloc& orders_;
    QStackedLayout* body_;
    QWidget* empty_;
    QWidget* content_;
    ScannerItemsView* items_;
};
