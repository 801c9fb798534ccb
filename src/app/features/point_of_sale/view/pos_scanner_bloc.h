#pragma once

#include <QObject>

// The point of sale's scanner state holder, one for the run.
class PosScannerBloc final : public QObject {
public:
    using QObject::QObject;
};
