#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class AppInput;
class TextController;

// The device-name input: a required "Device Name" title over the kit's outlined text input with
// a device prefix (in the error colour while an error shows) and the error text under it. Every
// edit calls `onChanged`.
class DeviceNameField : public QWidget {
public:
    DeviceNameField(TextController* controller, std::function<void()> onChanged, std::optional<QString> errorText,
                    QWidget* parent = nullptr);
    AppInput* input() const { return input_; }
    // Shows another error (or none) without remaking the input, so it keeps its focus.
    void setErrorText(std::optional<QString> errorText);
    std::optional<QString> errorText() const { return errorText_; }

private:
    void rebuildInput();
    TextController* controller_;
    std::function<void()> onChanged_;
    std::optional<QString> errorText_;
    AppInput* input_ = nullptr;
};
