#include "features/orders_delivery/orders_delivery_registration.h"

#include "core/helpers/service_locator.h"

void registerOrdersDelivery(ServiceLocator& /*locator*/) {
    // The delivery stack registers here as it joins the application.
}
