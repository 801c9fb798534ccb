#pragma once

#include <QWidget>

// The device's current name and the field that renames it.
class DeviceNamingSection : public QWidget {
public:
    explicit DeviceNamingSection(QWidget* context, QWidget* parent = nullptr);
};
