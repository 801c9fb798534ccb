#pragma once

#include <QObject>

// The orders page's state holder: each orders page makes its own through the registry.
class OrdersBloc final : public QObject {
public:
    using QObject::QObject;
};
