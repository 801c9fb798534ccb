#pragma once

#include <memory>

class AppRouter;
class PosSessionGateBloc;
class QWidget;
class ServiceLocator;

// The POS shell over the registry's state holders, database and sync engine; `gate` is the
// app-wide session gate (the registry makes one when none is given).
QWidget* buildPosShellPage(AppRouter* router, ServiceLocator& locator, std::shared_ptr<PosSessionGateBloc> gate);
