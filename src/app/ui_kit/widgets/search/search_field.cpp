/*
 * Lays out a search icon, a line edit and a clear button in a box, and paints the outline around
 * that box itself. Two paths react to text: the controller's change signal drives follow(), which
 * updates the clear button and the writing direction, while the caller's callbacks run from user
 * actions, namely typing, Return and the clear button. Text set by the program through the
 * controller therefore refreshes the look without calling the callbacks.
 */
#include "ui_kit/widgets/search/search_field.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QRegularExpression>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/search/search_icon.h"

SearchField::SearchField(TextController* controller, Options options, QWidget* parent)
    : QWidget(parent), controller_(controller), options_(std::move(options)) {
    setObjectName(QStringLiteral("searchField"));
    auto* outer = new QHBoxLayout(this);
    // The padding lies outside the outline: with the defaults, the whole widget is 50 + 8 + 8 = 66
    // high.
    outer->setContentsMargins(options_.padding.value_or(QMargins(8, 8, 8, 8)));
    auto* box = new QWidget(this);
    box->setFixedHeight(int(options_.height));
    outer->addWidget(box);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    field_ = new BareLineEdit({.role = TextRole::bodySmall,
                               .textColor = {},
                               .hintColor = [](const QWidget* w) { return ctx::colorScheme(w).outline; },
                               .cursorColor = {}},
                              box);
    field_->setObjectName(QStringLiteral("searchFieldInput"));
    field_->setPlaceholderText(options_.hintText);
    clearButton_ = new KitIconButton(QStringLiteral("x"), 20, 32,
                                     [](const QWidget* w) { return ctx::colorScheme(w).outline; }, box);
    clearButton_->setObjectName(QStringLiteral("searchFieldClear"));

    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 0, 8, 0);
    row->setSpacing(8);
    row->addWidget(new SearchIcon(20, [](const QWidget* w) { return ctx::colorScheme(w).outline; }, box), 0,
                   Qt::AlignVCenter);
    row->addWidget(field_, 1);
    row->addWidget(clearButton_, 0, Qt::AlignVCenter);

    bindLineEdit(field_, controller_);
    connect(controller_, &TextController::changed, this, [this] { follow(); });
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (options_.onChanged) options_.onChanged(text);
        // Deleting the last character by hand reports onChanged and then onClear, but no submit,
        // unlike the clear button.
        if (text.isEmpty() && options_.onClear) options_.onClear();
    });
    connect(field_, &QLineEdit::returnPressed, this, [this] {
        if (options_.onSubmitted) options_.onSubmitted(controller_->text());
    });
    connect(clearButton_, &QAbstractButton::clicked, this, [this] {
        // Clearing through the controller is not a user edit and raises no textEdited, so the
        // callbacks are called here by hand. The controller is emptied first, so they already find
        // it empty.
        controller_->clear();
        if (options_.onChanged) options_.onChanged(QString());
        if (options_.onSubmitted) options_.onSubmitted(QString());
        if (options_.onClear) options_.onClear();
    });
    // The outline belongs to this widget and not to the line edit, so a focus change there has to
    // ask for a repaint here.
    connect(field_, &BareLineEdit::focusChanged, this, [this](bool f) {
        focused_ = f;
        update();
    });
    // The controller may already hold text, and no change signal will come for it.
    follow();
}

// One character of the block decides for the whole text: "abc ب" goes right to left, while "123"
// goes left to right even in an Arabic locale. The block also holds digits, so "٣" alone goes
// right to left.
Qt::LayoutDirection SearchField::directionFor(const QString& text, bool arabicLocale) {
    if (text.isEmpty()) return arabicLocale ? Qt::RightToLeft : Qt::LeftToRight;
    static const QRegularExpression arabic(QStringLiteral("[\\x{0600}-\\x{06FF}]"));
    return text.contains(arabic) ? Qt::RightToLeft : Qt::LeftToRight;
}

void SearchField::setHintText(const QString& hint) {
    options_.hintText = hint;
    field_->setPlaceholderText(hint);
}

Qt::LayoutDirection SearchField::textDirection() const { return field_->layoutDirection(); }
bool SearchField::clearButtonShown() const { return !clearButton_->isHidden(); }

void SearchField::follow() {
    clearButton_->setVisible(!controller_->isEmpty());
    // Only the line edit is turned; the icon and the clear button keep their places in the row.
    field_->setLayoutDirection(directionFor(controller_->text(), ctx::isAr(this)));
}

void SearchField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    // The box is the outer layout's only item, and its geometry is in this widget's coordinates.
    // An item added before it would take over the outline.
    const QRect box = layout()->itemAt(0)->geometry();
    const QPen pen = focused_ ? QPen(withAlpha(s.primary, 0.5), 1) : QPen(s.primaryContainer, 0.5);
    p.setPen(pen);
    p.setBrush(options_.fillColor ? options_.fillColor(this) : QColor(Qt::transparent));
    p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
