/*
 * Builds the compact search field with its close glyph and optional filter button, and paints the
 * shadow behind the field. Typing, submitting and clearing all end in the one onChanged callback,
 * while closing and filtering have their own. The field's colours are read from the parent once,
 * in the constructor, whereas the glyph colours are passed as functions of the widget.
 */
#include "ui_kit/widgets/app_bar/search_row.h"

#include <QHBoxLayout>
#include <QPainter>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/painters/box_shadow.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"

SearchRow::SearchRow(TextController* controller, Options o, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("searchRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);
    const ColorScheme& s = ctx::colorScheme(parent);
    const bool dark = ctx::isDark(parent);
    auto* close = new KitIconButton(QStringLiteral("x"), 16, 24, [](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    close->setObjectName(QStringLiteral("searchRowClose"));
    // Copied so that the lambda owns the callback; the options are a constructor parameter and are
    // gone by the time of a tap.
    auto onClose = o.onClose;
    connect(close, &QAbstractButton::clicked, this, [onClose] {
        if (onClose) onClose();
    });
    const QString hint = o.hint.isEmpty() ? ctx::tr2(parent, QStringLiteral("search"), QStringLiteral("بحث")) : o.hint;
    AppSearchBar::Options so;
    so.semanticLabel = hint;
    so.hintText = hint;
    so.onChanged = o.onChanged;
    // Submitting repeats the change callback, so a listener must accept the same text twice.
    so.onSubmitted = o.onChanged;
    auto onChanged = o.onChanged;
    // Clearing is reported as an empty string.
    so.onCleared = [onChanged] {
        if (onChanged) onChanged(QString());
    };
    so.debounce = std::chrono::milliseconds(300);
    so.autofocus = true;
    so.trailing = {close};
    so.height = 42;
    so.showClearButton = false;
    so.backgroundColor = dark ? s.surfaceContainerHigh : QColor(Qt::white);
    so.focusedBorderColor = withAlpha(s.primary, 0.45);
    so.borderColor = withAlpha(s.outlineVariant, 0.25);
    // Half of the height of 42, which makes the ends full half circles; paintEvent() uses the same
    // 21 for the shadow.
    so.borderRadius = 21;
    bar_ = new AppSearchBar(controller, so);
    bar_->setObjectName(QStringLiteral("compactSearchBar"));
    row->addWidget(bar_, 1, Qt::AlignVCenter);
    if (o.onFilter) {
        auto* f = new AppToolbarIconButton(QStringLiteral("adjustments-horizontal"),
                                           ctx::tr2(parent, QStringLiteral("Filter"), QStringLiteral("تصفية")), o.onFilter,
                                           AppToolbarIconButton::Options{[](const QWidget* w) { return ctx::colorScheme(w).outline; }, 23, {}});
        f->setObjectName(QStringLiteral("compactBarFilter"));
        row->addWidget(f, 0, Qt::AlignVCenter);
    }
}

void SearchRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The row paints the shadow because a child cannot draw outside its own rectangle.
    BoxShadow{withAlpha(ctx::colorScheme(this).shadow, 0.07), QPointF(0, 4), 14}.paint(p, QRectF(bar_->geometry()), 21);
}
