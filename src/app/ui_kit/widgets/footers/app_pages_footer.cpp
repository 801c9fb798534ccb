/*
 * Builds a paging bar from a snapshot of options: range text, back button, page entries, then a
 * next button or a spinner. The row is made once, in the constructor, so another page or count
 * takes a new footer. Only the range text is written again, on show and when the theme follower
 * calls. Clicks go out through the callbacks in the options, and the footer does not change the
 * current page itself.
 */
#include "ui_kit/widgets/footers/app_pages_footer.h"

#include <QHBoxLayout>
#include <cmath>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/footers/page_chip.h"
#include "ui_kit/widgets/footers/page_window.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"

namespace {

// The fallback to on-surface comes before the alpha, so both colours end up equally faint.
QColor mutedColor(const QWidget* w, double alpha) {
    QColor c = ctx::colorScheme(w).onSurfaceVariant;
    if (!c.isValid()) c = ctx::colorScheme(w).onSurface;
    return withAlpha(c, alpha);
}

KitText* muted(const QString& text) {
    auto* t = new KitText(text, TextRole::bodySmall);
    t->setColor([](const QWidget* w) { return mutedColor(w, 0.6); });
    return t;
}

// Whole values print without a fraction, so 120.0 gives 120, and others keep up to 15 significant
// digits, so 12.5 stays 12.5. The bound also keeps the cast to qint64 in range: infinity fails it,
// and NaN already fails the first test because it is not equal to itself.
QString number(double v) {
    return v == std::floor(v) && std::abs(v) < 1e15 ? QString::number(qint64(v)) : QString::number(v, 'g', 15);
}

}  // namespace

QString AppPagesFooter::rangeText(const QWidget* w, const Options& o) {
    // startIndex counts from zero: 15 with 15 items gives first = 16 and last = 30. An empty list
    // starting at 0 reads 0 to 0, not 1 to 0.
    const int first = o.itemCount > 0 ? o.startIndex + 1 : 0;
    const int last = o.startIndex + o.itemCount;
    if (!o.total) return QStringLiteral("%1 – %2").arg(first).arg(last);
    // Each arg() fills the lowest marker left, so the calls must keep the order first, last, total
    // in both languages.
    return ctx::tr2(w, QStringLiteral("Showing %1 to %2 of %3 results"), QStringLiteral("عرض %1 إلى %2 من %3 نتيجة"))
        .arg(first)
        .arg(last)
        .arg(number(*o.total));
}

AppPagesFooter::AppPagesFooter(Options o, QWidget* parent) : QWidget(parent), options_(std::move(o)) {
    setObjectName(QStringLiteral("appPagesFooter"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(0);
    range_ = muted(rangeText(parent, options_));
    range_->setObjectName(QStringLiteral("pagesRange"));
    row->addWidget(range_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    const ThemeColor iconColor = [](const QWidget* w) { return mutedColor(w, 0.7); };
    back_ = new AppToolbarIconButton(QStringLiteral("chevron-start"),
                                     ctx::tr2(parent, QStringLiteral("Back"), QStringLiteral("العودة")), options_.onBack,
                                     AppToolbarIconButton::Options{iconColor, 18, {}});
    back_->setObjectName(QStringLiteral("pagesBack"));
    row->addWidget(back_, 0, Qt::AlignVCenter);
    pages_ = new QWidget;
    pages_->setObjectName(QStringLiteral("pagesWindow"));
    auto* pl = new QHBoxLayout(pages_);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(0);
    for (int page : pageWindow(options_.currentPage, options_.pageCount)) {
        // pageWindow() marks a gap with 0, which becomes an ellipsis with no click of its own.
        if (page == 0) {
            auto* gap = muted(QStringLiteral("…"));
            gap->setObjectName(QStringLiteral("pagesGap"));
            gap->setContentsMargins(3, 0, 3, 0);
            pl->addSpacing(3);
            pl->addWidget(gap, 0, Qt::AlignVCenter);
            pl->addSpacing(3);
            continue;
        }
        // The chip's callback owns a copy, so it does not reach back into the footer; with no
        // onPage a click does nothing.
        auto onPage = options_.onPage;
        pl->addWidget(new PageChip(page, page == options_.currentPage, [onPage, page] {
            if (onPage) onPage(page);
        }), 0, Qt::AlignVCenter);
    }
    row->addWidget(pages_, 0, Qt::AlignVCenter);
    row->addSpacing(4);
    // The spinner takes the place of the next button, so exactly one of next_ and spinner_ is set
    // and callers of the accessors must expect null. Margins of 9 around a spinner of 16 make 34.
    if (options_.isLoadingMore) {
        auto* holder = new QWidget;
        holder->setObjectName(QStringLiteral("pagesSpinner"));
        auto* hl = new QHBoxLayout(holder);
        hl->setContentsMargins(9, 9, 9, 9);
        hl->addWidget(new AppSpinner(16, 2));
        spinner_ = holder;
        row->addWidget(holder, 0, Qt::AlignVCenter);
    } else {
        // With hasMore, next works past the known pages: page 4 of 4 still gets onNext. Without
        // it, the button on the last page is given an empty callback.
        const bool canNext = options_.currentPage < options_.pageCount || options_.hasMore;
        next_ = new AppToolbarIconButton(QStringLiteral("chevron-end"),
                                         ctx::tr2(parent, QStringLiteral("Next page"), QStringLiteral("الصفحة التالية")),
                                         canNext ? options_.onNext : std::function<void()>{},
                                         AppToolbarIconButton::Options{iconColor, 18, {}});
        next_->setObjectName(QStringLiteral("pagesNext"));
        row->addWidget(next_, 0, Qt::AlignVCenter);
    }
    // The range follows a change of language where the footer stands.
    ThemeFollower::install(this, [this] { range_->setText(rangeText(this, options_)); });
}

void AppPagesFooter::showEvent(QShowEvent* event) {
    // The constructor could only read the language through the parent it was given; here the
    // footer asks from where it now stands.
    range_->setText(rangeText(this, options_));
    QWidget::showEvent(event);
}

QString AppPagesFooter::pagesText() const {
    QStringList parts;
    // Runs the same window over the same options as the constructor, so the text matches the
    // entries in the row.
    for (int page : pageWindow(options_.currentPage, options_.pageCount))
        parts << (page == 0 ? QStringLiteral("…") : QString::number(page));
    return parts.join(QLatin1Char(' '));
}
