/*
 * Shows the wallet's history as a flat list with one optional extra row at the end for a page
 * still loading. The list keeps the raw transactions and passes them to its model, which turns
 * each into ready texts and reports the smallest change it can, so that appending a page does not
 * reset the view. The delegate paints those texts directly, while the extra row gets a real
 * spinner widget. Model signals lead to placeSpinner(), and a language change sends the stored
 * transactions through the model again.
 */
#include "features/orders_delivery/view/widgets/wallet/wallet_transaction_list.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "core/constant/wire_label.h"
#include "features/orders_delivery/view/widgets/shared/delivery_text.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

namespace delivery {

namespace {

const QColor kTeal = QColor::fromRgb(0x00, 0x96, 0x88);
const QColor kDeepOrange = QColor::fromRgb(0xFF, 0x57, 0x22);

// Paints a history row from the model's texts; the progress row is left to its spinner.
class TransactionDelegate final : public QStyledItemDelegate {
public:
    // The list is also the delegate's parent, so list_ stays valid for the delegate's whole life.
    TransactionDelegate(WalletTransactionList* list) : QStyledItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        // The list uses uniform item sizes, so this must stay the same for every row, the progress
        // row included.
        return QSize(200, WalletTransactionList::kRowHeight);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const WalletTransactionModel* model = list_->rows();
        // Must come before rowText(): the progress row has no transaction behind it.
        if (model->isMoreRow(index.row())) return;
        const TransactionRowText& row = model->rowText(index.row());
        const ColorScheme& scheme = ctx::colorScheme(list_);
        // Mirroring is done by hand below: right-to-left puts the circle at the right edge and the
        // amount at the left.
        const bool rtl = list_->layoutDirection() == Qt::RightToLeft;
        const QRect box = option.rect.adjusted(16, 0, -16, 0);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const int circle = 44;
        const QRect leading(rtl ? box.right() - circle : box.left(), box.center().y() - circle / 2, circle, circle);
        p->setPen(Qt::NoPen);
        p->setBrush(scheme.surfaceContainerHighest);
        p->drawEllipse(leading);
        // An inset of 11 on each side leaves a 22 px icon in the 44 px circle.
        KitIcons::paint(*p, QRectF(leading).adjusted(11, 11, -11, -11),
                        row.credit ? QStringLiteral("receipt") : QStringLiteral("building-store"), scheme.primary);

        const QFont titleFont = ctx::font(list_, TextRole::titleSmall, 600);
        const QFont subtitleFont = ctx::font(list_, TextRole::bodySmall);
        const QFontMetrics titleMetrics(titleFont);
        const QFontMetrics subtitleMetrics(subtitleFont);
        const int lineGap = 4;
        // Title and subtitle heights also set the end column's two lines, so both columns share
        // their baselines.
        const int blockHeight = titleMetrics.height() + lineGap + subtitleMetrics.height();
        const int top = box.center().y() - blockHeight / 2;

        // The end column: amount over date, as wide as the wider of the two.
        const int endWidth = std::max(titleMetrics.horizontalAdvance(row.amount), subtitleMetrics.horizontalAdvance(row.date)) + 2;
        const QRect end(rtl ? box.left() : box.right() - endWidth, top, endWidth, blockHeight);
        // AlignAbsolute stops Qt from swapping left and right in a right-to-left layout; the side
        // is already chosen here and would otherwise be mirrored twice.
        const Qt::Alignment endAlign = Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight);
        p->setFont(titleFont);
        p->setPen(row.credit ? kTeal : kDeepOrange);
        p->drawText(QRect(end.left(), top, end.width(), titleMetrics.height()), endAlign, row.amount);
        p->setFont(subtitleFont);
        p->setPen(scheme.outline);
        p->drawText(QRect(end.left(), top + titleMetrics.height() + lineGap, end.width(), subtitleMetrics.height()),
                    endAlign, row.date);

        // The start column between the circle and the end column.
        const int gap = 14;
        const int startLeft = rtl ? end.right() + gap : leading.right() + gap;
        const int startRight = rtl ? leading.left() - gap : end.left() - gap;
        // The end column is measured first and keeps its full width; the start column gets the
        // rest. In a very narrow row that can be negative, so it is held at 0 and the texts are
        // elided.
        const QRect start(startLeft, top, std::max(0, startRight - startLeft), blockHeight);
        const Qt::Alignment startAlign = Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
        p->setFont(titleFont);
        p->setPen(scheme.onSurface);
        p->drawText(QRect(start.left(), top, start.width(), titleMetrics.height()), startAlign,
                    titleMetrics.elidedText(row.title, Qt::ElideRight, start.width()));
        p->setFont(subtitleFont);
        p->setPen(scheme.outline);
        p->drawText(QRect(start.left(), top + titleMetrics.height() + lineGap, start.width(), subtitleMetrics.height()),
                    startAlign, subtitleMetrics.elidedText(row.subtitle, Qt::ElideRight, start.width()));
        p->restore();
    }

private:
    WalletTransactionList* list_;
};

// Keeps a child centred in its holder.
class CentreChild final : public QObject {
public:
    // Owned by the holder, so the filter goes away together with the widget it watches.
    CentreChild(QWidget* holder, QWidget* child) : QObject(holder), holder_(holder), child_(child) {
        holder->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        // The child's size is read at each event, but a resize of the child alone does not trigger
        // centring; it needs its final size beforehand.
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show)
            child_->move((holder_->width() - child_->width()) / 2, (holder_->height() - child_->height()) / 2);
        // Only observes: the holder still gets its own event.
        return false;
    }

private:
    QWidget* holder_;
    QWidget* child_;
};

// How the money was taken, with the labels of the order's payment fields.
constexpr WireLabel kAccountTypes[] = {{u"cash", u"Cash", u"نقدا"}, {u"card", u"Card", u"بطاقة"}};

}  // namespace

// Builds all texts of a row once, so painting does no formatting. The names and ids inside a
// sentence are isolated or marked left-to-right, which keeps their characters in order within
// Arabic text.
TransactionRowText TransactionRowText::of(const Transaction& t, bool arabic) {
    TransactionRowText row;
    // Any type other than exactly "credit" is worded and coloured as a transfer.
    row.credit = t.type == QLatin1String("credit");
    // A missing id and one of blanks only are treated alike; " 42 " becomes #42.
    const QString orderId = t.orderId.value_or(QString()).trimmed();
    // Without an order id the title names no reference rather than a bare "#".
    const QString orderRef = orderId.isEmpty() ? QString() : bidi::ltr(u'#' + orderId);
    const QString account = wireLabel(kAccountTypes, t.accountType, arabic);
    if (row.credit) {
        if (arabic) row.title = orderRef.isEmpty() ? QStringLiteral("دفعة الطلب") : QStringLiteral("دفعة الطلب ") + orderRef;
        else row.title = orderRef.isEmpty() ? QStringLiteral("Order payment") : QStringLiteral("Order ") + orderRef + QStringLiteral(" payment");
        row.subtitle = arabic ? QStringLiteral("الدفع عبر ") + bidi::isolated(account) : account + QStringLiteral(" payment");
        row.amount = bidi::ltr(QStringLiteral("+ ") + t.amount);
    } else {
        row.title = (arabic ? QStringLiteral("التحويل إلى ") : QStringLiteral("Transfered to ")) + bidi::isolated(t.facilitatedBy);
        row.subtitle = (arabic ? QStringLiteral("محصّل من ") : QStringLiteral("Collected from ")) + bidi::isolated(account);
        row.amount = bidi::ltr(u' ' + t.amount);
    }
    // An invalid date leaves the place under the amount empty.
    row.date = t.date.isValid() ? bidi::ltr(t.date.toString(QStringLiteral("MM-dd-yyyy"))) : QString();
    return row;
}

int WalletTransactionModel::rowCount(const QModelIndex& parent) const {
    // A list has no children, so a valid parent has 0 rows. With 20 transactions and more to come
    // there are 21 rows, the progress row being row 20.
    return parent.isValid() ? 0 : transactionCount() + (more_ ? 1 : 0);
}

QVariant WalletTransactionModel::data(const QModelIndex& index, int role) const {
    // The delegate does not read this; it serves the title to other users of the model, and the
    // progress row has none.
    if (!index.isValid() || role != Qt::DisplayRole || isMoreRow(index.row())) return {};
    return rowText(index.row()).title;
}

// Finds out whether the new list merely extends the shown one. If so, only the differing rows are
// announced, which keeps the scroll position; if not, the model is reset. A first load into an
// empty model in the same language counts as an extension.
void WalletTransactionModel::setTransactions(const QList<Transaction>& items, bool more, bool arabic) {
    const int shown = transactionCount();
    // The shown rows are kept when the new list starts with them unchanged.
    bool extends = arabic == arabic_ && items.size() >= shown;
    // Stops at the first difference, starting from the last shown row. A changed language rules
    // the extension out as well, because the stored texts are already worded.
    for (int i = shown - 1; extends && i >= 0; --i) extends = items[i] == shown_[i];
    if (!extends) {
        beginResetModel();
        arabic_ = arabic;
        shown_ = items;
        rows_.clear();
        rows_.reserve(std::size_t(items.size()));
        for (const Transaction& t : items) rows_.push_back(TransactionRowText::of(t, arabic));
        more_ = more;
        endResetModel();
        return;
    }
    // The progress row goes first, while it still stands at index `shown`. more_ is changed
    // between the begin and end calls because rowCount() depends on it.
    if (more_ && !more) {
        beginRemoveRows({}, shown, shown);
        more_ = false;
        endRemoveRows();
    }
    if (items.size() > shown) {
        // Rows go in before a progress row that stays: growing from 20 to 30 inserts rows 20 to 29
        // and moves the progress row from 20 to 30, its spinner along with it.
        beginInsertRows({}, shown, int(items.size()) - 1);
        for (qsizetype i = shown; i < items.size(); ++i) rows_.push_back(TransactionRowText::of(items[i], arabic));
        shown_ = items;
        endInsertRows();
    }
    if (!more_ && more) {
        // transactionCount() is read anew here, as the rows just inserted have moved the end.
        beginInsertRows({}, transactionCount(), transactionCount());
        more_ = true;
        endInsertRows();
    }
}

WalletTransactionList::WalletTransactionList(QWidget* parent) : QListView(parent), model_(new WalletTransactionModel(this)) {
    setObjectName(QStringLiteral("walletTransactions"));
    setModel(model_);
    setItemDelegate(new TransactionDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(24);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Connected after setModel(), so the view's own handlers run first. On a reset the view drops
    // its row widgets; a spinner placed before that would be deleted straight away.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { placeSpinner(); });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { placeSpinner(); });
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { placeSpinner(); });
    ThemeFollower::install(this, [this] {
        // Same language: the model finds nothing changed and emits no signal, so the repaint below
        // brings in the new colours. Other language: it resets and words all rows again.
        model_->setTransactions(items_, more_, arabicTexts(this));
        viewport()->update();
    });
}

void WalletTransactionList::setTransactions(const QList<Transaction>& items, bool more) {
    // Copies are kept so that the follower can rebuild the texts later without the caller.
    items_ = items;
    more_ = more;
    model_->setTransactions(items_, more_, arabicTexts(this));
}

AppSpinner* WalletTransactionList::moreSpinner() const { return spinner_.data(); }

void WalletTransactionList::placeSpinner() {
    // The view deletes a row's widget with its row.
    if (!model_->hasMoreRow()) return;
    const QModelIndex more = model_->index(model_->transactionCount());
    // A progress row that was only moved down still has its widget, and its animation goes on
    // undisturbed.
    if (indexWidget(more)) return;
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("walletMoreRow"));
    auto* spinner = new AppSpinner(28, 2.5, std::nullopt, holder);
    spinner->setColorSource([this] { return ctx::colorScheme(this).primary; });
    // Sized before CentreChild is made, as no layout does it and the centring depends on it.
    spinner->resize(spinner->sizeHint());
    spinner_ = spinner;
    new CentreChild(holder, spinner);
    // The view takes ownership of the holder, and with it the spinner and the filter. The filter
    // is already installed, so it sees the holder's first resize and show.
    setIndexWidget(more, holder);
}

void WalletTransactionList::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    // The delegate picks its sides from the layout direction at paint time, so the rows only need
    // repainting.
    if (event->type() == QEvent::LayoutDirectionChange) viewport()->update();
}

}  // namespace delivery
