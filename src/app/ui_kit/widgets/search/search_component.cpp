/*
 * Builds a search row in an outlined box with an error line under it, and filters what is typed.
 * An edit or Return first goes through applyRule(), which trims a refused character, shows or
 * hides the error and updates the clear button; only then do the caller's callbacks run, with the
 * text that is left. The text lives in both the line edit and the controller, so a correction has
 * to be written to both.
 */
#include "ui_kit/widgets/search/search_component.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/outlined_box.h"
#include "ui_kit/widgets/inputs/start_edge_alignment.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/search/search_icon.h"

namespace {
// Passed as a function, not as a colour, so the icon and the clear button each look it up for
// themselves.
QColor faintSecondary(const QWidget* w) { return withAlpha(ctx::colorScheme(w).secondary, 0.5); }
}  // namespace

SearchComponent::SearchComponent(TextController* controller, Options options, QWidget* parent)
    : QWidget(parent), controller_(controller), options_(std::move(options)), hasInput_(options_.hasInput) {
    setObjectName(QStringLiteral("searchComponent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* box = new OutlinedBox(
        {.fill = {}, .border = [](const QWidget* w) { return withAlpha(ctx::colorScheme(w).outlineVariant, 0.4); }}, this);
    box->setFixedHeight(48);
    column->addWidget(box);
    // The height follows the layout's hint: 48 while the error is hidden, and 4 plus the error
    // line more while it shows.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    field_ = new BareLineEdit({.role = TextRole::labelMedium,
                               .textColor = [](const QWidget* w) { return ctx::colorScheme(w).tertiary; },
                               .hintColor = [](const QWidget* w) { return ctx::colorScheme(w).outlineVariant; },
                               .cursorColor = {}},
                              box);
    field_->setObjectName(QStringLiteral("searchComponentInput"));
    field_->setPlaceholderText(options_.hintText);
    // Aligned to the start in the direction of the surroundings, whatever the typed text's.
    StartEdgeAlignment::install(field_);
    clearButton_ = new KitIconButton(QStringLiteral("x"), 18, 28, faintSecondary, box);
    clearButton_->setObjectName(QStringLiteral("searchComponentClear"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(8);
    row->addWidget(new SearchIcon(18, faintSecondary, box), 0, Qt::AlignVCenter);
    row->addWidget(field_, 1);
    row->addWidget(clearButton_, 0, Qt::AlignVCenter);

    error_ = new KitText(ctx::tr2(this, QStringLiteral("Only English characters and numbers are allowed!"),
                                  QStringLiteral("يرجى البحث بالأحرف والأرقام الإنجليزية فقط")),
                         TextRole::labelSmall, this);
    error_->setObjectName(QStringLiteral("searchComponentError"));
    error_->setColor([](const QWidget* w) { return ctx::colorScheme(w).error; });
    error_->setMaxLines(2);
    error_->hide();
    column->addWidget(error_);

    bindLineEdit(field_, controller_);
    // textEdited comes from the user's edits and not from setText(), so the correction made in
    // applyRule() does not enter this handler again.
    connect(field_, &QLineEdit::textEdited, this, [this] {
        const QString text = applyRule();
        if (options_.onChanged) options_.onChanged(text);
    });
    connect(field_, &QLineEdit::returnPressed, this, [this] {
        const QString text = applyRule();
        // Return has three outcomes: " ab " is submitted with its spaces, "   " is emptied without
        // calling onSubmit or onClear, and an empty field does nothing.
        if (!text.trimmed().isEmpty()) {
            if (options_.onSubmit) options_.onSubmit(text);
        } else if (!text.isEmpty()) {
            controller_->clear();
            setHasInput(false);
        }
    });
    connect(clearButton_, &QAbstractButton::clicked, this, [this] {
        controller_->clear();
        error_->hide();
        setHasInput(false);
        if (options_.onClear) options_.onClear();
    });
    connect(field_, &BareLineEdit::tapped, this, [this] {
        if (options_.onTap) options_.onTap();
    });
    // The clear button starts from options_.hasInput; the controller's text is not consulted here.
    setHasInput(hasInput_);
}

QString SearchComponent::applyRule() {
    static const QRegularExpression allowed(QStringLiteral("^[a-zA-Z0-9\\s]*$"));
    // The field's text: the controller hears of an edit only after it.
    QString text = field_->text();
    // A character outside the basic plane takes two UTF-16 units, and half a pair must not be left
    // behind: "ab?" loses one unit, "ab" plus an emoji loses two, and both become "ab". The empty
    // check comes first because back() needs a character.
    if (!text.isEmpty() && !allowed.match(text.right(text.back().isLowSurrogate() ? 2 : 1)).hasMatch()) {
        text.chop(text.size() > 1 && text.back().isLowSurrogate() ? 2 : 1);
        field_->setText(text);
        controller_->setText(text);
        field_->setCursorPosition(int(text.size()));
        error_->show();
    } else {
        error_->hide();
    }
    // White space alone does not count as input, so the clear button stays hidden for it.
    setHasInput(!text.trimmed().isEmpty());
    return text;
}

void SearchComponent::setHasInput(bool has) {
    hasInput_ = has;
    clearButton_->setVisible(has);
}

// isHidden() reflects only the explicit show() and hide(), so the answer is right even before the
// window is on screen; isVisible() would be false then.
bool SearchComponent::errorShown() const { return !error_->isHidden(); }
QString SearchComponent::errorText() const { return error_->text(); }
