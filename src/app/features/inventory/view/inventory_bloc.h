#pragma once

#include <QObject>

// The inventory state holder, provided to every screen by the application root.
class InventoryBloc final : public QObject {
public:
    using QObject::QObject;
};
