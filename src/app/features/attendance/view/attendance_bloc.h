#pragma once

#include <QObject>

// The attendance state holder, provided to every screen by the application root.
class AttendanceBloc final : public QObject {
public:
    using QObject::QObject;
};
