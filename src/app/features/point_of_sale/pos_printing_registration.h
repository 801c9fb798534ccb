#pragma once

class ServiceLocator;

// The point of sale's printer rows: the saved printer choice, which the receipt printing reads
// too, and the card terminal's state holder.
namespace pos_printing_registration {
void registerPrinterConfig(ServiceLocator& locator);
// The receipt printing's configuration source and the form-factor detection, before the
// printer service.
void configurePrinting(ServiceLocator& locator);
void registerPrinterService(ServiceLocator& locator);
}  // namespace pos_printing_registration
