#pragma once

#include <QObject>

// The notification inbox state holder, provided to every screen by the application root.
class NotificationsStramBloc final : public QObject {
public:
    using QObject::QObject;
};
