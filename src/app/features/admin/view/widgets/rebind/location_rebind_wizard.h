#pragma once

#include <QWidget>
#include <functional>

class Clock;

// Binds an already set-up device to another location (or the same one under another name or
// setup type) through the run's binding state holder, starting from the current binding.
class LocationRebindWizard : public QWidget {
public:
    explicit LocationRebindWizard(std::function<void()> onClose, QWidget* parent = nullptr);

private:
    std::function<void()> onClose_;
};
