#pragma once

#include <QObject>

// The notification answers and uploads state holder, one for the run.
class NotificationOperationsBloc final : public QObject {
public:
    using QObject::QObject;
};
