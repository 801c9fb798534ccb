/*
 * Builds and paints the paging strip from one Input value: a summary, a page size choice, page
 * numbers with gaps and a next button. setInput stores a changed Input and calls rebuild, which
 * makes the dropdown, the numbers and the next button anew. A tap changes nothing here by itself:
 * it leaves through one of the two callbacks, and the strip follows only when its owner passes a
 * new Input. windowedPages and summary are static and work from their arguments alone, so the page
 * window and the sentence can be worked out without a widget.
 */
#include "features/inventory/view/widgets/inventory_table_paginator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <set>

#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/pickers/bare_combo_box.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"

namespace {

QFont numberFont(const QWidget* c, int weight) { return ctx::font(c, TextRole::bodySmall, weight); }

constexpr double kChevron = 14;

}  // namespace

// ---- InventoryPagerNumber ----

InventoryPagerNumber::InventoryPagerNumber(int page, bool isCurrent, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), page_(page), current_(isCurrent) {
    setObjectName(QStringLiteral("pagerNumber"));
    setText(QString::number(page));
    // A disabled QAbstractButton emits no clicked for mouse or keyboard, so onTap needs no check
    // for the current page.
    setEnabled(!isCurrent);
    if (!isCurrent) setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
}

QSize InventoryPagerNumber::sizeHint() const {
    // Measured at weight 700, which only the current page is painted with, so a number takes the
    // same room in both states. Both sides are at least 32; a text 40 wide gives 40 + 16 = 56.
    const QFontMetrics m(numberFont(this, 700));
    return QSize(std::max(32, m.horizontalAdvance(text()) + 16), std::max(32, m.height() + 8));
}

void InventoryPagerNumber::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& scheme = ctx::colorScheme(this);
    if (current_) {
        QColor tint = scheme.primary;
        tint.setAlphaF(0.12);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(path, tint);
    } else if (underMouse()) {
        QColor hover = scheme.onSurface;
        hover.setAlphaF(0.06);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(path, hover);
    }
    p.setFont(numberFont(this, current_ ? 700 : 500));
    p.setPen(current_ ? scheme.primary : scheme.onSurface);
    p.drawText(rect(), Qt::AlignCenter, text());
}

// ---- InventoryPerPageDropdown ----

QList<int> InventoryPerPageDropdown::choicesFor(int value, const QList<int>& options) {
    // The set sorts and drops duplicates. Adding the value itself guarantees that the
    // constructor's indexOf finds it: 15 with 10, 25, 50 gives 10, 15, 25, 50.
    std::set<int> all(options.begin(), options.end());
    all.insert(value);
    return QList<int>(all.begin(), all.end());
}

InventoryPerPageDropdown::InventoryPerPageDropdown(int value, QList<int> options, std::function<void(int)> onChanged,
                                                   QWidget* parent)
    : QWidget(parent), value_(value), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("perPageDropdown"));
    auto* row = new QHBoxLayout(this);
    combo_ = new BareComboBox(this);
    combo_->setObjectName(QStringLiteral("perPageCombo"));
    combo_->setFixedHeight(26);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    combo_->setLayoutDirection(Qt::LeftToRight);
    const QList<int> choices = choicesFor(value, options);
    for (int size : choices) combo_->addItem(QString::number(size), size);
    combo_->setCurrentIndex(int(choices.indexOf(value)));
    row->addWidget(combo_);
    fitMargins();
    // activated fires for a user's choice and not for setCurrentIndex, so building the dropdown
    // reports no size. The number is read from the item's data, not parsed from its text.
    connect(combo_, &QComboBox::activated, this, [this](int index) { choose(combo_->itemData(index).toInt()); });
}

// The box and its chevron are painted here; the combo box draws only its text, clear of the
// chevron's end (a layout's margins do not turn with the direction).
void InventoryPerPageDropdown::fitMargins() {
    // The edge inset, the chevron and a gap: 8 + 14 + 4 = 26. The other side keeps 8, and
    // chevronRect uses the same inset of 8, so the two must change together.
    const int chevronSide = 8 + int(kChevron) + 4;
    if (layoutDirection() == Qt::RightToLeft) layout()->setContentsMargins(chevronSide, 2, 8, 2);
    else layout()->setContentsMargins(8, 2, chevronSide, 2);
}

void InventoryPerPageDropdown::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) fitMargins();
}

QRectF InventoryPerPageDropdown::chevronRect() const {
    // In a box 90 wide the chevron starts at 90 - 8 - 14 = 68, or at 8 in a right-to-left layout.
    const double x = layoutDirection() == Qt::RightToLeft ? 8 : width() - 8 - kChevron;
    return QRectF(x, (height() - kChevron) / 2.0, kChevron, kChevron);
}

void InventoryPerPageDropdown::choose(int size) {
    // Picking the size already in force reports nothing. value_ is not updated here; a new size
    // arrives with the next dropdown that rebuild makes.
    if (size == value_) return;
    if (onChanged_) onChanged_(size);
}

void InventoryPerPageDropdown::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset puts the centre of the 1-wide pen inside the widget, so the outline is
    // not cut off at the edges.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.fillPath(path, ctx::colorScheme(this).surfaceContainerLow);
    p.setPen(QPen(ctx::colorScheme(this).outlineVariant, 1));
    p.drawPath(path);
    KitIcons::paint(p, chevronRect(), QStringLiteral("chevron-down"), ctx::colorScheme(this).onSurfaceVariant);
}

// ---- InventoryTablePaginator ----

QList<int> InventoryTablePaginator::windowedPages(int currentPage, int count) {
    QList<int> out;
    // A count of 0 gives an empty list.
    if (count <= 6) {
        for (int page = 1; page <= count; ++page) out.append(page);
        return out;
    }
    // The neighbours are clamped to 2 .. count - 1. Page 5 of 10 collects 1, 4, 5, 6 and then 9,
    // 10, which gives 1, 0, 4, 5, 6, 0, 9, 10.
    std::set<int> pages{1};
    for (int page = std::max(2, currentPage - 1); page <= std::min(count - 1, currentPage + 1); ++page) pages.insert(page);
    // Page 1 of 10 has only 1 and 2 so far, so 3 and 4 are added and the result is 1, 2, 3, 4, 0,
    // 9, 10.
    if (pages.size() < 4) {
        for (int page = int(pages.size()) + 1; pages.size() < 4 && page != count; ++page) pages.insert(page);
    }
    pages.insert(count);
    pages.insert(count - 1);
    int previous = 0;
    for (int page : pages) {
        // previous is 0 only before the first page, so no gap leads the list. Even a single
        // missing page becomes a gap: page 4 of 7 gives 1, 0, 3, 4, 5, 6, 7.
        if (previous && page - previous > 1) out.append(0);
        out.append(page);
        previous = page;
    }
    return out;
}

QString InventoryTablePaginator::summary(const Input& in, bool arabic) {
    if (in.total == 0) return arabic ? QStringLiteral("لا توجد عناصر") : QStringLiteral("No items");
    // Page 3 with 20 per page and 45 in total gives 41 to 45, since the last is capped at the
    // total. The products are taken in qint64 so that they cannot overflow int, and a page size of
    // 0 reads "0 to 0".
    const qint64 first = in.perPage == 0 ? 0 : qint64(in.perPage) * (in.currentPage - 1) + 1;
    const qint64 last = std::min<qint64>(qint64(in.currentPage) * in.perPage, in.total);
    const QString a = bidi::ltr(QString::number(first));
    const QString b = bidi::ltr(QString::number(last));
    const QString n = bidi::ltr(QString::number(in.total));
    if (arabic) return QStringLiteral("عرض %1 إلى %2 من %3 نتيجة").arg(a, b, n);
    return QStringLiteral("Showing %1 to %2 of %3 results").arg(a, b, n);
}

InventoryTablePaginator::InventoryTablePaginator(Input input, QList<int> pageSizes, std::function<void(int)> onPageChanged,
                                                 std::function<void(int)> onPageSizeChanged, QWidget* parent)
    : QWidget(parent),
      input_(input),
      pageSizes_(std::move(pageSizes)),
      onPageChanged_(std::move(onPageChanged)),
      onPageSizeChanged_(std::move(onPageSizeChanged)) {
    setObjectName(QStringLiteral("inventoryTablePaginator"));
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(16, 8, 16, 8);
    row_->setSpacing(8);
    // Only the row, the summary and the label are made here and kept for good. perPage_, numbers_
    // and next_ stay null until rebuild has run.
    summary_ = new KitText(QString(), TextRole::bodySmall, this);
    summary_->setObjectName(QStringLiteral("paginatorSummary"));
    perPageLabel_ = new KitText(QString(), TextRole::bodySmall, this);
    ThemeFollower::install(this, [this] { rebuild(); });
}

QString InventoryTablePaginator::summaryText() const { return summary(input_, ctx::isAr(this)); }

void InventoryTablePaginator::setInput(Input input) {
    // Compared field by field, so an equal Input keeps the present buttons. The page sizes are not
    // part of it and stay as constructed.
    if (input == input_) return;
    input_ = input;
    rebuild();
}

InventoryPagerNumber* InventoryTablePaginator::numberButton(int page) const {
    if (!numbers_) return nullptr;
    // The children also include the layout and the gap texts, which the cast passes over. A page
    // hidden in a gap has no button and gives nullptr.
    for (QObject* child : numbers_->children())
        if (auto* b = dynamic_cast<InventoryPagerNumber*>(child); b && b->page() == page) return b;
    return nullptr;
}

void InventoryTablePaginator::rebuild() {
    // Deleting a layout item does not delete its widget, so summary_ and perPageLabel_ survive as
    // children and are added again below.
    while (row_->count()) {
        QLayoutItem* item = row_->takeAt(0);
        delete item;
    }
    const ThemeColor muted = [](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; };
    summary_->setWeight(500);
    summary_->setColor(muted);
    summary_->setText(summaryText());
    perPageLabel_->setColor(muted);
    perPageLabel_->setText(ctx::tr2(this, QStringLiteral("Per page"), QStringLiteral("لكل صفحة")));
    delete perPage_;
    perPage_ = new InventoryPerPageDropdown(input_.perPage, pageSizes_, [this](int size) {
        if (onPageSizeChanged_) onPageSizeChanged_(size);
    }, this);
    delete numbers_;
    numbers_ = new QWidget(this);
    auto* numbers = new QHBoxLayout(numbers_);
    numbers->setContentsMargins(0, 0, 0, 0);
    numbers->setSpacing(4);
    for (int page : shownNumbers()) {
        if (page == 0) {
            auto* gap = new KitText(QStringLiteral("…"), TextRole::bodySmall, numbers_);
            gap->setWeight(600);
            gap->setColor(muted);
            gap->setContentsMargins(8, 0, 8, 0);
            numbers->addWidget(gap);
            continue;
        }
        numbers->addWidget(new InventoryPagerNumber(page, page == input_.currentPage, [this, page] {
            if (onPageChanged_) onPageChanged_(page);
        }, numbers_));
    }
    delete next_;
    const bool hasNext = input_.currentPage < input_.totalPages;
    const int nextPage = input_.currentPage + 1;
    // Stays empty when the current page is the last one or beyond it, so the button is then given
    // nothing to call.
    std::function<void()> onNext;
    if (hasNext) onNext = [this, nextPage] {
        if (onPageChanged_) onPageChanged_(nextPage);
    };
    AppToolbarIconButton::Options look;
    look.color = muted;
    // Turned at each paint by the button's own direction (read here, it may lag a language switch).
    next_ = new AppToolbarIconButton(QStringLiteral("chevron-end"),
                                     ctx::tr2(this, QStringLiteral("Next page"), QStringLiteral("الصفحة التالية")),
                                     std::move(onNext), look, this);
    next_->setObjectName(QStringLiteral("paginatorNext"));
    // The two equal stretches share the spare width, which keeps the page size between the summary
    // at the leading edge and the numbers at the end.
    row_->addWidget(summary_);
    row_->addStretch(1);
    row_->addWidget(perPageLabel_);
    row_->addWidget(perPage_);
    row_->addStretch(1);
    row_->addWidget(numbers_);
    row_->addWidget(next_);
}
