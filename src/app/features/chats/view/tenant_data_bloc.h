#pragma once

#include <QObject>

// The tenant's employee search state holder, provided by the application root.
class TenantDataBloc final : public QObject {
public:
    using QObject::QObject;
};
