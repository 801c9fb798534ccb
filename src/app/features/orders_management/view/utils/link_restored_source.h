#pragma once

#include <QMetaObject>
#include <functional>

class QObject;

// Calls back whenever the realtime link has come back after a loss (never for its first join),
// for as long as the context lives.
using LinkRestoredSource = std::function<QMetaObject::Connection(QObject* context, std::function<void()> onRestored)>;
