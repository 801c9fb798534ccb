/*
 * Edits a controller's text in a framed box with an error line below it. The constructor builds
 * exactly one editor, single-line or multi-line, and later code tells them apart by which of line_
 * and multi_ is set. Either editor is given the controller, and validation reads the text from the
 * controller rather than from the editor. Focus and error state are passed to the box, and
 * arrange() orders the row again when the layout direction changes.
 */
#include "ui_kit/widgets/inputs/input_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/framed_field_box.h"
#include "ui_kit/widgets/inputs/growing_text_edit.h"
#include "ui_kit/widgets/inputs/text_controller.h"

InputField::InputField(TextController* controller, Options options, QWidget* parent)
    : QWidget(parent), controller_(controller), options_(std::move(options)) {
    setObjectName(QStringLiteral("inputField"));
    // A validator given in the options wins over the default for the keyboard kind. If the result
    // is empty, errorMessage() reports no error for any text.
    validator_ = options_.validator ? options_.validator : Validators::getValidator(this, options_.keyboard);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    InputDecoration d;
    d.radius = options_.radius;
    d.borderColor = options_.borderColor;
    box_ = new FramedFieldBox(d, this);
    // Pinned so that the order set in arrange() is physical, left to right, whatever direction the
    // field itself has.
    box_->setLayoutDirection(Qt::LeftToRight);
    column->addWidget(box_);
    // A password stays single-line even with maxLines above 1, because setObscured() needs line_
    // for its echo mode.
    if (options_.maxLines > 1 && !isPassword()) {
        multi_ = new GrowingTextEdit(controller_, 1, options_.maxLines, box_);
        multi_->setObjectName(QStringLiteral("inputFieldEditor"));
        multi_->setPlaceholderText(options_.label);
        // The multi-line editor's focus is watched through eventFilter(); the single-line one
        // reports it by its focusChanged signal.
        multi_->installEventFilter(this);
        connect(multi_, &GrowingTextEdit::edited, this, [this](const QString& t) {
            if (options_.onChanged) options_.onChanged(t);
        });
        // The line edit's look: small body text, the hint in the outline colour, taken again
        // on a theme change.
        ThemeFollower::install(multi_, [edit = multi_] {
            edit->setTextFont(ctx::textTheme(edit)[TextRole::bodySmall].toFont());
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Text, ctx::colorScheme(edit).onPrimaryContainer);
            palette.setColor(QPalette::PlaceholderText, ctx::colorScheme(edit).outline);
            edit->setPalette(palette);
        });
    } else {
        line_ = new BareLineEdit({.role = TextRole::bodySmall,
                                  .textColor = [](const QWidget* w) { return ctx::colorScheme(w).onPrimaryContainer; },
                                  .hintColor = [](const QWidget* w) { return ctx::colorScheme(w).outline; },
                                  .cursorColor = {}},
                                 box_);
        line_->setObjectName(QStringLiteral("inputFieldEditor"));
        line_->setPlaceholderText(options_.label);
        line_->setMinimumHeight(40);
        bindLineEdit(line_, controller_);
        // textEdited fires for user edits only, so text set by code does not reach onChanged from
        // here.
        connect(line_, &QLineEdit::textEdited, this, [this](const QString& t) {
            if (options_.onChanged) options_.onChanged(t);
        });
        connect(line_, &BareLineEdit::focusChanged, box_, &FramedFieldBox::setFocused);
    }
    if (isPassword()) {
        toggle_ = new KitIconButton(QStringLiteral("eye-off"), 20, 32,
                                    [](const QWidget* w) { return withAlpha(ctx::colorScheme(w).secondary, 0.5); }, box_);
        toggle_->setObjectName(QStringLiteral("inputFieldVisibility"));
        connect(toggle_, &QAbstractButton::clicked, this, [this] { setObscured(!obscured_); });
        setObscured(true);
    }
    // arrange() fetches this layout from the box, so it must exist before the call.
    new QHBoxLayout(box_);
    arrange();
    error_ = new KitText(QString(), TextRole::bodySmall, this);
    error_->setColor([](const QWidget* w) { return ctx::colorScheme(w).error; });
    error_->hide();
    column->addWidget(error_);
}

bool InputField::toggleAtStart() const { return toggle_ && layoutDirection() == Qt::RightToLeft; }

// Empties the row and fills it again, so it can be called repeatedly. Deleting a taken item frees
// only the layout's wrapper, not the widget in it. With a toggle, right to left gives toggle,
// editor, suffix, and left to right gives editor, toggle. Without a toggle the order is editor,
// suffix.
void InputField::arrange() {
    auto* row = static_cast<QHBoxLayout*>(box_->layout());
    while (row->count()) delete row->takeAt(0);
    row->setContentsMargins(12, 0, 4, 0);
    row->setSpacing(4);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (toggle_ && rtl) row->addWidget(toggle_, 0, Qt::AlignVCenter);
    row->addWidget(line_ ? static_cast<QWidget*>(line_) : multi_, 1);
    if (toggle_ && !rtl) row->addWidget(toggle_, 0, Qt::AlignVCenter);
    else if (options_.suffix) row->addWidget(options_.suffix, 0, Qt::AlignVCenter);
    // With the toggle on the right the suffix is left out of the row, so it is hidden rather than
    // shown without a place.
    if (options_.suffix) options_.suffix->setVisible(!toggle_ || rtl);
}

void InputField::setObscured(bool obscured) {
    obscured_ = obscured;
    line_->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
}

bool InputField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == multi_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        box_->setFocused(event->type() == QEvent::FocusIn);
    return QWidget::eventFilter(watched, event);
}

void InputField::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) arrange();
}

std::optional<QString> InputField::errorMessage() const {
    if (!validator_) return std::nullopt;
    return validator_(controller_->text());
}

// Shows the outcome as well as returning it, unlike errorMessage(), which changes nothing. The
// presence of a message is what counts: an empty string from the validator still marks the box and
// returns false.
bool InputField::validate() {
    const std::optional<QString> message = errorMessage();
    error_->setText(message.value_or(QString()));
    error_->setVisible(message.has_value());
    box_->setError(message.has_value());
    return !message;
}

// isHidden() reflects the explicit hide, so the message is reported even while a parent is not on
// screen.
QString InputField::shownError() const { return error_->isHidden() ? QString() : error_->text(); }
