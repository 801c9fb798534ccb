/*
 * Shows a centred credit line in the language of the place where it stands. The text is set in the
 * constructor and fetched again on show, on a change of parent and on a change of layout
 * direction. textFor() is static, so another footer can show the same line without this widget.
 */
#include "ui_kit/widgets/footers/app_powered_by_footer.h"

#include <QEvent>
#include <QVBoxLayout>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"

AppPoweredByFooter::AppPoweredByFooter(QMarginsF padding, std::optional<TextRole> role, QWidget* parent)
    : QWidget(parent), text_(new KitText(QString(), role.value_or(TextRole::bodySmall), this)) {
    setObjectName(QStringLiteral("appPoweredByFooter"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(padding.toMargins());
    l->addWidget(text_);
    text_->setObjectName(QStringLiteral("poweredByText"));
    text_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    text_->setColor([](const QWidget* w) {
        // On-surface steps in when the scheme leaves this colour unset.
        const QColor c = ctx::colorScheme(w).onSurfaceVariant;
        return c.isValid() ? c : ctx::colorScheme(w).onSurface;
    });
    text_->setText(textFor(this));
}

QString AppPoweredByFooter::textFor(const QWidget* widget) {
    return ctx::tr2(widget, QStringLiteral("Powered by Halvorn"), QStringLiteral("مشغل بواسطة هالفورن"));
}

void AppPoweredByFooter::showEvent(QShowEvent* event) {
    text_->setText(textFor(this));
    QWidget::showEvent(event);
}

void AppPoweredByFooter::changeEvent(QEvent* event) {
    // A new parent can bring another language, and a switch to or from Arabic can flip the
    // direction, so either is a cue to read the text again.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::LayoutDirectionChange) text_->setText(textFor(this));
    QWidget::changeEvent(event);
}
