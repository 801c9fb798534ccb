#pragma once

#include <QWidget>

// What the device is bound to, with an Edit button that opens the rebind wizard in its place.
class LocationBindingSection : public QWidget {
public:
    explicit LocationBindingSection(QWidget* context, QWidget* parent = nullptr);
};
