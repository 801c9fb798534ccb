#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "core/app_session/domain/identifier_type.h"
#include "ui_kit/widgets/inputs/input_decoration.h"

class AppInput;
class PhoneController;
class PhoneFieldView;
class QStackedLayout;
class TextController;

// One sign-in field for an e-mail address or a mobile number: it turns into the phone field
// when the text starts with a digit or "+", and back when the number is emptied; the e-mail
// text is kept across both switches.
class IdentifierInputField : public QWidget {
public:
    struct Options {
        std::function<void(IdentifierType)> onModeChanged{};
        std::function<void()> onSubmitted{};
        std::optional<InputDecoration> decoration{};
        // The mode to start in (a rebuilt field over the same controllers); by default the phone
        // mode only when there is a number and no e-mail text.
        std::optional<bool> startInPhoneMode{};
    };
    IdentifierInputField(TextController* email, PhoneController* phone, Options options, QWidget* parent = nullptr);

    bool isPhoneMode() const { return phoneMode_; }
    AppInput* emailInput() const { return emailInput_; }
    PhoneFieldView* phoneField() const { return phoneField_; }

private:
    void emailChanged(const QString& text);
    void numberChanged(const QString& number);
    void show(bool phone);

    TextController* email_;
    PhoneController* phone_;
    Options options_;
    QStackedLayout* stack_;
    AppInput* emailInput_;
    PhoneFieldView* phoneField_;
    bool phoneMode_;
};
