#pragma once

#include <QObject>

// The command palette's state holder, one for the run.
class GlobalSearchBloc final : public QObject {
public:
    using QObject::QObject;
};
