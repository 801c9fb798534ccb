#pragma once

class ServiceLocator;

// The inventory feature's rows of the registry: the remote source, the repository and the four
// use cases and the keyboard-scanner slot (one each, made on first use), and the state holder's
// factory (the root keeps one).
void registerInventory(ServiceLocator& locator);
