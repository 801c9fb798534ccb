/*
 * Provides the label-over-value fields of the order details and a two-column grid to place them
 * in. The base field stacks a label and whatever value widget it is given; the two derived fields
 * create that widget themselves and hand it back under its real type.
 */
#include "features/orders_management/view/widgets/detail/order_field.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_copyable_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"

KitText* orderFieldText(const QString& text, QWidget* parent) {
    auto* value = new KitText(text, TextRole::labelMedium, parent);
    value->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurface; });
    value->setLineHeight(1.3);
    value->setMaxLines(0);
    value->setObjectName(QStringLiteral("orderFieldValue"));
    return value;
}

// The layout reparents the value to this field, which then owns it, so a value widget belongs to
// one field at a time.
OrderField::OrderField(const QString& label, QWidget* value, QWidget* parent) : QWidget(parent), value_(value) {
    setObjectName(QStringLiteral("orderField"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    label_ = new KitText(label, TextRole::labelMedium, this);
    label_->setObjectName(QStringLiteral("orderFieldLabel"));
    label_->setMaxLines(0);
    label_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    column->addWidget(label_);
    column->addWidget(value, 0, Qt::AlignLeading | Qt::AlignTop);
}

TextOrderField::TextOrderField(const QString& label, const QString& text, QWidget* parent)
    : OrderField(label, orderFieldText(text), parent) {}

// The base stores a plain QWidget pointer. The cast holds because the constructor passes a KitText
// and value_ has no setter; the same reasoning covers CopyableField::copyable().
KitText* TextOrderField::text() const { return static_cast<KitText*>(value()); }

// The raw value goes in for copying and the bidi-wrapped one for display, so direction marks stay
// out of the copied text.
CopyableField::CopyableField(const QString& label, const QString& value, QWidget* parent)
    : OrderField(label, new AppCopyableText(value, bidi::ltr(value)), parent) {
    copyable()->setObjectName(QStringLiteral("orderFieldCopyable"));
    copyable()->text()->setRole(TextRole::labelMedium);
}

AppCopyableText* CopyableField::copyable() const { return static_cast<AppCopyableText*>(value()); }

FieldGrid::FieldGrid(const QList<QWidget*>& fields, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("orderFieldGrid"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(20);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Index 4 of five fields lands in row 2, column 0. Column 1 is empty there but keeps its equal
    // stretch.
    for (qsizetype i = 0; i < fields.size(); ++i)
        grid->addWidget(fields[i], int(i / 2), int(i % 2), Qt::AlignTop);
}
