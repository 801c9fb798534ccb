#pragma once

#include <QWidget>
#include <functional>
#include <optional>

// Step 2: personal login or shared store device; neither card is selected while the choice is absent.
class UserTypePickStep : public QWidget {
public:
    UserTypePickStep(std::optional<bool> isPersonal, std::function<void(bool)> onSelect, bool compact,
                     QWidget* parent = nullptr);
};
