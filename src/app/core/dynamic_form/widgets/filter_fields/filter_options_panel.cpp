/*
 * Shows a list of options in a floating card and reports what the user does there. The panel
 * decides nothing about the options: its owner pushes in rows, a body and a footer, and taps,
 * searches and load requests go back through the callbacks. Rows pass through a model to a
 * delegate that paints them. The last placement is kept, and a visible panel is placed again when
 * its rows, body or footer change, so its height follows contentHeight. That sum repeats the sizes
 * used by the layout, the delegate and the painting, and has to be kept in step with them.
 */
#include "core/dynamic_form/widgets/filter_fields/filter_options_panel.h"

#include <QPropertyAnimation>

#include <QFontMetricsF>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {
// Both row heights are used by the delegate's sizeHint and by contentHeight; if the two disagreed,
// the panel would cut its last row or leave a gap.
constexpr int kRow = 40;
constexpr int kRowWithSubtitle = 52;
constexpr int kPadding = 8;
}  // namespace

// The whole list is replaced in one reset, so model indexes taken before this call are no longer
// valid.
void OptionRowModel::setRows(QList<OptionRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

QVariant OptionRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const OptionRow& row = rows_[index.row()];
    switch (role) {
    case Qt::DisplayRole: return row.caption;
    case SubtitleRole: return row.subtitle;
    case SelectedRole: return row.selected;
    default: return {};
    }
}

// The owner is the delegate's parent and also the widget whose context gives paint its colours and
// fonts.
OptionRowDelegate::OptionRowDelegate(bool multiple, QWidget* owner)
    : QStyledItemDelegate(owner), multiple_(multiple), owner_(owner) {}

QSize OptionRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const bool subtitle = !index.data(OptionRowModel::SubtitleRole).toString().isEmpty();
    return QSize(option.rect.width(), subtitle ? kRowWithSubtitle : kRow);
}

// Marks are placed first and take their room out of the box, then the texts are cut to the width
// left. In a left-to-right row 300 wide the box runs from 12 to 288; with a check box the text
// starts at 40 and has 248, and with a single-choice mark it keeps 12 to 262.
void OptionRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const ColorScheme& scheme = ctx::colorScheme(owner_);
    const bool selected = index.data(OptionRowModel::SelectedRole).toBool();
    const QString caption = index.data(Qt::DisplayRole).toString();
    const QString subtitle = index.data(OptionRowModel::SubtitleRole).toString();
    const bool rtl = option.direction == Qt::RightToLeft;
    // The view uses one painter for its rows, so the pen, brush, font and render hint changed here
    // must be restored at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QRectF box = QRectF(option.rect).adjusted(12, 0, -12, 0);
    if (option.state & QStyle::State_MouseOver) painter->fillRect(option.rect, withAlpha(scheme.onSurface, 0.04));
    if (multiple_) {
        const QRectF check(rtl ? box.right() - 18 : box.left(), box.center().y() - 9, 18, 18);
        painter->setPen(QPen(selected ? scheme.primary : scheme.outline, 1.5));
        painter->setBrush(selected ? scheme.primary : QColor(Qt::transparent));
        painter->drawRoundedRect(check.adjusted(1, 1, -1, -1), 3, 3);
        if (selected) KitIcons::paint(*painter, check.adjusted(2, 2, -2, -2), QStringLiteral("check"), scheme.onPrimary, 2.5);
        // 28 is the check box of 18 and a gap of 10. It is taken from chosen and unchosen rows
        // alike, so captions stay in line.
        box = rtl ? box.adjusted(0, 0, -28, 0) : box.adjusted(28, 0, 0, 0);
    } else if (selected) {
        const QRectF mark(rtl ? box.left() : box.right() - 18, box.center().y() - 9, 18, 18);
        KitIcons::paint(*painter, mark, QStringLiteral("check"), scheme.primary, 2);
        box = rtl ? box.adjusted(26, 0, 0, 0) : box.adjusted(0, 0, -26, 0);
    }
    QFont font = ctx::font(owner_, TextRole::bodyMedium, selected ? 700 : 400);
    // Absolute: the painter takes the view's direction and would mirror a relative side again.
    const Qt::Alignment align = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    painter->setFont(font);
    painter->setPen(scheme.onSurface);
    if (subtitle.isEmpty()) {
        painter->drawText(box, align, bidi::elided(caption, font, box.width()));
    } else {
        // In a row 52 high the caption gets 6 to 28 and the subtitle 26 to 48, counted from the
        // row's top; both are centred vertically in their strips.
        const QRectF top(box.left(), box.top() + 6, box.width(), box.height() / 2 - 4);
        painter->drawText(top, align, bidi::elided(caption, font, box.width()));
        const QFont small = ctx::font(owner_, TextRole::bodySmall);
        painter->setFont(small);
        painter->setPen(scheme.onSurfaceVariant);
        const QRectF bottom(box.left(), box.center().y(), box.width(), box.height() / 2 - 4);
        painter->drawText(bottom, align, bidi::elided(subtitle, small, box.width()));
    }
    painter->restore();
}

FilterOptionsPanel::FilterOptionsPanel(QWidget* window, bool multiple, bool searchable, Callbacks callbacks)
    : QFrame(window), multiple_(multiple), callbacks_(std::move(callbacks)) {
    setObjectName(QStringLiteral("filterOptionsPanel"));
    setAttribute(Qt::WA_StyledBackground, false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(6);
    // Without search, controller_ and search_ stay null, which is why the later uses of search_
    // test it first.
    if (searchable) {
        controller_ = new TextController(QString(), this);
        AppSearchBar::Options options;
        options.height = 40;
        options.onChanged = [this](const QString& text) {
            if (callbacks_.onSearch) callbacks_.onSearch(text);
        };
        search_ = new AppSearchBar(controller_, options, this);
        search_->setObjectName(QStringLiteral("filterOptionsSearch"));
        column->addWidget(search_);
    }
    progress_ = new QWidget(this);
    progress_->setObjectName(QStringLiteral("filterOptionsProgress"));
    progress_->setFixedHeight(2);
    progress_->setAutoFillBackground(true);
    progress_->hide();
    column->addWidget(progress_);

    // The pages must be added in the order of the Body enum (list, loading, error, empty), because
    // setBody turns the enum value straight into a page index.
    stack_ = new QStackedWidget(this);
    list_ = new QListView(stack_);
    list_->setObjectName(QStringLiteral("filterOptionsList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setMouseTracking(true);
    // What is chosen comes from the model's SelectedRole, so the view's own selection is switched
    // off and cannot show a second, different state.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    model_ = new OptionRowModel(this);
    list_->setModel(model_);
    list_->setItemDelegate(new OptionRowDelegate(multiple_, this));
    list_->viewport()->setAutoFillBackground(false);
    // The callback gets a position in the rows last set, not a value, so the owner must look it up
    // in the same list it handed over.
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (callbacks_.onRowTapped) callbacks_.onRowTapped(index.row());
    });
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const int max = list_->verticalScrollBar()->maximum();
        // With a maximum of 1000 this fires from 760 on, and again at every further scroll step
        // there, so the receiver has to cope with repeated calls. A list that fits has a maximum
        // of 0 and does not fire.
        if (max > 0 && value >= max - 240 && callbacks_.onNearEnd) callbacks_.onNearEnd();
    });
    stack_->addWidget(list_);

    auto* spinnerBox = new QWidget(stack_);
    auto* spinnerRow = new QVBoxLayout(spinnerBox);
    spinner_ = new AppSpinner(24, 2.5, std::nullopt, spinnerBox);
    spinnerRow->addWidget(spinner_, 0, Qt::AlignCenter);
    stack_->addWidget(spinnerBox);

    auto* errorBox = new QWidget(stack_);
    auto* errorColumn = new QVBoxLayout(errorBox);
    errorText_ = new QLabel(errorBox);
    errorText_->setObjectName(QStringLiteral("filterOptionsError"));
    errorText_->setAlignment(Qt::AlignCenter);
    errorText_->setWordWrap(true);
    AppActionButton::Options retryOptions;
    retryOptions.filled = false;
    retryOptions.icon = QStringLiteral("refresh");
    retry_ = new AppActionButton(QString(), [this] {
        if (callbacks_.onRetry) callbacks_.onRetry();
    }, retryOptions, errorBox);
    retry_->setObjectName(QStringLiteral("filterOptionsRetry"));
    errorColumn->addWidget(errorText_);
    errorColumn->addWidget(retry_, 0, Qt::AlignCenter);
    stack_->addWidget(errorBox);

    emptyText_ = new QLabel(stack_);
    emptyText_->setObjectName(QStringLiteral("filterOptionsEmpty"));
    emptyText_->setAlignment(Qt::AlignCenter);
    stack_->addWidget(emptyText_);
    column->addWidget(stack_, 1);

    footerStack_ = new QStackedWidget(this);
    footerStack_->setObjectName(QStringLiteral("filterOptionsFooter"));
    AppActionButton::Options moreOptions;
    moreOptions.filled = false;
    loadMore_ = new AppActionButton(QString(), [this] {
        if (callbacks_.onLoadMore) callbacks_.onLoadMore();
    }, moreOptions, footerStack_);
    loadMore_->setObjectName(QStringLiteral("filterOptionsLoadMore"));
    moreOptions.icon = QStringLiteral("refresh");
    retryMore_ = new AppActionButton(QString(), [this] {
        // Retrying a failed further load is the same request as loading more, so both footer
        // buttons use onLoadMore; onRetry belongs to the error page alone.
        if (callbacks_.onLoadMore) callbacks_.onLoadMore();
    }, moreOptions, footerStack_);
    retryMore_->setObjectName(QStringLiteral("filterOptionsRetryMore"));
    auto* moreBox = new QWidget(footerStack_);
    auto* moreRow = new QVBoxLayout(moreBox);
    moreRow->setContentsMargins(0, 0, 0, 0);
    moreSpinner_ = new AppSpinner(18, 2, std::nullopt, moreBox);
    moreRow->addWidget(moreSpinner_, 0, Qt::AlignCenter);
    footerStack_->addWidget(loadMore_);
    footerStack_->addWidget(retryMore_);
    // This box has no member of its own: setFooter reaches it as index 2, so it must remain the
    // third page.
    footerStack_->addWidget(moreBox);
    footerStack_->hide();
    column->addWidget(footerStack_);

    // Installed after all children exist, because retranslate touches nearly every one of them
    // through its member pointer.
    ThemeFollower::install(this, [this] { retranslate(); });
    hide();
}

// Sets texts and colours together. The buttons were built with empty labels and get their wording
// only here.
void FilterOptionsPanel::retranslate() {
    const ColorScheme& scheme = ctx::colorScheme(this);
    if (search_) search_->field()->setPlaceholderText(AppSearchBar::standardHint(this));
    errorText_->setText(ctx::tr2(this, QStringLiteral("Something went wrong!"), QStringLiteral("حدث خطأ ما !")));
    retry_->setLabel(ctx::tr2(this, QStringLiteral("Re-try"), QStringLiteral("إعادة المحاولة")));
    retryMore_->setLabel(ctx::tr2(this, QStringLiteral("Re-try"), QStringLiteral("إعادة المحاولة")));
    loadMore_->setLabel(ctx::tr2(this, QStringLiteral("Load more"), QStringLiteral("تحميل المزيد")));
    emptyText_->setText(ctx::tr2(this, QStringLiteral("No results"), QStringLiteral("لا توجد نتائج")));
    for (QLabel* label : {errorText_, emptyText_}) {
        label->setFont(ctx::font(this, TextRole::bodyMedium));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, scheme.outline);
        label->setPalette(palette);
    }
    QPalette bar = progress_->palette();
    bar.setColor(QPalette::Window, scheme.primary);
    progress_->setPalette(bar);
    QPalette listPalette = list_->palette();
    // A transparent base lets the card drawn by paintEvent show behind the rows.
    listPalette.setColor(QPalette::Base, Qt::transparent);
    list_->setPalette(listPalette);
    update();
}

void FilterOptionsPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& scheme = ctx::colorScheme(this);
    // The card leaves 1 above and 4 below for its border and shadow; these are the 5 that
    // contentHeight adds to the paddings.
    const QRectF box = QRectF(rect()).adjusted(2, 1, -2, -4);
    // Raised by 4: a soft shadow under the card.
    for (int i = 4; i >= 1; --i) {
        // Drawn from the farthest layer to the nearest: i = 4 is moved down 3 with an opacity of
        // 0.12, i = 1 by 0.75 with 0.03. The largest shift stays within the 4 left free below.
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(QColor(0, 0, 0), 0.03 * i));
        painter.drawRoundedRect(box.translated(0, i * 0.75), 12, 12);
    }
    painter.setBrush(scheme.surfaceContainerLowest);
    painter.setPen(QPen(withAlpha(scheme.outlineVariant, 0.6), 1));
    painter.drawRoundedRect(box, 12, 12);
}

void FilterOptionsPanel::setRows(QList<OptionRow> rows) {
    // Equal rows return early, which spares a model reset and a new placing when the owner renders
    // again without a change.
    if (rows == model_->rows()) return;
    model_->setRows(std::move(rows));
    // The visibility test matters because place ends by showing the panel; without it, filling a
    // hidden panel would open it.
    if (isVisible()) place(placement_);
}

void FilterOptionsPanel::setBody(Body body) {
    body_ = body;
    stack_->setCurrentIndex(static_cast<int>(body));
    if (isVisible()) place(placement_);
}

void FilterOptionsPanel::setFooter(Footer footer) {
    // Stored before placing, since contentHeight reads footer_ to decide whether to add the
    // footer's 46.
    footer_ = footer;
    footerStack_->setVisible(footer != Footer::none);
    if (footer == Footer::loadMore) footerStack_->setCurrentWidget(loadMore_);
    if (footer == Footer::retry) footerStack_->setCurrentWidget(retryMore_);
    if (footer == Footer::loadingMore) footerStack_->setCurrentIndex(2);
    if (isVisible()) place(placement_);
}

void FilterOptionsPanel::setThinProgress(bool shown) { progress_->setVisible(shown); }
// Asks for the bar's own hidden flag, not isVisible, which would be false while the panel itself
// is hidden; place measures the height before it shows the panel.
bool FilterOptionsPanel::thinProgressShown() const { return !progress_->isHidden(); }

// Null without a footer and while more is loading, when there is no button to press.
QWidget* FilterOptionsPanel::footerButton() const {
    if (footer_ == Footer::loadMore) return loadMore_;
    if (footer_ == Footer::retry) return retryMore_;
    return nullptr;
}

// Adds up the fixed sizes of the parts shown. Three rows without subtitles, a search box and a
// footer, with no progress bar, give 21 + 46 + 120 + 46 = 233.
int FilterOptionsPanel::contentHeight() const {
    int height = 2 * kPadding + 5;
    if (search_) height += 40 + 6;
    if (thinProgressShown()) height += 2 + 6;
    if (body_ == Body::list) {
        int rows = 0;
        for (int i = 0; i < model_->rowCount(); ++i)
            rows += model_->rows()[i].subtitle.isEmpty() ? kRow : kRowWithSubtitle;
        // A list body without rows still asks for one row of 40, so it does not collapse.
        height += std::max(rows, kRow);
    } else {
        height += body_ == Body::error ? 96 : 56;
    }
    if (footer_ != Footer::none) height += 6 + 40;
    return height;
}

void FilterOptionsPanel::place(const PanelPlacement& placement) {
    placement_ = placement;
    const int height = std::min(contentHeight(), int(placement.maxHeight));
    // When opening upwards the anchor is the panel's lower edge: with an anchor at 500 and a
    // height of 233 the top is 267.
    const int top = placement.upwards ? int(placement.anchor.y()) - height : int(placement.anchor.y());
    const QRect target(int(placement.anchor.x()), top, int(placement.width), height);
    // A shown panel changes its shape over 200 ms; one that appears stands at once.
    const int ms = int(AppMotion::fromContext(this, std::chrono::milliseconds(200)).count());
    if (!shapeChange_) {
        shapeChange_ = new QPropertyAnimation(this, "geometry", this);
        shapeChange_->setEasingCurve(QEasingCurve::OutCubic);
    }
    // A running change is stopped first, or it would go on writing the old geometry over the new
    // one. The next one starts from wherever the panel is now.
    shapeChange_->stop();
    // A hidden panel, or a duration of 0, takes the direct branch.
    if (isVisible() && ms > 0 && geometry() != target) {
        shapeChange_->setDuration(ms);
        shapeChange_->setStartValue(geometry());
        shapeChange_->setEndValue(target);
        shapeChange_->start();
    } else {
        setGeometry(target);
    }
    show();
    // The panel is a child of the window, so it has to be lifted above its siblings to cover them.
    raise();
}
