#pragma once

class ServiceLocator;

// The admin-session rows: the admin access repository over the sign-in data source, its use case
// and the one AdminSessionBloc of the run.
void registerAdmin(ServiceLocator& locator);
