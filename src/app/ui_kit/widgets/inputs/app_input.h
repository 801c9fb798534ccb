/*
 * Declares a form text field that is both a QWidget and an AppFormField, so a form can validate it
 * and read its message through the base interface. A caller's choices travel in Options and the
 * traits of a named form in Kind; the constructor takes both along with a text controller. The
 * field edits through either a single-line or a multi-line editor, and its optional buttons are
 * plain pointers that start null.
 */
#pragma once

#include <QMarginsF>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui_kit/widgets/inputs/app_form.h"
#include "ui_kit/widgets/inputs/input_decoration.h"
#include "ui_kit/widgets/inputs/keyboard_kind.h"
#include "ui_kit/widgets/inputs/validators.h"

class BareLineEdit;
class FramedFieldBox;
class KitIconButton;
class KitText;
class QPlainTextEdit;
class TextController;

enum class TextInputAction { next, done, newline, search };
enum class TextCapitalization { none, sentences, words };

// The kit's form text field. Build it through one of its named forms (text, email, password,
// number, phone, multiline). It never owns the controller it is given.
class AppInput : public QWidget, public AppFormField {
public:
    // What a caller may choose per field. Null widgets, empty functions and empty optionals stand
    // for "not given", so a caller names just what differs: IdentifierInputField sets only the
    // hint, action, submit callback and decoration of its email field.
    struct Options {
        QString label{};
        QString hint{};
        QString errorText{};
        QWidget* prefix = nullptr;
        QWidget* suffix = nullptr;
        Validator validator{};
        std::function<void(const QString&)> onChanged{};
        std::function<void(const QString&)> onSubmitted{};
        // Optional, so that leaving it out can be told apart from asking for `next`, which is also
        // the default action in Kind.
        std::optional<TextInputAction> textInputAction{};
        bool autofocus = false;
        bool readOnly = false;
        bool dense = false;
        bool showClearButton = false;
        bool isNew = false;  // password: a new password
        std::optional<TextCapitalization> textCapitalization{};
        std::optional<InputDecoration> decoration{};
    };
    // What a named form fixes.
    struct Kind {
        KeyboardKind keyboard = KeyboardKind::text;
        TextInputAction action = TextInputAction::next;
        QStringList autofillHints{};
        QString allowedCharacters;  // a character class; empty allows everything
        TextCapitalization capitalization = TextCapitalization::none;
        bool obscured = false;
        bool visibilityToggle = false;
        // With both left at 1 a Kind describes a single-line field.
        int minLines = 1;
        int maxLines = 1;
    };

    static AppInput* text(TextController* controller, const QString& semanticLabel, Options options,
                          QWidget* parent = nullptr);
    static AppInput* email(TextController* controller, const QString& semanticLabel, Options options,
                           QWidget* parent = nullptr);
    static AppInput* password(TextController* controller, const QString& semanticLabel, Options options,
                              QWidget* parent = nullptr);
    static AppInput* number(TextController* controller, const QString& semanticLabel, Options options,
                            QWidget* parent = nullptr);
    static AppInput* phone(TextController* controller, const QString& semanticLabel, Options options,
                           QWidget* parent = nullptr);
    static AppInput* multiline(TextController* controller, const QString& semanticLabel, Options options,
                               QWidget* parent = nullptr);

    // Kind and options are taken by value: changing the caller's structs afterwards does not reach
    // the field.
    AppInput(TextController* controller, const QString& semanticLabel, Kind kind, Options options,
             QWidget* parent = nullptr);

    const Kind& kind() const { return kind_; }
    // The single-line editor (null for the multi-line form) and the multi-line one.
    BareLineEdit* lineEdit() const { return line_; }
    QPlainTextEdit* textEdit() const { return multi_; }
    // Gives the editor as a plain widget, so a caller can focus the field without knowing which
    // editor it has; IdentifierInputField does so when it returns to email.
    QWidget* editor() const;
    // The present state, held apart from kind_.obscured because setObscured can change it later.
    bool isObscured() const { return obscured_; }
    void setObscured(bool obscured);
    bool clearButtonShown() const;
    // The button's pointer doubles as the flag; it is null unless a toggle was made.
    bool hasVisibilityToggle() const { return toggle_ != nullptr; }
    QString toggleTooltip() const;
    bool hasValidator() const { return bool(validator_); }
    int shownLines() const;

    bool validate() override;
    std::optional<QString> errorMessage() const override;
    QString shownError() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void placeRow();
    void follow();
    void submitted();

    TextController* controller_;
    Kind kind_;
    Options options_;
    Validator validator_{};
    // Has no initialiser here, and neither have box_ and error_, so a constructor must set all
    // three before anything reads them.
    bool obscured_;
    FramedFieldBox* box_;
    BareLineEdit* line_ = nullptr;
    QPlainTextEdit* multi_ = nullptr;
    KitIconButton* clear_ = nullptr;
    KitIconButton* toggle_ = nullptr;
    KitText* error_;
    QMarginsF rowPadding_;
};
