/*
 * Builds a pane with one centred caption whose text and colour are both worked out from a widget's
 * context rather than fixed at construction.
 */
#include "features/orders_management/view/widgets/shell/orders_placeholder_pane.h"

#include <QVBoxLayout>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/theme_follower.h"

QWidget* ordersPlaceholderPane(const QString& objectName, const QString& en, const QString& ar, QWidget* parent) {
    auto* pane = new QWidget(parent);
    pane->setObjectName(objectName);
    auto* column = new QVBoxLayout(pane);
    auto* caption = new KitText(QString(), TextRole::titleMedium, pane);
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    caption->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    // Equal stretches above and below share the spare height, which keeps the caption in the
    // vertical middle.
    column->addStretch(1);
    column->addWidget(caption);
    column->addStretch(1);
    // The caption is created empty and gets its text only in this callback, which holds its own
    // copies of both strings.
    ThemeFollower::install(pane, [pane, caption, en, ar] { caption->setText(ctx::tr2(pane, en, ar)); });
    return pane;
}
