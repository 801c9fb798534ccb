#pragma once

#include <QRectF>
#include <QString>
#include <functional>

class QPainter;

// Told of each icon KitIcons::paint draws on a widget, with the painter it goes through, so a
// picture check can read which icons a rendering drew and which way they face (KitCaches holds
// one; an empty function removes it).
using KitIconPaintWatcher = std::function<void(const QPainter&, const QRectF&, const QString&)>;
