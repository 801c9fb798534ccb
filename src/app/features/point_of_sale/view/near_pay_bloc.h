#pragma once

#include <QObject>

// The card terminal's state holder, one for the run.
class NearPayBloc final : public QObject {
public:
    using QObject::QObject;
};
