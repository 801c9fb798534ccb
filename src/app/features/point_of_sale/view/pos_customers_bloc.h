#pragma once

#include <QObject>

// The point of sale's customer state holder, one for the run.
class PosCustomersBloc final : public QObject {
public:
    using QObject::QObject;
};
