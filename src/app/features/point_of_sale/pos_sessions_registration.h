#pragma once

class ServiceLocator;

// The registry rows of the POS session gate and its layers, and of the sale and session
// documents (receipt data and PDF, X report data and PDF).
namespace pos_sessions_registration {
void registerAll(ServiceLocator& locator);
}
