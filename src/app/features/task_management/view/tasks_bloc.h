#pragma once

#include <QObject>

// The tasks state holder, provided to every screen by the application root.
class TasksBloc final : public QObject {
public:
    using QObject::QObject;
};
