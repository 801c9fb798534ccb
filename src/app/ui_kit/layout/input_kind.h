#pragma once

#include <QString>

// How the user points: fixed by the platform, never by the width.
enum class InputKind { touch, pointer };

QString inputKindName(InputKind kind);
// 48 for touch, 32 for pointer.
double minTapTarget(InputKind kind);
// The desktop build always points.
InputKind resolveInputKind();
