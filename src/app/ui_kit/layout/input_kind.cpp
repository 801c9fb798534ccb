/*
 * Maps the input kind to its name and smallest target size, and reports pointer input.
 */
#include "ui_kit/layout/input_kind.h"

QString inputKindName(InputKind kind) {
    return kind == InputKind::touch ? QStringLiteral("touch") : QStringLiteral("pointer");
}

double minTapTarget(InputKind kind) { return kind == InputKind::touch ? 48 : 32; }

InputKind resolveInputKind() { return InputKind::pointer; }
