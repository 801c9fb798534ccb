#pragma once

#include <QObject>

// The device-binding state holder: a new one for each screen that asks.
class LocationBindingBloc final : public QObject {
public:
    using QObject::QObject;
};
