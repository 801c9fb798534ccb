#pragma once

class ServiceLocator;

// The chats feature's rows of the registry.
void registerChats(ServiceLocator& locator);
