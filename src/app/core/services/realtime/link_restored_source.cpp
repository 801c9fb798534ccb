/*
 * Connects a callback to the connection manager's linkRestored signal, looking the manager up at
 * each call of the source.
 */
#include "core/services/realtime/link_restored_source.h"

#include "core/helpers/service_locator.h"
#include "core/services/realtime/web_socket_manager.h"

LinkRestoredSource linkRestoredSource(ServiceLocator& locator) {
    // The locator is held by reference and must outlive the returned source.
    return [&locator](QObject* context, std::function<void()> onRestored) -> QMetaObject::Connection {
        if (!locator.isRegistered<WebSocketManager>() || !locator.isBuilt<WebSocketManager>()) return {};
        return QObject::connect(locator.get<WebSocketManager>().get(), &WebSocketManager::linkRestored, context,
                                [onRestored = std::move(onRestored)] { onRestored(); });
    };
}
