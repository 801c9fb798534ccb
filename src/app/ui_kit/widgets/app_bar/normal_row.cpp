/*
 * Builds the parts of the normal bar row and positions them by hand rather than with an outer
 * layout. The constructor fills three slots, leading, title and trailing, and place() then sets
 * their geometry, again after each resize or change of layout direction. Only the trailing group
 * uses a layout inside. Widgets passed in the options become children of this row or its trailing
 * group, so an owner that wants to reuse them must take them back before the row is deleted.
 */
#include "ui_kit/widgets/app_bar/normal_row.h"

#include <QEvent>
#include <algorithm>
#include <QHBoxLayout>

#include "ui_kit/widgets/app_bar/circle_back_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"

NormalRow::NormalRow(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("normalRow"));
    // A given leading widget wins over showBack; with neither, the slot stays null and place()
    // leaves no gap for it.
    if (options_.leading) leading_ = options_.leading;
    else if (options_.showBack) leading_ = new CircleBackButton(options_.onBack);
    if (leading_) leading_->setParent(this);
    if (options_.titleWidget) {
        title_ = options_.titleWidget;
    } else {
        auto* t = new KitText(options_.title, TextRole::titleLarge);
        t->setObjectName(QStringLiteral("compactBarTitle"));
        t->setMinimumWidth(0);
        t->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurface; });
        t->setAlignment((options_.centerTitle ? Qt::AlignHCenter : Qt::AlignLeading) | Qt::AlignVCenter);
        title_ = t;
    }
    title_->setParent(this);
    trailing_ = new QWidget(this);
    trailing_->setObjectName(QStringLiteral("normalRowTrailing"));
    auto* l = new QHBoxLayout(trailing_);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (QWidget* a : options_.actions)
        if (a) l->addWidget(a, 0, Qt::AlignVCenter);
    const ThemeColor outline = [](const QWidget* w) { return ctx::colorScheme(w).outline; };
    if (options_.onSearchTap) {
        // The text is looked up through the parent, and only once, when the row is built.
        auto* b = new AppToolbarIconButton(QStringLiteral("search"), ctx::tr2(parent, QStringLiteral("search"), QStringLiteral("بحث")),
                                           options_.onSearchTap, AppToolbarIconButton::Options{outline, 23, {}});
        b->setObjectName(QStringLiteral("compactBarSearch"));
        l->addWidget(b, 0, Qt::AlignVCenter);
    }
    if (options_.onFilter) {
        auto* b = new AppToolbarIconButton(QStringLiteral("adjustments-horizontal"),
                                           ctx::tr2(parent, QStringLiteral("Filter"), QStringLiteral("تصفية")),
                                           options_.onFilter, AppToolbarIconButton::Options{outline, 23, {}});
        b->setObjectName(QStringLiteral("compactBarFilter"));
        l->addWidget(b, 0, Qt::AlignVCenter);
    }
    // Changing a widget's parent hides it, and a reused widget may have been hidden by its owner,
    // so the direct children are shown explicitly.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) w->show();
    place();
}

QSize NormalRow::sizeHint() const { return QSize(320, 65); }

void NormalRow::changeEvent(QEvent* event) {
    // Mirroring is done by hand in place(), so a new direction needs a new placement even when the
    // size stays the same.
    if (event->type() == QEvent::LayoutDirectionChange) place();
    QWidget::changeEvent(event);
}

void NormalRow::resizeEvent(QResizeEvent*) { place(); }

namespace {

// A widget's width in the row: its size hint, else (a plain widget of fixed size) its minimum.
int widthOf(const QWidget* widget) { return std::max(widget->sizeHint().width(), widget->minimumWidth()); }

}  // namespace

void NormalRow::place() {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int w = width(), h = height();
    // Takes x as if the row ran left to right and mirrors it when needed. In a row 320 wide, a
    // leading part 37 wide at x = 0 lands at 320 - 0 - 37 = 283.
    auto at = [&](QWidget* widget, int x, int width) {
        const int natural = std::max(widget->sizeHint().height(), widget->minimumHeight());
        // A widget that states no height gets the full row, and a taller one is cut to the row's
        // height.
        const int wh = std::min(h, natural > 0 ? natural : h);
        const int y = (h - wh) / 2;
        widget->setGeometry(rtl ? w - x - width : x, y, width, wh);
    };
    const int lw = leading_ ? widthOf(leading_) : 0;
    const int tw = widthOf(trailing_);
    if (leading_) at(leading_, 0, lw);
    at(trailing_, w - tw, tw);
    if (options_.centerTitle) {
        title_->setGeometry(0, 0, w, h);
        // The title covers the whole row here, so it must lie beneath the buttons or it would take
        // their clicks.
        title_->lower();
        return;
    }
    const int start = leading_ ? lw + 12 : 0;
    // With w = 320, a leading part of 37 and a trailing group of 46, the title starts at 37 + 12 =
    // 49 and is 320 - 49 - 46 = 225 wide. Right to left it starts at 46 and ends at 271, which
    // leaves the same gap of 12 before the leading part at 283. In a row too narrow for all three,
    // the width stops at 0.
    title_->setGeometry(rtl ? tw : start, 0, std::max(0, w - start - tw), h);
}
