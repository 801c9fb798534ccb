#pragma once

#include <QSizeF>

// How a point-of-sale dialog opens for a window width: a bottom sheet below 640, else a dialog.
enum class PosModalType { bottomSheet, dialog };
PosModalType posModalTypeFor(qreal windowWidth);

// The size limits of a modal: a fixed width, a height between the two bounds.
struct PosModalConstraints {
    qreal width = 0;
    qreal minHeight = 0;
    qreal maxHeight = 0;
    bool operator==(const PosModalConstraints&) const = default;
};

// The fixed-width dialog of wide windows: 680 wide from an available width of 1400, else 560,
// never closer than 24 to either side; at most 80% of the height, and at least 360 of it when
// the height is 408 or more.
struct WideDialogType {
    static PosModalConstraints layoutModal(QSizeF available);
};
