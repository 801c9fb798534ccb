#pragma once

class ServiceLocator;

// The attendance feature's rows of the registry.
void registerAttendance(ServiceLocator& locator);
