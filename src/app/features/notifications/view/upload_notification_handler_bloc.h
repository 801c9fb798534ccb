#pragma once

#include <QObject>

// The notification upload state holder, provided to every screen by the application root.
class UploadNotificationHandlerBloc final : public QObject {
public:
    using QObject::QObject;
};
