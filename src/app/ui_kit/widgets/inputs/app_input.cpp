/*
 * Builds a framed text field from a kind, set by one of the factories, and the caller's options.
 * The text lives in the TextController: the editor is tied to it, and the clear button, the
 * validator and the submit callback work on it rather than on the editor. Exactly one of line_ and
 * multi_ is created, depending on the kind's line count, and editor() hides the difference. The
 * constructor decides on the optional buttons before it calls placeRow() and setObscured(),
 * because both depend on which of them exist.
 */
#include "ui_kit/widgets/inputs/app_input.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/growing_text_edit.h"
#include "ui_kit/widgets/inputs/framed_field_box.h"
#include "ui_kit/widgets/inputs/text_controller.h"

namespace {
QColor outlineOf(const QWidget* w) { return ctx::colorScheme(w).outline; }
}  // namespace

AppInput* AppInput::text(TextController* c, const QString& label, Options o, QWidget* parent) {
    Kind k;
    k.keyboard = KeyboardKind::text;
    k.action = TextInputAction::next;
    k.autofillHints = {QStringLiteral("name")};
    k.capitalization = o.textCapitalization.value_or(TextCapitalization::sentences);
    return new AppInput(c, label, k, std::move(o), parent);
}

AppInput* AppInput::email(TextController* c, const QString& label, Options o, QWidget* parent) {
    Kind k;
    k.keyboard = KeyboardKind::emailAddress;
    k.action = TextInputAction::next;
    k.autofillHints = {QStringLiteral("email")};
    return new AppInput(c, label, k, std::move(o), parent);
}

AppInput* AppInput::password(TextController* c, const QString& label, Options o, QWidget* parent) {
    Kind k;
    k.keyboard = KeyboardKind::visiblePassword;
    k.action = TextInputAction::done;
    k.autofillHints = {o.isNew ? QStringLiteral("newPassword") : QStringLiteral("password")};
    k.obscured = true;
    k.visibilityToggle = true;
    // Overrides the caller's choice, so a password field has the visibility toggle but no clear
    // button.
    o.showClearButton = false;
    return new AppInput(c, label, k, std::move(o), parent);
}

AppInput* AppInput::number(TextController* c, const QString& label, Options o, QWidget* parent) {
    Kind k;
    k.keyboard = KeyboardKind::number;
    k.action = TextInputAction::done;
    // A character class for one character; the constructor repeats it into a pattern for the whole
    // text.
    k.allowedCharacters = QStringLiteral("[0-9]");
    return new AppInput(c, label, k, std::move(o), parent);
}

AppInput* AppInput::phone(TextController* c, const QString& label, Options o, QWidget* parent) {
    Kind k;
    k.keyboard = KeyboardKind::phone;
    k.action = TextInputAction::next;
    k.autofillHints = {QStringLiteral("telephoneNumber")};
    k.allowedCharacters = QStringLiteral("[0-9+\\-\\s()]");
    return new AppInput(c, label, k, std::move(o), parent);
}

AppInput* AppInput::multiline(TextController* c, const QString& label, Options o, QWidget* parent) {
    Kind k;
    k.keyboard = KeyboardKind::multiline;
    k.action = TextInputAction::newline;
    k.capitalization = TextCapitalization::sentences;
    // More than one line at most is what makes the constructor choose the growing editor, here
    // between 3 and 8 lines.
    k.minLines = 3;
    k.maxLines = 8;
    return new AppInput(c, label, k, std::move(o), parent);
}

// The controller must not be null, since the constructor connects to it. The obscured state starts
// from the kind and can change later through setObscured().
AppInput::AppInput(TextController* controller, const QString& semanticLabel, Kind kind, Options options,
                   QWidget* parent)
    : QWidget(parent), controller_(controller), kind_(std::move(kind)), options_(std::move(options)),
      obscured_(kind_.obscured) {
    setObjectName(QStringLiteral("appInput"));
    // The caller's action replaces the factory's; submitted() reads it to decide whether the focus
    // moves on.
    if (options_.textInputAction) kind_.action = *options_.textInputAction;
    // The caller's validator comes first. Without one, an obscured field gets no check at all, and
    // other fields get the one for their keyboard kind.
    validator_ = options_.validator ? options_.validator
                 : kind_.obscured   ? Validator{}
                                    : Validators::getValidator(this, kind_.keyboard);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    InputDecoration decoration = options_.decoration.value_or(InputDecoration{});
    box_ = new FramedFieldBox(decoration, this);
    column->addWidget(box_);
    // The decoration's padding wins, then 16 on each side for a dense field, then the padding of
    // the current density.
    const QMarginsF pad = decoration.contentPadding.value_or(options_.dense ? QMarginsF(16, 16, 16, 16)
                                                                             : ctx::density(this).inputContentPadding);
    auto* row = new QHBoxLayout(box_);
    row->setSpacing(8);
    if (options_.prefix) row->addWidget(options_.prefix, 0, Qt::AlignVCenter);

    const TextRole role = options_.dense ? TextRole::bodyMedium : TextRole::bodyLarge;
    // The label takes the placeholder's place when there is one; the hint shows only without a
    // label.
    const QString placeholder = options_.label.isEmpty() ? options_.hint : options_.label;
    // A function rather than a fixed colour: without a colour in the decoration, it takes one from
    // the scheme of the widget it is called with.
    const ThemeColor hintColor = [hint = decoration.hintColor](const QWidget* w) {
        return hint.value_or(ctx::colorScheme(w).onSurfaceVariant);
    };
    if (kind_.maxLines > 1) {
        auto* edit = new GrowingTextEdit(controller_, kind_.minLines, kind_.maxLines, box_);
        edit->setObjectName(QStringLiteral("appInputEditor"));
        edit->setPlaceholderText(placeholder);
        edit->setTextFont(ctx::textTheme(this)[role].toFont());
        edit->setReadOnly(options_.readOnly);
        row->addWidget(edit, 1);
        connect(edit, &GrowingTextEdit::edited, this, [this](const QString& text) {
            if (options_.onChanged) options_.onChanged(text);
        });
        multi_ = edit;
    } else {
        line_ = new BareLineEdit({.role = role, .textColor = {}, .hintColor = hintColor, .cursorColor = {}}, box_);
        line_->setObjectName(QStringLiteral("appInputEditor"));
        line_->setPlaceholderText(placeholder);
        line_->setHintRole(decoration.hintRole);
        // The vertical padding is the text's: icons beside it do not make the box taller.
        line_->setTextMargins(0, int(pad.top()), 0, int(pad.bottom()));
        // For "[0-9]" the pattern is "^[0-9]*$": empty text passes, and typing the "a" of "12a" is
        // refused. Text set by code does not go through the validator.
        if (!kind_.allowedCharacters.isEmpty())
            line_->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("^%1*$").arg(kind_.allowedCharacters)), line_));
        line_->setReadOnly(options_.readOnly);
        bindLineEdit(line_, controller_);
        row->addWidget(line_, 1);
        // textEdited fires for the user's edits but not for setText(), so changes made in code do
        // not reach onChanged through it.
        connect(line_, &QLineEdit::textEdited, this, [this](const QString& t) {
            if (options_.onChanged) options_.onChanged(t);
        });
        connect(line_, &QLineEdit::returnPressed, this, [this] { submitted(); });
        connect(line_, &BareLineEdit::focusChanged, box_, &FramedFieldBox::setFocused);
    }
    QWidget* ed = editor();
    ed->setAccessibleName(semanticLabel);
    // Read-only fields are disabled as well, so they cannot take the focus.
    if (options_.readOnly) ed->setEnabled(false);

    if (options_.showClearButton && !kind_.obscured) {
        clear_ = new KitIconButton(QStringLiteral("x"), 18, 28, outlineOf, box_);
        clear_->setObjectName(QStringLiteral("appInputClear"));
        clear_->setToolTip(ctx::tr2(this, QStringLiteral("Delete"), QStringLiteral("حذف")));
        row->addWidget(clear_, 0, Qt::AlignVCenter);
        // Clearing through the controller is not an edit by the user in the line editor, so
        // onChanged is told here with an empty text.
        connect(clear_, &QAbstractButton::clicked, this, [this] {
            controller_->clear();
            if (options_.onChanged) options_.onChanged(QString());
        });
    }
    if (kind_.visibilityToggle) {
        toggle_ = new KitIconButton(QStringLiteral("eye"), 20, 32, outlineOf, box_);
        toggle_->setObjectName(QStringLiteral("appInputVisibility"));
        row->addWidget(toggle_, 0, Qt::AlignVCenter);
        connect(toggle_, &QAbstractButton::clicked, this, [this] { setObscured(!obscured_); });
    }
    if (options_.suffix) row->addWidget(options_.suffix, 0, Qt::AlignVCenter);
    // Stored because placeRow() needs it again whenever the layout direction changes.
    rowPadding_ = pad;
    placeRow();

    error_ = new KitText(QString(), options_.dense ? TextRole::bodySmall : TextRole::bodySmall, this);
    error_->setObjectName(QStringLiteral("appInputError"));
    error_->setColor([](const QWidget* w) { return ctx::colorScheme(w).error; });
    error_->setMaxLines(2);
    column->addWidget(error_);
    // The caller's error text shows from the start, before any check has run.
    if (!options_.errorText.isEmpty()) error_->setText(options_.errorText);
    error_->setVisible(!options_.errorText.isEmpty());
    box_->setError(!options_.errorText.isEmpty());

    connect(controller_, &TextController::changed, this, [this] { follow(); });
    // Sets the echo mode and also swaps the toggle made above for one with the right glyph and
    // tooltip.
    setObscured(obscured_);
    // The controller may already hold text, and its changed signal tells only of later changes.
    follow();
    if (options_.autofocus) ed->setFocus(Qt::OtherFocusReason);
}

// The padding at the start and end of the row follows the layout's direction; a row with
// icons at its end keeps 4 there.
void AppInput::placeRow() {
    auto* row = static_cast<QHBoxLayout*>(box_->layout());
    const int start = int(rowPadding_.left());
    // A clear button counts even while hidden, so the margin does not jump when text appears. With
    // padding 16 and a clear button, the left and right margins are 16 and 4, or 4 and 16 in
    // right-to-left layout.
    const int end = !clear_ && !toggle_ && !options_.suffix ? int(rowPadding_.right()) : 4;
    // The single-line editor already carries the vertical padding as text margins; adding it here
    // would count it twice.
    const int vertical = line_ ? 0 : 1;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    row->setContentsMargins(rtl ? end : start, vertical * int(rowPadding_.top()), rtl ? start : end,
                            vertical * int(rowPadding_.bottom()));
}

void AppInput::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) placeRow();
}

QWidget* AppInput::editor() const { return line_ ? static_cast<QWidget*>(line_) : multi_; }

// Keeps the state, the echo mode and the toggle in step. The glyph "eye" goes with hidden text and
// "eye-off" with readable text.
void AppInput::setObscured(bool obscured) {
    obscured_ = obscured;
    if (line_) line_->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    // A kit icon button keeps its glyph: the toggle is replaced in place.
    if (toggle_) {
        auto* row = static_cast<QHBoxLayout*>(box_->layout());
        // The position is taken while the old toggle is still in the row, so that the new one
        // lands in front of it and before any suffix.
        const int at = row->indexOf(toggle_);
        auto* next = new KitIconButton(obscured ? QStringLiteral("eye") : QStringLiteral("eye-off"), 20, 32, outlineOf, box_);
        next->setObjectName(QStringLiteral("appInputVisibility"));
        next->setToolTip(toggleTooltip());
        connect(next, &QAbstractButton::clicked, this, [this] { setObscured(!obscured_); });
        row->insertWidget(at, next, 0, Qt::AlignVCenter);
        // This usually runs inside the old toggle's own clicked handler, so it is hidden at once
        // but deleted only later.
        toggle_->hide();
        toggle_->deleteLater();
        toggle_ = next;
    }
}

QString AppInput::toggleTooltip() const { return obscured_ ? QStringLiteral("Show") : QStringLiteral("Hide"); }

// isHidden() asks for the button's own state, so the answer also holds before the window is shown.
bool AppInput::clearButtonShown() const { return clear_ && !clear_->isHidden(); }

int AppInput::shownLines() const { return obscured_ ? 1 : kind_.maxLines; }

// Shows the clear button only while there is text to clear.
void AppInput::follow() {
    if (clear_) clear_->setVisible(!controller_->isEmpty());
}

void AppInput::submitted() {
    if (options_.onSubmitted) options_.onSubmitted(controller_->text());
    // The callback has run by now, so it still sees the focus in this field. Other actions leave
    // the focus where it is.
    if (kind_.action == TextInputAction::next) focusNextChild();
}

// Runs the check on the current text without showing anything; no validator means no error.
std::optional<QString> AppInput::errorMessage() const {
    if (!validator_) return std::nullopt;
    return validator_(controller_->text());
}

bool AppInput::validate() {
    const std::optional<QString> message = errorMessage();
    // When the check passes, the caller's fixed error text comes back if there is one. The result
    // follows the validator alone, so the field can return true and still show that text.
    const QString shown = message ? *message : options_.errorText;
    error_->setText(shown);
    error_->setVisible(!shown.isEmpty());
    box_->setError(!shown.isEmpty());
    return !message;
}

QString AppInput::shownError() const { return error_->isHidden() ? QString() : error_->text(); }
