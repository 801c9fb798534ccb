#pragma once

class ServiceLocator;

// The design system feature's routes: the kit's showcase and the layout showcase.
void registerDesignSystem(ServiceLocator& locator);
