/*
 * Chooses the kind of modal and its size limits from the given sizes alone, without state.
 */
#include "features/point_of_sale/view/widgets/modals/pos_modal_layout.h"

#include <algorithm>

PosModalType posModalTypeFor(qreal windowWidth) {
    return windowWidth < 640 ? PosModalType::bottomSheet : PosModalType::dialog;
}

PosModalConstraints WideDialogType::layoutModal(QSizeF available) {
    const qreal w = available.width();
    const qreal h = available.height();
    qreal width = w >= 1400 ? 680 : 560;
    if (w <= width + 48) width = std::max<qreal>(0, w - 48);
    qreal maxHeight = 0.8 * h;
    // At a height of 420, 80 % is 336, so 360 is used.
    if (h >= 408) maxHeight = std::max<qreal>(360, maxHeight);
    return PosModalConstraints{width, 0, maxHeight};
}
