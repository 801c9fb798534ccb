#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "ui_kit/widgets/inputs/app_form.h"
#include "ui_kit/widgets/inputs/keyboard_kind.h"
#include "ui_kit/widgets/inputs/validators.h"

class BareLineEdit;
class GrowingTextEdit;
class FramedFieldBox;
class KitIconButton;
class KitText;
class TextController;

// The older outlined text field of the ticket, task and customer forms. Always left to right;
// with the visible-password keyboard it starts obscured and offers a toggle, at the start of
// a right-to-left layout (the suffix widget then stays at the end).
class InputField : public QWidget, public AppFormField {
public:
    struct Options {
        QString label{};
        KeyboardKind keyboard = KeyboardKind::text;
        Validator validator{};
        double radius = 10;
        bool floatingLabel = false;
        int maxLines = 1;
        std::function<void(const QString&)> onChanged{};
        QWidget* suffix = nullptr;
        std::optional<QColor> borderColor{};
    };
    InputField(TextController* controller, Options options, QWidget* parent = nullptr);

    // The one-line editor, or the multi-line one when more than one line is allowed.
    BareLineEdit* lineEdit() const { return line_; }
    GrowingTextEdit* textEdit() const { return multi_; }
    bool isPassword() const { return options_.keyboard == KeyboardKind::visiblePassword; }
    bool isObscured() const { return obscured_; }
    // The toggle's side: leading (start) in a right-to-left layout, trailing otherwise.
    bool toggleAtStart() const;
    KitIconButton* toggle() const { return toggle_; }

    bool validate() override;
    std::optional<QString> errorMessage() const override;
    QString shownError() const;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrange();
    void setObscured(bool obscured);

    TextController* controller_;
    Options options_;
    Validator validator_{};
    bool obscured_ = false;
    FramedFieldBox* box_;
    BareLineEdit* line_ = nullptr;
    GrowingTextEdit* multi_ = nullptr;
    KitIconButton* toggle_ = nullptr;
    KitText* error_;
};
