/*
 * Lays the header out as one row in which the texts take the spare width between the picture box
 * and the close button. Both the picture and the subtitle may be null. The close button pops
 * through ctx::safePop, with the header as the context.
 */
#include "ui_kit/widgets/drawer/drawer_header.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"

DrawerHeader::DrawerHeader(QWidget* leading, const QString& title, QWidget* subtitle, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("drawerHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* box = new QWidget;
    box->setFixedSize(40, 40);
    auto* bl = new QVBoxLayout(box);
    bl->setContentsMargins(0, 0, 0, 0);
    // Without a picture the box stays empty but keeps its 40 x 40, so the title starts at the same
    // place.
    if (leading) bl->addWidget(leading);
    row->addWidget(box, 0, Qt::AlignVCenter);
    row->addSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    title_ = new KitText(title, TextRole::titleMedium);
    title_->setObjectName(QStringLiteral("drawerTitle"));
    title_->setWeight(800);
    title_->setMinimumWidth(0);
    title_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurface; });
    texts->addWidget(title_);
    if (subtitle) texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    auto* close = new KitIconButton(QStringLiteral("x"), 20, 40, [](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    close->setObjectName(QStringLiteral("drawerClose"));
    close_ = close;
    close_->setToolTip(ctx::tr2(this, QStringLiteral("Cancel"), QStringLiteral("إلغاء")));
    // Copied from the tooltip, which therefore has to be set first; both keep the language of
    // construction.
    close_->setAccessibleName(close_->toolTip());
    connect(close_, &QAbstractButton::clicked, this, [this] { ctx::safePop(this); });
    row->addWidget(close_, 0, Qt::AlignVCenter);
}
