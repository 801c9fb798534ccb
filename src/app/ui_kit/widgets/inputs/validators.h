#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "ui_kit/widgets/inputs/keyboard_kind.h"

class QWidget;

// A field check: the error message for a text, or nothing when it passes.
using Validator = std::function<std::optional<QString>(const QString&)>;

// The default field checks, with their messages in the widget's language (taken when made).
struct Validators {
    // The e-mail check for the e-mail keyboard, the number check for the number keyboard, else none.
    static Validator getValidator(const QWidget* context, KeyboardKind kind);
    static Validator email(const QWidget* context);
    static Validator number(const QWidget* context);
};
