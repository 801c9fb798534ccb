#pragma once

#include <QDialog>
#include <functional>

// The point of sale's modal sheet until the POS shell brings its own: a bottom sheet in windows
// narrower than 640, a dialog otherwise, over a dark barrier. It opens without waiting; its
// finished() signal tells when it closed.
struct PosModalSheetOptions {
    std::function<QWidget*(QDialog* sheet)> childBuilder;
    bool isDismissible = false;
};
QDialog* showPosDialogModalSheet(QWidget* context, PosModalSheetOptions options);
