/*
 * Wires a frameless line edit into the field frame and passes typed text on through onChanged_.
 * User edits go out through textEdited, while values from outside come in through setValue, which
 * reports nothing. A TapGroup drops the focus on an outside press, and retranslate sets the
 * placeholder, font and colours.
 */
#include "core/dynamic_form/widgets/filter_fields/filter_text_field.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/dynamic_form/widgets/filter_fields/filter_field_shell.h"
#include "core/dynamic_form/widgets/filter_fields/tap_group.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {
// Only a text shows in the line; a value of another shape shows nothing and is kept as it is.
QString textOf(const QJsonValue& value) { return value.isString() ? value.toString() : QString(); }
}  // namespace

FilterTextField::FilterTextField(DynamicFilterField field, QJsonValue value, OnChanged onChanged, QWidget* parent)
    : FilterEditor(parent), field_(std::move(field)), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("filterTextField"));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("filterTextEdit"));
    edit_->setFrame(false);
    edit_->setText(textOf(value));
    // The pattern also accepts an empty line, so the field can be cleared, but no sign or decimal
    // point. It sets no numeric range, and the digits are still reported as a string: typing 007
    // reports "007".
    if (field_.datatype == u"integer") {
        edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit_));
        edit_->setInputMethodHints(Qt::ImhDigitsOnly);
    }
    // textEdited fires for user edits but not for setText, so setValue cannot echo back through
    // onChanged_.
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (onChanged_) onChanged_(text.isEmpty() ? QJsonValue(QJsonValue::Undefined) : QJsonValue(text));
    });
    auto* shell = new FilterFieldShell(edit_, {}, nullptr, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(shell);
    // A press outside the line takes the focus away.
    tapGroup_ = new TapGroup({edit_}, [this] {
        if (edit_->hasFocus()) edit_->clearFocus();
    });
    ThemeFollower::install(this, [this] { retranslate(); });
}

// The group is created without a parent, so nothing else deletes it. It goes first because its
// callback uses edit_.
FilterTextField::~FilterTextField() { delete tapGroup_; }

void FilterTextField::retranslate() {
    edit_->setPlaceholderText(ctx::tr2(this, QStringLiteral("Select"), QStringLiteral("اختر")));
    edit_->setFont(ctx::font(this, TextRole::bodyMedium));
    QPalette palette = edit_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, ctx::colorScheme(this).onSurface);
    palette.setColor(QPalette::PlaceholderText, ctx::colorScheme(this).outline);
    edit_->setPalette(palette);
}

// Equal text is left alone because setText would move the cursor to the end and drop the undo
// history, which would disturb typing if the owner hands the reported text back.
void FilterTextField::setValue(const QJsonValue& value) {
    const QString text = textOf(value);
    if (edit_->text() != text) edit_->setText(text);
}
