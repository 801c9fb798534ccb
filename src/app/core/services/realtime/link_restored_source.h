#pragma once

#include <QMetaObject>
#include <functional>

class QObject;
class ServiceLocator;

// Calls back each time the realtime link has come back after a loss (never for its first join),
// once per return, for as long as the context lives.
using LinkRestoredSource = std::function<QMetaObject::Connection(QObject* context, std::function<void()> onRestored)>;

// The returns of the registry's connection manager. A screen or holder never starts the manager:
// made before the manager runs, the source reports nothing.
LinkRestoredSource linkRestoredSource(ServiceLocator& locator);
