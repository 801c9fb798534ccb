/*
 * Shows the catalog of the point of sale: a search field, a row of category chips and a list or
 * grid of product cards. A change in the catalog bloc's state runs through the loading rules, then
 * into ProductListModel, then refreshItems picks the page to show and rebuildCategories renews the
 * chips. The cards are painted by a delegate and are not widgets, so the pane catches taps in an
 * event filter and works out from the geometry what was hit. What the user does goes back to the
 * catalog and orders blocs as events, and the screen follows from their next state. The loading
 * flags are shared by the rules, the timers and the page choice, so a change to one is followed by
 * refreshItems and rebuildCategories.
 */
#include "features/point_of_sale/view/catalog_pane.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include "core/helpers/detached.h"
#include "features/point_of_sale/view/widgets/category_chip_strip.h"
#include "features/point_of_sale/view/widgets/pos_catalog_loading_views.h"
#include "features/point_of_sale/view/widgets/product_card.h"
#include "features/point_of_sale/view/widgets/product_note_modal.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/lottie_view.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/search/search_field.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// Taken off the right and bottom of a grid cell, both when painting and in cardRect; the two must
// agree or taps miss what is drawn.
constexpr int kGridGap = 5;
constexpr int kNarrowHeight = 90;
constexpr int kNarrowGap = 8;

QString tr2(const QWidget* w, const char* en, const char* ar) { return ctx::tr2(w, QString::fromUtf8(en), QString::fromUtf8(ar)); }

// Card width divided by card height: a single column gets flat, wide cards, more columns get
// taller ones.
double ratioFor(int columns) { return columns == 1 ? 2.5 : columns == 2 ? 1.8 : 1.7; }

// Draws the cards in view; the quantities come from the cart's shown tab at paint time.
class ProductCardDelegate : public QStyledItemDelegate {
public:
    ProductCardDelegate(QWidget* themed, PosOrdersBloc& orders, bool narrow)
        : QStyledItemDelegate(themed), themed_(themed), orders_(orders), narrow_(narrow) {}

    // A narrow row takes the view's width and a fixed height; a grid cell has the size layoutGrid
    // last handed to setCell.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return narrow_ ? QSize(option.rect.width(), kNarrowHeight) : cell_;
    }
    void setCell(QSize cell) { cell_ = cell; }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* model = static_cast<const ProductListModel*>(index.model());
        // Asked for before the isRead test on purpose: for a row not read yet, item() requests its
        // block, so painting is what starts the reading as the user scrolls. The row stays blank
        // until the block arrives and dataChanged repaints it.
        const PosItemEntity& item = model->item(index.row());
        if (!model->isRead(index.row())) return;
        p->save();
        p->setLayoutDirection(option.direction);
        const QRectF card = narrow_ ? QRectF(option.rect) : QRectF(option.rect).adjusted(0, 0, -kGridGap, -kGridGap);
        ProductCard::paint(*p, card, item, int(orders_.getItemQty(item.id)), ProductCard::lookFor(themed_, narrow_), themed_);
        p->restore();
    }

private:
    QWidget* themed_;
    PosOrdersBloc& orders_;
    bool narrow_;
    QSize cell_{240, 140};
};

QString selectedChipRule(const QString& fill, const QString& onFill) {
    return QStringLiteral("background: %1; color: %2; border: none; border-radius: 12px; padding: 0 14px; font-weight: 600;")
        .arg(fill, onFill);
}

// A chip with its own look (the main category's).
QPushButton* chip(QString text, const QString& fill, const QString& onFill, int height, QWidget* parent) {
    // A name's "&" is shown, never taken for a shortcut mark.
    auto* button = new QPushButton(text.replace(QLatin1Char('&'), QStringLiteral("&&")), parent);
    button->setObjectName(QStringLiteral("categoryChip"));
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(height);
    button->setProperty("selected", true);
    // As wide as its label: a fixed minimum below it lets the row squeeze the chip and cut it.
    button->setMinimumWidth(std::max(50, button->sizeHint().width()));
    button->setStyleSheet(QStringLiteral("QPushButton { %1 }").arg(selectedChipRule(fill, onFill)));
    // Measured again because the style sheet's padding and bold weight now count in the size hint.
    button->setMinimumWidth(std::max(50, button->sizeHint().width()));
    return button;
}

// The looks of a strip's chips, set once on the strip.
QString chipStripSheet(const QString& selectedFill, const QString& selectedText, const QString& idleBorder,
                       const QString& idleText) {
    // The "selected" property of a chip picks between the two rules; %1 takes the whole
    // declaration block of the selected look, %2 the idle text colour and %3 the idle border.
    return QStringLiteral("* { background: transparent; } "
                          "QPushButton#categoryChip[selected=\"true\"] { %1 } "
                          "QPushButton#categoryChip[selected=\"false\"] { background: transparent; color: %2; "
                          "border: 1px solid %3; border-radius: 12px; padding: 0 14px; }")
        .arg(selectedChipRule(selectedFill, selectedText), idleText, idleBorder);
}

}  // namespace

// Takes a full list. If the ids are the same in the same order, the rows stay and one dataChanged
// covers the span from the first changed item to the last: with ids 5, 6, 7, 8 and changes in 6
// and 8, rows 1 to 3 are told, the untouched 7 included. Otherwise, or when leaving paged mode,
// the model resets.
void ProductListModel::setItems(const SharedList<PosItemEntity>& items) {
    // Lists that share their storage hold the same items, so the comparison can be skipped.
    if (!paged_ && items.sharesWith(items_)) return;
    bool sameIds = !paged_ && items.size() == items_.size();
    for (std::size_t i = 0; sameIds && i < items.size(); ++i) sameIds = items[i].id == items_[i].id;
    if (!sameIds) {
        beginResetModel();
        paged_ = false;
        pages_ = {};
        blocks_.clear();
        pending_.clear();
        // Makes the answers of page reads still under way stale, so blockRead drops them and does
        // not write into the new list.
        ++generation_;
        items_ = items;
        endResetModel();
        return;
    }
    int first = -1;
    int last = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == items_[i]) continue;
        if (first < 0) first = int(i);
        last = int(i);
    }
    items_ = items;
    if (first >= 0) Q_EMIT dataChanged(index(first), index(last));
}

// Takes a catalog known by its ids, with the items read in blocks when needed. New ids reset the
// model; the same ids with a new reader keep the rows and read the loaded blocks again.
void ProductListModel::setPages(const PosItemPages& pages) {
    if (paged_ && pages == pages_) return;
    const bool sameIds = paged_ && pages.ids == pages_.ids;
    // The two go together: the new generation drops reads already sent, and since a dropped read
    // returns before it erases its pending mark, the marks must be cleared here or those blocks
    // could not be asked for again.
    ++generation_;
    pending_.clear();
    if (!sameIds) {
        beginResetModel();
        paged_ = true;
        items_ = {};
        pages_ = pages;
        blocks_.clear();
        endResetModel();
        // The first block is asked for at once; later ones wait until item() meets a row of
        // theirs.
        if (!pages_.empty()) request(0);
        return;
    }
    // Read again: the blocks shown stay until their new reading arrives.
    pages_ = pages;
    for (const auto& [block, rows] : blocks_) request(block);
}

// Const because it is reached from item() while painting. The ids are copied out, so the read does
// not depend on pages_ staying as it is.
void ProductListModel::request(int block) const {
    // One read per block at a time: painting asks again for each blank row, and those repeats stop
    // here.
    if (!pending_.insert(block).second) return;
    const std::size_t first = std::size_t(block) * kBlockRows;
    // The last block may be short. Were a block 100 rows, 250 ids would give block 2 the rows 200
    // to 249.
    const std::size_t end = std::min(pages_.size(), first + kBlockRows);
    std::vector<qint64> ids(pages_.ids.begin() + qsizetype(first), pages_.ids.begin() + qsizetype(end));
    auto* self = const_cast<ProductListModel*>(this);
    detached(read(self, pages_.read, std::move(ids), block, generation_));
}

// The parameters are taken by value because they must live across the wait: the shared pointer
// keeps the reader alive, and the QPointer turns null if the model is deleted meanwhile.
QCoro::Task<> ProductListModel::read(QPointer<ProductListModel> self, std::shared_ptr<const PosItemPages::Reader> reader,
                                     std::vector<qint64> ids, int block, quint64 generation) {
    std::vector<PosItemEntity> found = co_await (*reader)(ids);
    if (self) self->blockRead(block, generation, std::move(found), std::move(ids));
}

// Lines the found items up with the ids asked for. Found items must come in the order of the ids,
// but some may be absent: ids 4, 5, 6 with 4 and 6 found give item 4, a placeholder holding just
// the id 5, then item 6. The rows therefore keep their places.
void ProductListModel::blockRead(int block, quint64 generation, std::vector<PosItemEntity> found,
                                 std::vector<qint64> ids) {
    // An answer to a request made before the last setItems reset or setPages; its ids may no
    // longer belong to these rows.
    if (generation != generation_) return;
    pending_.erase(block);
    Block next;
    next.items.resize(ids.size());
    std::size_t at = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (at < found.size() && found[at].id == ids[i]) next.items[i] = std::move(found[at++]);
        else next.items[i].id = ids[i];
    }
    const int first = block * kBlockRows;
    const auto before = blocks_.find(block);
    int changedFirst = -1;
    int changedLast = -1;
    for (std::size_t i = 0; i < next.items.size(); ++i) {
        // On a first reading there is nothing to compare with, so the whole block counts as
        // changed; on a repeat, rows with equal items are left out at both ends of the span.
        if (before != blocks_.end() && i < before->second.items.size() && before->second.items[i] == next.items[i]) continue;
        if (changedFirst < 0) changedFirst = int(i);
        changedLast = int(i);
    }
    // Stored before the signal, as a view that handles dataChanged reads the rows back through
    // item().
    blocks_[block] = std::move(next);
    if (changedFirst >= 0) Q_EMIT dataChanged(index(first + changedFirst), index(first + changedLast));
}

// In paged mode a row counts as read once its block has arrived, even if its item was not among
// those found.
bool ProductListModel::isRead(int row) const {
    if (!paged_) return row >= 0 && row < int(items_.size());
    return blocks_.contains(row / kBlockRows);
}

// The row must be in range; it is not checked here. For an unread row the block is requested and
// the result is a shared placeholder with just the id, which the next unread row overwrites, so a
// caller that keeps the item must copy it.
const PosItemEntity& ProductListModel::item(int row) const {
    if (!paged_) return items_[std::size_t(row)];
    const auto found = blocks_.find(row / kBlockRows);
    if (found != blocks_.end()) return found->second.items[std::size_t(row % kBlockRows)];
    request(row / kBlockRows);
    unread_ = PosItemEntity{};
    unread_.id = pages_.ids[std::size_t(row)];
    return unread_;
}

// In paged mode this counts the ids, so the scroll bar spans the whole catalog before its blocks
// are read.
int ProductListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return int(paged_ ? pages_.size() : items_.size());
}

QVariant ProductListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole) return item(index.row()).name;
    return {};
}

// Builds the widgets from top to bottom, then connects signals, timers and the bootstrap
// subscription, and last takes in the catalog's present state by hand, since the signal tells of
// later changes alone.
CatalogPane::CatalogPane(PosCatalogBloc& catalog, PosOrdersBloc& orders, TextController* searchController,
                         Options options, QWidget* parent)
    : QWidget(parent), catalog_(catalog), orders_(orders), search_(searchController), options_(std::move(options)),
      clock_(Clock::required(options_.clock, "CatalogPane")) {
    setObjectName(options_.isNarrow ? QStringLiteral("catalogPaneNarrow") : QStringLiteral("catalogPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // Text of nothing but spaces clears the search; other text is passed on as typed, untrimmed.
    auto searchRule = [this](const QString& text) {
        if (!text.trimmed().isEmpty()) catalog_.add(PosCatalogSearched{text});
        else catalog_.add(PosCatalogSearchCleared{});
    };
    searchField_ = new SearchField(search_, {AppSearchBar::standardHint(this), searchRule, searchRule,
                                            [this] { catalog_.add(PosCatalogSearchCleared{}); }, std::nullopt,
                                            options_.isNarrow ? 38.0 : 50.0,
                                            [](const QWidget* w) { return ctx::colorScheme(w).surface; }},
                                   this);
    searchField_->setObjectName(QStringLiteral("catalogSearch"));
    if (options_.isNarrow) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(searchField_, 1);
        auto* scanner = new QPushButton(this);
        scanner->setObjectName(QStringLiteral("scannerToggle"));
        scanner->setFixedSize(40, 40);
        ThemeFollower::install(scanner, [scanner] {
            scanner->setIcon(KitIcons::pixmap(scanner, QStringLiteral("qrcode"), 18, ctx::colorScheme(scanner).onPrimary));
            // Its own 40 x 40: the style sheet's button sizes would stretch it past the row.
            scanner->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 12px; padding: 0px; "
                                                  "min-width: 40px; max-width: 40px; min-height: 40px; max-height: 40px; }")
                                       .arg(ctx::colorScheme(scanner).primary.name()));
        });
        connect(scanner, &QPushButton::clicked, this, [this] {
            if (options_.onToggleScanner) options_.onToggleScanner();
        });
        row->addWidget(scanner, 0, Qt::AlignVCenter);
        row->addSpacing(8);  // the search field's own inset, at the toggle's side in both directions
        column->addLayout(row);
    } else {
        column->addWidget(searchField_);
    }

    categoryRow_ = new QWidget(this);
    categoryRow_->setObjectName(QStringLiteral("categoryRow"));
    categoryLayout_ = new QHBoxLayout(categoryRow_);
    categoryLayout_->setContentsMargins(0, 0, 0, 0);
    categoryLayout_->setSpacing(6);
    categoryRow_->setFixedHeight(options_.isNarrow ? 38 : 40);
    column->addWidget(categoryRow_);

    body_ = new QStackedWidget(this);
    items_ = new QListView(body_);
    items_->setObjectName(QStringLiteral("catalogItems"));
    model_ = new ProductListModel(items_);
    items_->setModel(model_);
    items_->setItemDelegate(new ProductCardDelegate(this, orders_, options_.isNarrow));
    items_->setFrameShape(QFrame::NoFrame);
    items_->setSelectionMode(QAbstractItemView::NoSelection);
    items_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // One size stands for all rows, so the view need not ask the delegate row by row in a long
    // catalog.
    items_->setUniformItemSizes(true);
    // 100,000 items are laid out a batch a turn, those in view first.
    items_->setLayoutMode(QListView::Batched);
    items_->setBatchSize(2000);
    items_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    items_->setMouseTracking(false);
    if (options_.isNarrow) {
        items_->setViewMode(QListView::ListMode);
        items_->setSpacing(kNarrowGap / 2);
    } else {
        items_->setViewMode(QListView::IconMode);
        // Set after the icon mode, which by default lets items be dragged about.
        items_->setMovement(QListView::Static);
        items_->setResizeMode(QListView::Adjust);
        items_->setWrapping(true);
        // The gap lies inside the cell, where the delegate and cardRect take it off; spacing here
        // would add to it.
        items_->setSpacing(0);
    }
    // Mouse events of a scroll area arrive at its viewport, so the filter that reads taps on the
    // cards sits there and not on the view.
    items_->viewport()->installEventFilter(this);
    body_->addWidget(items_);

    empty_ = new QWidget(body_);
    empty_->setObjectName(QStringLiteral("catalogEmpty"));
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->addStretch();
    // Fifteen percent of the device height, at least 80: a height of 1000 gives 150, a height of
    // 400 would give 60 and is raised to 80.
    const int animation = std::max(80, int(ctx::deviceSizeHeight(this) * 0.15));
    auto* lottie = new LottieView(QStringLiteral(":/widgets/animations/empty_box_lottie.json"), QSize(animation, animation),
                                  LottieColors([](const QWidget* w) {
                                      return ColorLottieDelegates{ctx::colorScheme(w).primary, ctx::colorScheme(w).secondary};
                                  }),
                                  empty_);
    lottie->setFixedSize(animation, animation);
    emptyColumn->addWidget(lottie, 0, Qt::AlignHCenter);
    emptyLabel_ = new QLabel(empty_);
    emptyLabel_->setObjectName(QStringLiteral("emptyText"));
    emptyLabel_->setTextFormat(Qt::PlainText);
    emptyColumn->addWidget(emptyLabel_, 0, Qt::AlignHCenter);
    // Without a reload callback there is no button, so code that uses reloadButton_ has to allow
    // for null.
    if (options_.onReload) {
        auto* reload = new QPushButton(tr2(this, "Reload Data", "إعادة تحميل البيانات"), empty_);
        reload->setObjectName(QStringLiteral("catalogReload"));
        reload->setCursor(Qt::PointingHandCursor);
        reload->setMinimumHeight(44);
        reload->setFont(ctx::font(this, TextRole::labelLarge, 700));
        reload->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 12px; "
                                             "padding: 0 24px; }")
                                  .arg(ctx::colorScheme(this).primary.name(), ctx::colorScheme(this).onPrimary.name()));
        connect(reload, &QPushButton::clicked, this, [this] {
            if (options_.onReload) options_.onReload();
        });
        // Stays hidden until the bootstrap reading says that the first download has not started.
        reload->hide();
        reloadButton_ = reload;
        emptyColumn->addSpacing(12);
        emptyColumn->addWidget(reload, 0, Qt::AlignHCenter);
    }
    emptyColumn->addStretch();
    body_->addWidget(empty_);
    column->addWidget(body_, 1);
    // The body's width decides the number of columns, also while the loading page is the one
    // shown.
    body_->installEventFilter(this);

    connect(&catalog_, &BlocBase::stateChanged, this, [this] { catalogChanged(); });
    // The delegate reads quantities from the orders bloc as it paints, so a repaint is enough to
    // show a changed cart.
    connect(&orders_, &BlocBase::stateChanged, items_->viewport(), qOverload<>(&QWidget::update));

    std::weak_ptr<bool> alive = alive_;
    initialTimer_ = clock_.singleShot(kInitialLoading, [this, alive] {
        // The clock's timer is not bound to this widget's life. The weak pointer has to be tested
        // first, because initialLoading_ is a member and may not be read once the pane is gone.
        if (alive.expired() || !initialLoading_) return;
        initialLoading_ = false;
        refreshItems();
        rebuildCategories();
    });
    if (options_.bootstrapPhase) {
        bootstrapSubscription_ = options_.bootstrapPhase(this, [this](const QString& phase) {
            const bool running = phase == kBootstrapInProgress;
            // A first download that never ran: the empty catalog offers the reload.
            bootstrapNotStarted_ = phase.isEmpty() || phase == u"not_started";
            // Done before the early return below: going from an empty phase to "completed" leaves
            // running false both times, yet the button must disappear.
            if (reloadButton_) reloadButton_->setVisible(bootstrapNotStarted_);
            if (running == bootstrapInProgress_) return;
            bootstrapInProgress_ = running;
            refreshItems();
            rebuildCategories();
        });
    }
    // A pane made anew (a rebind rebuilds the shell) starts with an empty field: the grid follows it.
    if (search_ && search_->text().isEmpty() && !catalog_.state().searchQuery.isEmpty()) catalog_.add(PosCatalogSearchCleared{});
    // Texts and token colours follow the language and theme where the pane stands.
    ThemeFollower::install(this, [this] {
        searchField_->setHintText(AppSearchBar::standardHint(this));
        emptyLabel_->setText(tr2(this, "No Items Found", "لم بتم العثور على منتجات"));
        emptyLabel_->setFont(ctx::font(this, TextRole::labelLarge));
        emptyLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(ctx::colorScheme(this).outline.name()));
        if (auto* reload = static_cast<QPushButton*>(reloadButton_)) {
            reload->setText(tr2(this, "Reload Data", "إعادة تحميل البيانات"));
            reload->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 12px; "
                                                 "padding: 0 24px; }")
                                      .arg(ctx::colorScheme(this).primary.name(), ctx::colorScheme(this).onPrimary.name()));
        }
        rebuildCategories();
        // The cards take their look at paint time, so a repaint brings them the new theme.
        items_->viewport()->update();
    });
    // Gives the reload rule a starting point, so that a catalog emptied by the very first change
    // is noticed.
    lastSeen_ = Seen::of(catalog_.state());
    if (catalog_.state().hasItems() || !catalog_.state().categories.empty()) hasSeenData_ = true;
    showItems(catalog_.state());
    refreshItems();
    rebuildCategories();
}

CatalogPane::~CatalogPane() {
    // The bootstrap callback holds a bare pointer to the pane with no check that it still lives,
    // so it must be cancelled before the members go.
    bootstrapSubscription_.cancel();
    reloadTimer_.reset();
}

// The limits belong to the higher count: 520 gives two columns, 519 one; 980 gives four, 979
// three.
int CatalogPane::columnsFor(int width) {
    if (width >= 980) return 4;
    if (width >= 720) return 3;
    if (width >= 520) return 2;
    return 1;
}

int CatalogPane::gridColumns() const { return options_.isNarrow ? 1 : columnsFor(body_->width()); }

// Three separate waits can hold the loading view up. A search overrules them, so that its results,
// or the lack of them, are shown at once.
bool CatalogPane::isLoading() const {
    return (initialLoading_ || reloadLoading_ || bootstrapInProgress_) && catalog_.state().searchQuery.trimmed().isEmpty();
}

bool CatalogPane::loadingShown() const { return body_->currentWidget() == loading_ && loading_ != nullptr; }
bool CatalogPane::emptyViewShown() const { return body_->currentWidget() == empty_; }
QString CatalogPane::emptyText() const { return emptyLabel_->text(); }
bool CatalogPane::offersReload() const { return reloadButton_ && emptyViewShown() && bootstrapNotStarted_; }

// Keeps just what applyReloadRule compares between two states, not the items themselves.
CatalogPane::Seen CatalogPane::Seen::of(const PosCatalogState& state) {
    return {state.selectedCategoryId, state.selectedSubcategoryId, state.searchQuery, state.hasItems(),
            !state.categories.empty()};
}

// The holder tells only of a state that differs from the one before; the model repaints only
// the rows whose items changed.
void CatalogPane::catalogChanged() {
    const PosCatalogState& state = catalog_.state();
    // The two rules come first because they set flags that refreshItems and rebuildCategories read
    // through isLoading; the model is filled before the page that shows it is chosen.
    applyInitialLoadingRule(state);
    applyReloadRule(state);
    showItems(state);
    refreshItems();
    rebuildCategories();
}

// A full list wins over pages. With both empty, setItems gets the empty list and takes the model
// out of paged mode.
void CatalogPane::showItems(const PosCatalogState& state) {
    if (state.items.empty() && !state.pages.empty()) model_->setPages(state.pages);
    else model_->setItems(state.items);
}

void CatalogPane::applyInitialLoadingRule(const PosCatalogState& state) {
    if (!state.categories.empty() || state.hasItems()) hasSeenData_ = true;
    if (!initialLoading_) return;
    // Categories alone do not end the first loading; items or a search do.
    if (!state.hasItems() && state.searchQuery.trimmed().isEmpty()) return;
    std::weak_ptr<bool> alive = alive_;
    // Left for the next turn of the event loop, after the current state change is handled. Several
    // changes in one turn may queue this more than once; the later calls find the flag already
    // down and do nothing.
    QTimer::singleShot(0, this, [this, alive] {
        if (alive.expired() || !initialLoading_) return;
        initialLoading_ = false;
        refreshItems();
        rebuildCategories();
    });
}

// Detects a catalog that empties under the user, as during a reload, and shows the loading view
// for a while in place of the empty one. The wait starts when items and categories are both gone
// although the previous state had some, and ends with new items, a search or the time limit.
void CatalogPane::applyReloadRule(const PosCatalogState& state) {
    // Copied before lastSeen_ is overwritten, since the comparisons below need the state before
    // this one. The overwrite comes ahead of the early returns, so the memory stays current
    // through them.
    const std::optional<Seen> previous = lastSeen_;
    lastSeen_ = Seen::of(state);
    if (state.hasItems()) {
        hasSeenData_ = true;
        reloadTimedOut_ = false;
    }
    if (state.hasItems() || !state.categories.empty()) reloadTimedOut_ = false;
    if (initialLoading_) return;
    if (!state.searchQuery.trimmed().isEmpty()) {
        endReloadWait();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    if (reloadLoading_) {
        // Categories arriving alone keep the wait going; it is the items that end it.
        if (state.hasItems()) {
            QTimer::singleShot(0, this, [this, alive] {
                if (!alive.expired()) endReloadWait();
            });
        }
        return;
    }
    // After a wait that ran out, further empty states do not start another; items or categories
    // must be seen first.
    if (reloadTimedOut_) return;
    // A different category, subcategory or query explains the change by the user's own choice, so
    // it is not taken for a reload.
    if (previous && (previous->categoryId != state.selectedCategoryId ||
                     previous->subcategoryId != state.selectedSubcategoryId || previous->searchQuery != state.searchQuery))
        return;
    // Categories count as well as items: a category without products still has its chips around it
    // and is simply empty, while a state without both has lost its catalog.
    const bool emptied = !state.hasItems() && state.categories.empty() && previous &&
                         (previous->hasItems || previous->hasCategories);
    if (emptied && hasSeenData_) {
        QTimer::singleShot(0, this, [this, alive] {
            if (!alive.expired()) startReloadWait();
        });
    }
}

// Safe to queue twice in one turn, as the second call finds the flag set.
void CatalogPane::startReloadWait() {
    if (reloadLoading_) return;
    reloadLoading_ = true;
    refreshItems();
    rebuildCategories();
    reloadTimer_.reset();
    std::weak_ptr<bool> alive = alive_;
    reloadTimer_ = clock_.singleShot(kReloadLimit, [this, alive] {
        if (alive.expired() || !reloadLoading_) return;
        reloadLoading_ = false;
        // Tells a wait that ran out from one that ended with data: the empty view may now appear,
        // and applyReloadRule holds back a new wait.
        reloadTimedOut_ = true;
        refreshItems();
        rebuildCategories();
    });
}

// Does nothing when no wait is on, so callers need not check. It leaves reloadTimedOut_ alone,
// unlike the timer.
void CatalogPane::endReloadWait() {
    if (!reloadLoading_) return;
    reloadTimer_.reset();
    reloadLoading_ = false;
    refreshItems();
    rebuildCategories();
}

// Picks one of three pages: loading, empty or the items. Items that exist are shown even while a
// loading flag is still up.
void CatalogPane::refreshItems() {
    const bool noItems = !catalog_.state().hasItems();
    if (noItems && isLoading()) {
        const int columns = gridColumns();
        // The wide placeholder is drawn for a fixed number of columns, so another count needs a
        // new one; otherwise the same widget is reused.
        if (!loading_ || loadingColumns_ != columns) {
            if (loading_) {
                body_->removeWidget(loading_);
                loading_->deleteLater();
            }
            loading_ = options_.isNarrow ? PosCatalogLoadingViews::narrowItems(body_) : PosCatalogLoadingViews::wideItems(columns, body_);
            loadingColumns_ = columns;
            body_->addWidget(loading_);
        }
        body_->setCurrentWidget(loading_);
        return;
    }
    // The narrow pane skips the empty page and shows its list with no rows.
    if (noItems && !options_.isNarrow) {
        body_->setCurrentWidget(empty_);
        return;
    }
    // Made current before the layout, which measures this page's viewport.
    body_->setCurrentWidget(items_);
    layoutGrid();
}

void CatalogPane::layoutGrid() {
    if (options_.isNarrow) return;
    const int columns = gridColumns();
    // The view keeps room for its scroll bar when it wraps the items.
    const int width = items_->viewport()->width() - items_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 1;
    // With a viewport of 1000, a scroll bar of 15 and four columns, the width left is 984 and a
    // cell is 246 wide. The lower bound of 1 keeps a pane with no width yet from getting a zero or
    // negative cell.
    const int cellWidth = std::max(1, width / columns);
    // The ratio holds for the card, not the cell, so the gap is taken off first and added back:
    // (246 - 5) / 1.7 gives 141, and the cell is 146 high.
    const int cellHeight = int((cellWidth - kGridGap) / ratioFor(columns)) + kGridGap;
    const QSize cell(cellWidth, cellHeight);
    // Setting the grid size lays the items out again, and this runs on each resize, so an
    // unchanged cell stops here.
    if (items_->gridSize() == cell) return;
    // Set ahead of the grid size, so that the layout started by the next line meets the delegate's
    // new size.
    static_cast<ProductCardDelegate*>(items_->itemDelegate())->setCell(cell);
    items_->setGridSize(cell);
}

namespace {
// Decoded names a pane keeps before it starts again.
constexpr qsizetype kShownNamesKept = 4096;
}  // namespace

// Remembers decoded names for one language at a time, keyed by the stored text; a change of
// language throws them away.
QString CatalogPane::shownName(const QString& stored, const QString& language) {
    if (language != shownNamesLanguage_) {
        shownNames_.clear();
        shownNamesLanguage_ = language;
    }
    const auto found = shownNames_.constFind(stored);
    if (found != shownNames_.cend()) return *found;
    // The memory is emptied as a whole at the limit, which keeps it bounded without tracking which
    // names were used last.
    if (shownNames_.size() >= kShownNamesKept) shownNames_.clear();
    return *shownNames_.insert(stored, PosCatalogBloc::displayName(stored, language));
}

// Made on first use and then kept, so the scroll position survives a rebuild of the chips.
CategoryChipStrip* CatalogPane::chipStrip() {
    if (chips_) return chips_;
    chipArea_ = new QScrollArea(categoryRow_);
    chipArea_->setObjectName(QStringLiteral("chipStrip"));
    chipArea_->setFocusPolicy(Qt::NoFocus);  // the strip itself takes the focus
    chipArea_->setFrameShape(QFrame::NoFrame);
    chipArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipArea_->setWidgetResizable(true);
    chipArea_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // A tap may rebuild the row and its taps: the one called is a copy.
    chips_ = new CategoryChipStrip(options_.isNarrow ? 38 : 40, [this](int index) {
        // Chips and taps are matched by index, so a number outside the present list is ignored.
        if (index < 0 || std::size_t(index) >= chipTaps_.size()) return;
        const std::function<void()> tap = chipTaps_[std::size_t(index)];
        tap();
    }, chipArea_);
    chipArea_->setWidget(chips_);
    categoryLayout_->addWidget(chipArea_, 1);
    return chips_;
}

void CatalogPane::rebuildCategories() {
    const PosCatalogState& state = catalog_.state();
    const bool compact = options_.isNarrow;
    const bool loadingStrip = isLoading() && state.categories.empty();
    // The key joins what the row is built from, with -1 for no selection. An equal key ends the
    // method early, so a change in the items alone leaves the chips untouched.
    QString key = QStringLiteral("%1|%2|%3|%4|").arg(loadingStrip).arg(state.selectedCategoryId.value_or(-1))
                      .arg(state.selectedSubcategoryId.value_or(-1)).arg(state.searchQuery);
    for (const auto& c : state.categories) {
        key += QString::number(c.id) + c.name + QLatin1Char('[');
        for (const auto& s : c.subcategories) key += QString::number(s.id) + s.name + QLatin1Char(',');
        key += QLatin1Char(']');
    }
    // Language and theme also change the look of the row; the theme is told apart by its address.
    key += ctx::locale(this) + QString::number(quintptr(&ctx::theme(this)));
    if (key == categoryKey_) return;
    categoryKey_ = key;
    categoryStrip_ = nullptr;
    if (rowLead_) {
        categoryLayout_->removeWidget(rowLead_);
        // Deleted later, not now: the main chip may still be handling the very click that led
        // here.
        rowLead_->deleteLater();
        rowLead_ = nullptr;
    }
    const int height = compact ? 38 : 40;
    if (loadingStrip) {
        if (chipArea_) chipArea_->hide();
        rowLead_ = PosCatalogLoadingViews::categoryStrip(compact, categoryRow_);
        categoryLayout_->addWidget(rowLead_, 1);
        return;
    }
    const QString language = ctx::locale(this);
    const ColorScheme& scheme = ctx::colorScheme(this);
    // Points into the bloc's state and is used within this call only; the taps, which live longer,
    // copy the ids they need.
    const PosCategoryEntity* main = nullptr;
    for (const auto& c : state.categories) {
        if (state.selectedCategoryId && c.id == *state.selectedCategoryId) {
            main = &c;
            break;
        }
    }
    // The chips with their taps, painted by one strip in a scroll area.
    std::vector<CategoryChipStrip::Chip> chips;
    std::vector<std::function<void()>> taps;
    auto addChip = [&](const QString& text, bool selected, std::function<void()> onTap) {
        chips.push_back({text, selected});
        taps.push_back(std::move(onTap));
    };
    auto showStrip = [&] {
        CategoryChipStrip* strip = chipStrip();
        const QString sheet = chipStripSheet(scheme.secondary.name(), scheme.onSecondary.name(),
                                             scheme.outlineVariant.name(), scheme.onSurface.name());
        // Setting a style sheet makes Qt restyle the widget, so an unchanged one is not set again.
        if (sheet != chipSheet_) {
            chipSheet_ = sheet;
            strip->setStyleSheet(sheet);
        }
        // Another list starts at its first chip; a new selection in the same list stays where it is.
        bool sameList = int(chips.size()) == strip->count();
        // Compared by text before the chips are moved into the strip, because afterwards the old
        // texts are gone.
        for (std::size_t i = 0; sameList && i < chips.size(); ++i) sameList = chips[i].text == strip->chip(int(i)).text;
        // Replaced together with the chips, so that an index means the same entry in both lists.
        chipTaps_ = std::move(taps);
        strip->setChips(std::move(chips));
        if (!sameList) chipArea_->horizontalScrollBar()->setValue(0);
        chipArea_->show();
        categoryStrip_ = strip;
    };
    // A selected category with subcategories gets its own chip in front, which leaves the category
    // when tapped, and the strip lists "All" and its subcategories.
    if (main && !main->subcategories.empty()) {
        QPushButton* mainChip = chip(shownName(main->name, language), scheme.primary.name(), scheme.onPrimary.name(), height,
                                     categoryRow_);
        mainChip->setObjectName(QStringLiteral("mainCategoryChip"));
        connect(mainChip, &QPushButton::clicked, this, [this] { catalog_.add(PosCatalogCategorySelected{std::nullopt}); });
        categoryLayout_->insertWidget(0, mainChip);
        rowLead_ = mainChip;
        addChip(tr2(this, "All", "الكل"), !state.selectedSubcategoryId,
                [this] { catalog_.add(PosCatalogSubcategorySelected{std::nullopt}); });
        for (const auto& sub : main->subcategories) {
            const bool selected = state.selectedSubcategoryId == sub.id;
            const qint64 id = sub.id;
            addChip(shownName(sub.name, language), selected, [this, selected, id] {
                // Tapping the selected chip again sends no id, which undoes the choice.
                catalog_.add(PosCatalogSubcategorySelected{selected ? std::nullopt : std::optional<qint64>(id)});
            });
        }
        showStrip();
        return;
    }
    std::vector<const PosCategoryEntity*> shown;
    std::optional<qint64> selectedId;
    // With no category selected the strip lists them all and marks "All". A selected one without
    // subcategories gives the same list with that one marked. A selected id not found among the
    // categories leaves "All" as the single chip.
    if (!state.selectedCategoryId) {
        for (const auto& c : state.categories) shown.push_back(&c);
    } else if (main) {
        for (const auto& c : state.categories) shown.push_back(&c);
        selectedId = state.selectedCategoryId;
    } else {
        selectedId = state.selectedSubcategoryId;
    }
    addChip(tr2(this, "All", "الكل"), !selectedId, [this] { catalog_.add(PosCatalogCategorySelected{std::nullopt}); });
    for (const PosCategoryEntity* c : shown) {
        const bool selected = selectedId == c->id;
        const qint64 id = c->id;
        addChip(shownName(c->name, language), selected, [this, selected, id] {
            catalog_.add(PosCatalogCategorySelected{selected ? std::nullopt : std::optional<qint64>(id)});
        });
    }
    showStrip();
}

// Must take off the same gap as the delegate's paint, as taps are judged against this rectangle.
QRect CatalogPane::cardRect(int row) const {
    const QRect cell = items_->visualRect(model_->index(row));
    return options_.isNarrow ? cell : cell.adjusted(0, 0, -kGridGap, -kGridGap);
}

// Uses the same look as the painting and follows the view's direction, so the stepper is also
// found in a right-to-left layout.
QRect CatalogPane::stepperRect(int row) const {
    const ProductCard::Look look = ProductCard::lookFor(this, options_.isNarrow);
    return ProductCard::stepperRect(QRectF(cardRect(row)), look, items_->layoutDirection() == Qt::RightToLeft).toAlignedRect();
}

// Turns a wanted quantity into one of three events: from 1, minus removes the item; from 3, it
// updates to 2; from 0, plus adds it with 1. The add ignores the number passed, which holds
// because the callers step by one.
void CatalogPane::quantityChanged(const PosItemEntity& item, int quantity) {
    const qint64 current = orders_.getItemQty(item.id);
    if (quantity <= 0) orders_.add(PosOrdersRemoveItem{item.id});
    else if (current > 0) orders_.add(PosOrdersUpdateQuantity{item.id, quantity, std::nullopt});
    else orders_.add(PosOrdersAddItem{item, 1});
}

void CatalogPane::openNote(const PosItemEntity& item) {
    int quantity = 0;
    QString note;
    // Starts the dialog from the line in the active tab, if there is one; otherwise the quantity
    // is 0 and the note empty.
    if (orders_.state().hasTabs()) {
        if (const PosCartLineEntity* line = orders_.state().activeTab().order.items.find(item.id)) {
            quantity = int(line->quantity);
            note = line->note.value_or(QString());
        }
    }
    // The answer may come after the pane is gone, so the callback checks this pointer before
    // touching a member; it also holds its own copy of the item.
    QPointer<CatalogPane> self(this);
    PosProductNoteModal::show(this, quantity, item, note, [self, item](int chosen, QString chosenNote) -> QCoro::Task<> {
        if (!self) co_return;
        if (chosen <= 0) {
            self->orders_.add(PosOrdersRemoveItem{item.id});
            co_return;
        }
        // An item not yet in the cart is added first and then updated with the count and note:
        // choosing 3 sends an add of 1, then an update to 3. The order matters, since the update
        // is meant for a line that exists.
        if (self->orders_.getItemQty(item.id) == 0) self->orders_.add(PosOrdersAddItem{item, 1});
        self->orders_.add(PosOrdersUpdateQuantity{item.id, chosen, chosenNote});
        co_return;
    });
}

// Handles resizes, which are passed on afterwards, and taps on the cards, which are consumed once
// they hit a row that has been read.
bool CatalogPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == body_ && event->type() == QEvent::Resize) {
        layoutGrid();
        // The placeholder was made for another number of columns, so refreshItems swaps it.
        if (loadingShown() && loadingColumns_ != gridColumns()) refreshItems();
    }
    if (watched == items_->viewport() && event->type() == QEvent::Resize) layoutGrid();
    if (watched == items_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QModelIndex index = items_->indexAt(pos);
        // A row still unread has no real item to add or describe.
        if (!index.isValid() || !model_->isRead(index.row())) return false;
        // A copy, not a reference: the events sent below can bring a new state that replaces the
        // model's items.
        const PosItemEntity item = model_->item(index.row());
        const QRectF stepper = stepperRect(index.row());
        const int quantity = int(orders_.getItemQty(item.id));
        switch (pos::QuantityStepper::partAt(stepper, pos, pos::QtyStepperSize::sm, this)) {
        case pos::QuantityStepper::Part::minus:
            // At 0 the minus does nothing, and at 999 the plus does nothing, but the tap is still
            // consumed so that it does not open the note.
            if (quantity > 0) quantityChanged(item, quantity - 1);
            return true;
        case pos::QuantityStepper::Part::plus:
            if (quantity < 999) quantityChanged(item, quantity + 1);
            return true;
        case pos::QuantityStepper::Part::none:
            // A tap between the stepper's buttons, as on the number, is swallowed; elsewhere on
            // the card it opens the note.
            if (stepper.contains(pos)) return true;
            break;
        }
        openNote(item);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
