#pragma once

#include <QString>
#include <optional>

class QWidget;

// A field that takes part in the check of the form around it.
class AppFormField {
public:
    virtual ~AppFormField() = default;
    // Runs the field's check, shows its message (or hides it) and tells whether it passed.
    virtual bool validate() = 0;
    virtual std::optional<QString> errorMessage() const = 0;
};

// The enclosing form: checks every field under a widget (each one, so every message shows).
struct AppForm {
    static bool validate(QWidget* root);
};
