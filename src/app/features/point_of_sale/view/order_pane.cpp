/*
 * Shows the active order and turns taps on it into bloc events. The pane keeps no copy of the
 * order as its own truth: clicks and keys add events to the bloc, each stateChanged calls
 * render(), and render() reads the state anew and fills the widgets. The cart lines pass through
 * OrderLinesModel to a delegate that paints them, remove button included, so clicks on that button
 * are found by geometry in eventFilter(). Painting and hit testing must therefore share the same
 * rectangles. The same pane serves as a side column and as a drawer, which differ in header,
 * totals and button height.
 */
#include "features/point_of_sale/view/order_pane.h"

#include <cmath>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include "features/point_of_sale/view/pos_catalog_bloc.h"
#include "features/point_of_sale/view/widgets/pos_keypad.h"
#include "features/point_of_sale/view/widgets/pos_paint.h"
#include "features/point_of_sale/view/widgets/price_slot.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/display/missing_value.h"

namespace {

// Also sets the list's minimum height, 74 + 8, so one whole row stays in view however small the
// pane gets.
constexpr int kRowHeight = 74;
constexpr int kRemoveSize = 28;

QString tr2(const QWidget* w, const char* en, const char* ar) {
    return ctx::tr2(w, QString::fromUtf8(en), QString::fromUtf8(ar));
}

QString modeLabel(const QWidget* w, KeypadMode mode) {
    switch (mode) {
    case KeypadMode::qty: return tr2(w, "Quantity", "الكمية");
    case KeypadMode::price: return tr2(w, "Price", "السعر");
    case KeypadMode::discount: return tr2(w, "%", "٪");
    }
    // Reached only by a value outside the three modes; the label is then empty.
    return {};
}

// Used for both painting and hit testing, so the drawn button and the clickable one cannot drift
// apart. The row passed in must already be inset by 2 px. For a row from x 0 to 299 the box starts
// at 299 - 8 - 28 = 263, or at 8 when right to left.
QRect removeBox(const QRect& row, bool rtl) {
    const int y = row.center().y() - kRemoveSize / 2;
    return rtl ? QRect(row.left() + 8, y, kRemoveSize, kRemoveSize) : QRect(row.right() - 8 - kRemoveSize, y, kRemoveSize, kRemoveSize);
}

// Paints one cart line: picture, name, discount, quantity x price, note, line total, remove button.
class OrderLineDelegate : public QStyledItemDelegate {
public:
    explicit OrderLineDelegate(QWidget* themed) : QStyledItemDelegate(themed), themed_(themed) {}

    // The same size for every row, which the list's uniform item sizes rely on.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {200, kRowHeight}; }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The cast is unchecked: the view must use OrderLinesModel directly, since a proxy model's
        // index would make it invalid.
        const auto* model = static_cast<const OrderLinesModel*>(index.model());
        const PosCartLineEntity& line = model->line(index.row());
        const bool selected = index.row() == model->selected();
        const bool rtl = option.direction == Qt::RightToLeft;
        const ColorScheme& scheme = ctx::colorScheme(themed_);
        // removeRect() repeats this 2 px inset; change both together.
        const QRect row = option.rect.adjusted(2, 2, -2, -2);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setLayoutDirection(option.direction);
        if (selected) {
            QColor tint = scheme.primary;
            tint.setAlphaF(0.08f);
            p->setPen(Qt::NoPen);
            p->setBrush(tint);
            p->drawRoundedRect(row, 10, 10);
        }
        // Boxes are worked out left to right and then mirrored inside the row by visualRect, so 6
        // px from the left edge becomes 6 px from the right edge in Arabic.
        const QRect thumb = QStyle::visualRect(option.direction, row, QRect(row.left() + 6, row.center().y() - 25, 60, 50));
        pos_paint::pictureBox(*p, thumb, 8, themed_);

        const bool locked = model->isLocked(index.row());
        // Space kept at the end of the row: 28 + 16 = 44 px with the remove button, 8 px on a
        // locked line, which has none.
        const int trailing = locked ? 8 : kRemoveSize + 16;
        const QString total = line.lineTotal().text(2);
        const QFont totalFont = ctx::font(themed_, TextRole::bodyMedium, 700);
        // Rounded up with 4 px to spare, as cutting off the fraction could clip the last digit.
        const int totalWidth = int(std::ceil(sar_amount::width(total, totalFont))) + 4;
        QRect totalBox(row.right() - trailing - totalWidth, row.top(), totalWidth, row.height());
        totalBox = QStyle::visualRect(option.direction, row, totalBox);
        sar_amount::paint(*p, totalBox, total, totalFont, scheme.onSurface, Qt::AlignRight, option.direction);

        // The text starts at 76: 6 margin, 60 picture, 10 gap. What the total and the button leave
        // is its width: a 300 px row with a 70 px total has 300 - 76 - 44 - 70 - 8 = 102.
        QRect text(row.left() + 76, row.top() + 6, row.width() - 76 - trailing - totalWidth - 8, row.height() - 12);
        text = QStyle::visualRect(option.direction, row, text);
        const QString language = ctx::locale(themed_);
        // details and colors run in parallel; each text added needs its colour added too, or the
        // drawing loop reads the wrong entry or past the end.
        QStringList details;
        std::vector<QColor> colors;
        if (line.discountPercent > Money()) {
            const QString percent = line.discountPercent.text(1);
            details << (language == QStringLiteral("ar") ? QStringLiteral("خصم %1%").arg(percent) : percent + QStringLiteral("% off"));
            colors.push_back(scheme.error);
        }
        details << QStringLiteral("%1 × %2").arg(line.quantity).arg(line.unitPrice.text(2));
        colors.push_back(scheme.onSurfaceVariant);
        if (line.note) {
            details << tr2(themed_, "Note", "ملاحظة") + QStringLiteral(": ") + *line.note;
            colors.push_back(scheme.outline);
        }
        const QFont nameFont = ctx::font(themed_, TextRole::bodyMedium, selected ? 700 : 500);
        const QFont detailFont = ctx::font(themed_, TextRole::labelSmall, 500);
        // The name and the details share the height evenly. A 74 px row leaves 58 px for text: two
        // lines of 29 with the quantity alone, four of 14.5 with discount and note as well.
        const double lineHeight = double(text.height()) / double(details.size() + 1);
        pos_paint::textLine(*p, QRectF(text.left(), text.top(), text.width(), lineHeight),
                            PosCatalogBloc::displayName(line.name, language), nameFont, scheme.onSurface);
        for (int i = 0; i < details.size(); ++i) {
            pos_paint::textLine(*p, QRectF(text.left(), text.top() + lineHeight * (i + 1), text.width(), lineHeight),
                                details[i], detailFont, colors[std::size_t(i)]);
        }
        if (!locked) KitIcons::paint(*p, QRectF(removeBox(row, rtl)).adjusted(5, 5, -5, -5), QStringLiteral("x"), scheme.error, 2);
        p->restore();
    }

private:
    QWidget* themed_;
};

}  // namespace

// Takes the new rows in one of three ways: nothing is signalled when nothing changed, the rows are
// refreshed in place when the count is the same, and the model is reset when the count differs.
// render() runs on every state change, so this spares the view needless resets. locked must be as
// long as lines, since both are read by the same row number.
void OrderLinesModel::setLines(std::vector<PosCartLineEntity> lines, int selected, std::vector<bool> locked) {
    const bool sameShape = lines.size() == lines_.size();
    if (sameShape && lines == lines_ && selected == selected_ && locked == locked_) {
        // Equal lines can still differ in what is drawn (name, picture): compare those too.
        bool same = true;
        // Reached only when the lines already compare equal, so a change of name alone still
        // repaints.
        for (std::size_t i = 0; i < lines.size() && same; ++i) same = lines[i].name == lines_[i].name;
        if (same) return;
    }
    if (sameShape) {
        lines_ = std::move(lines);
        locked_ = std::move(locked);
        selected_ = selected;
        // Two empty lists have no first or last row to name, hence the check.
        if (!lines_.empty()) Q_EMIT dataChanged(index(0), index(int(lines_.size()) - 1));
        return;
    }
    // The row count changes here, so the swap has to stand between begin and end; otherwise the
    // view would hold indexes to rows that are gone.
    beginResetModel();
    lines_ = std::move(lines);
    locked_ = std::move(locked);
    selected_ = selected;
    endResetModel();
}

// A flat list: a valid parent is a row, and rows have no children.
int OrderLinesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(lines_.size()); }

QVariant OrderLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(lines_.size())) return {};
    const auto& line = lines_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return line.name;
    case lineRole: return QVariant::fromValue(line.itemId);
    case selectedRole: return index.row() == selected_;
    // vector<bool> returns a proxy, so it is turned into a real bool before it goes into the
    // QVariant.
    case lockedRole: return bool(locked_[std::size_t(index.row())]);
    default: return {};
    }
}

// Builds the widgets once; their contents come later from render() and the theme callback. That
// callback is installed last because it runs at once and touches the labels, the keypad and the
// button, which must all exist by then.
OrderPane::OrderPane(PosOrdersBloc& bloc, bool inDrawer, QWidget* parent)
    : QWidget(parent), bloc_(bloc), inDrawer_(inDrawer) {
    setObjectName(inDrawer ? QStringLiteral("orderPaneDrawer") : QStringLiteral("orderPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    header_ = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header_);
    headerRow->setContentsMargins(0, 0, 0, 0);
    title_ = new KitText(QString(), TextRole::titleMedium, header_);
    title_->setObjectName(QStringLiteral("orderPaneTitle"));
    title_->setWeight(700);
    customer_ = new QPushButton(header_);
    customer_->setObjectName(QStringLiteral("customerChip"));
    customer_->setCursor(Qt::PointingHandCursor);
    connect(customer_, &QPushButton::clicked, this, [this] {
        if (onSelectCustomer_) onSelectCustomer_();
    });
    headerRow->addWidget(title_, 1);
    headerRow->addWidget(customer_);
    column->addWidget(header_);
    // The drawer goes without title and customer button; titleText() then returns an empty string.
    header_->setVisible(!inDrawer_);

    lockBanner_ = new QLabel(this);
    lockBanner_->setObjectName(QStringLiteral("lockBanner"));
    lockBanner_->setTextFormat(Qt::PlainText);
    lockBanner_->setWordWrap(true);
    column->addWidget(lockBanner_);

    lines_ = new QListView(this);
    lines_->setObjectName(QStringLiteral("orderLines"));
    model_ = new OrderLinesModel(lines_);
    lines_->setModel(model_);
    lines_->setItemDelegate(new OrderLineDelegate(this));
    lines_->setFrameShape(QFrame::NoFrame);
    lines_->setSpacing(1);
    lines_->setUniformItemSizes(true);
    // The view's own selection is off: the selected row comes from the bloc through the model and
    // is tinted by the delegate.
    lines_->setSelectionMode(QAbstractItemView::NoSelection);
    lines_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    lines_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // A scroll area gets its mouse events on the viewport, so a filter on the list itself would
    // miss the clicks.
    lines_->viewport()->installEventFilter(this);
    lines_->setMinimumHeight(kRowHeight + 8);
    column->addWidget(lines_, 1);

    totals_ = new QWidget(this);
    auto* totalsColumn = new QVBoxLayout(totals_);
    totalsColumn->setContentsMargins(0, 0, 0, 0);
    totalsColumn->setSpacing(2);
    struct RowName {
        QLabel* label;
        const char* en;
        const char* ar;
        bool bold;
    };
    std::vector<RowName> rowNames;
    // Creates one name and amount row. The slot parameter is a reference to a member pointer,
    // which is filled in here, and the row is returned so a caller can hide it whole. The name
    // stays blank until the theme callback goes through rowNames.
    auto addRow = [&](const char* en, const char* ar, PriceSlot*& slot, bool bold, const QString& prefix = {}) {
        auto* row = new QWidget(totals_);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        auto* name = new QLabel(row);
        name->setTextFormat(Qt::PlainText);
        rowNames.push_back({name, en, ar, bold});
        slot = new PriceSlot(SarPrice::Style{bold ? TextRole::titleMedium : TextRole::bodyMedium, {}, bold ? 800 : 600, {}},
                             prefix, row);
        rowLayout->addWidget(name);
        rowLayout->addStretch();
        rowLayout->addWidget(slot);
        totalsColumn->addWidget(row);
        return row;
    };
    addRow("Subtotal", "المجموع الفرعي", subtotal_, false);
    discountRow_ = addRow("%", "٪", discount_, false, QStringLiteral("-"));
    addRow("Tax", "الضريبة", tax_, false);
    auto* divider = new QFrame(totals_);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: rgba(128,128,128,60);"));
    totalsColumn->addWidget(divider);
    addRow("Total", "الإجمالي", total_, true);
    column->addWidget(totals_);

    inputRow_ = new QWidget(this);
    auto* inputLayout = new QHBoxLayout(inputRow_);
    inputLayout->setContentsMargins(0, 0, 0, 0);
    modeLabel_ = new QLabel(inputRow_);
    modeLabel_->setObjectName(QStringLiteral("keypadMode"));
    modeLabel_->setTextFormat(Qt::PlainText);
    input_ = new QLabel(inputRow_);
    input_->setObjectName(QStringLiteral("keypadInput"));
    input_->setTextFormat(Qt::PlainText);
    // Figures typed on the keypad read left to right in both languages ("-1.25").
    input_->setLayoutDirection(Qt::LeftToRight);
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setBold(true);
    mono.setPixelSize(16);
    input_->setFont(mono);
    inputLayout->addWidget(modeLabel_);
    inputLayout->addWidget(input_);
    inputLayout->addStretch();
    column->addWidget(inputRow_);

    // These rows only stand in until the theme callback sets the ones for the current language.
    keypad_ = new PosKeypad(KeypadKey::posKeypad(false), [this](const KeypadKey& key) { onKeyTap(key); }, KeypadMode::qty, this);
    keypad_->setMinimumHeight(4 * 46);
    column->addWidget(keypad_);

    continue_ = new QPushButton(this);
    continue_->setObjectName(QStringLiteral("continueButton"));
    continue_->setFixedHeight(inDrawer_ ? 52 : 60);
    continue_->setCursor(Qt::PointingHandCursor);
    connect(continue_, &QPushButton::clicked, this, [this] { bloc_.add(PosOrdersSwitchView{PosViewMode::payment}); });
    column->addWidget(continue_);

    // The pane is the context object, so the connection ends with it and render() cannot run on a
    // destroyed pane.
    connect(&bloc_, &BlocBase::stateChanged, this, [this] { render(); });
    // Texts and token colours, now and on every change of language or theme where the pane stands.
    ThemeFollower::install(this, [this, rowNames] {
        const ColorScheme& scheme = ctx::colorScheme(this);
        QColor tint = scheme.primary;
        tint.setAlphaF(0.1f);
        customer_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 14px; "
                                                "padding: 6px 14px; font-weight: 600; }")
                                     .arg(tint.name(QColor::HexArgb), scheme.primary.name()));
        lockBanner_->setText(tr2(this, "Card payment approved. You can only add new items.",
                                 "تمت الموافقة على الدفع بالبطاقة. يمكنك فقط إضافة عناصر جديدة."));
        // The banner's amber in light; the warning container of the dark theme in dark, where
        // the light amber would be a light block.
        const bool dark = ctx::isDark(this);
        const AppColors& colors = ctx::colors(this);
        lockBanner_->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; padding: 8px; border-radius: 8px; }")
                                       .arg(dark ? colors.warningContainer.name() : QStringLiteral("#FFF3CD"),
                                            dark ? colors.onWarningContainer.name() : QStringLiteral("#856404")));
        // rowNames was captured by value because the constructor's vector is gone by later calls;
        // the labels it points to belong to the pane.
        for (const RowName& row : rowNames) {
            row.label->setText(tr2(this, row.en, row.ar));
            row.label->setFont(ctx::font(this, row.bold ? TextRole::titleMedium : TextRole::bodyMedium, row.bold ? 800 : 500));
        }
        keypad_->setRows(KeypadKey::posKeypad(ctx::isAr(this)));
        continue_->setText(tr2(this, "Continue", "المتابعة"));
        // The title, the customer prompt and the mode label also depend on the language but are
        // set in render(), so a change of language has to run it as well.
        render();
    });
}

// True when the pane shows just the selected line instead of the whole order: outside the catalog
// view, not in the drawer, and with a selected item that is still in the order. The checks run in
// this order so that activeTab() is read only when there is a tab and selectedItem only when it is
// set.
bool OrderPane::scannerFocus(const PosOrdersState& state) const {
    return !state.catalogView && !inDrawer_ && state.hasTabs() && state.activeTab().order.selectedItem &&
           state.activeTab().order.items.contains(*state.activeTab().order.selectedItem);
}

// Brings the whole pane in line with the bloc's state. Without a tab it falls back to no lines,
// zero amounts, quantity mode and a disabled continue button.
void OrderPane::render() {
    const PosOrdersState& state = bloc_.state();
    std::vector<PosCartLineEntity> shown;
    std::vector<bool> locked;
    int selected = -1;
    std::optional<qint64> selectedItem;
    KeypadMode mode = KeypadMode::qty;
    QString input;
    const SectionState* tab = state.hasTabs() ? &state.activeTab() : nullptr;
    if (tab) {
        // Each refused change is said once, in the tab it was refused in.
        int& shown = shownRefusals_[tab->order.id];
        // Inside this block shown is a counter that hides the vector of the same name. A tab seen
        // for the first time starts at 0. With 2 refusals counted and 1 shown, one message appears
        // and the counter moves to 2, so the next render stays quiet; several refusals between two
        // renders give one message, the latest.
        if (tab->order.refusal && tab->order.refusals > shown)
            ctx::showSnackBarMessage(this, QStringLiteral("alert-circle"),
                                     ctx::tr2(this, tab->order.refusal->en, tab->order.refusal->message(true)), true);
        shown = tab->order.refusals;
    }
    if (tab) {
        const auto& order = tab->order;
        mode = order.activeField;
        input = order.input;
        selectedItem = order.selectedItem;
        // Only one line is listed here, so its row is 0 whatever its place in the order.
        if (scannerFocus(state)) {
            shown.push_back(*order.items.find(*order.selectedItem));
            selected = 0;
        } else {
            shown = order.items.values();
            if (order.selectedItem) selected = order.items.indexOf(*order.selectedItem);
        }
        // Built from the lines actually shown, so both lists have the same length and order, as
        // the model requires.
        for (const auto& line : shown) locked.push_back(tab->isLocked(line.itemId));
    }
    // Must come before focusSelectedLine(), which scrolls by the model's new rows.
    model_->setLines(shown, selected, locked);

    title_->setText(state.catalogView ? tr2(this, "Order Details", "تفاصيل الطلب") : tr2(this, "Item Details", "تفاصيل العنصر"));
    const QString customer = tab && tab->order.selectedCustomer ? tab->order.selectedCustomer->fullName
                                                                : tr2(this, "Select a customer", "اختر عميلاً");
    customer_->setText(customer);
    lockBanner_->setVisible(tab && tab->hasLockedPayments());
    totals_->setVisible(state.catalogView || inDrawer_);
    subtotal_->setAmount(tab ? tab->subtotal() : Money());
    discount_->setAmount(tab ? tab->discountTotal() : Money());
    discountRow_->setVisible(tab && tab->discountTotal() > Money());
    tax_->setAmount(tab ? tab->taxTotal() : Money());
    total_->setAmount(tab ? tab->total() : Money());
    inputRow_->setVisible(!shown.empty());
    modeLabel_->setText(modeLabel(this, mode));
    // An empty input shows the missing value text, so inputText() returns that text too and not an
    // empty string.
    input_->setText(input.isEmpty() ? missing_value::text() : input);
    keypad_->setActiveField(mode);
    continue_->setEnabled(!shown.empty());
    focusSelectedLine(selectedItem, selected);
}

// Scrolls the selected line into view, but only when the item or its row differs from the last
// scroll. Without this check each render would pull the list back while the user is scrolling
// elsewhere. An item that moves from row 4 to row 2 is a new pair and scrolls again.
void OrderPane::focusSelectedLine(std::optional<qint64> itemId, int index) {
    if (!itemId || index < 0) return;
    const std::pair<qint64, int> key{*itemId, index};
    if (lastFocusKey_ == key) return;
    lastFocusKey_ = key;
    QPointer<OrderPane> self(this);
    // Put off to the next pass of the event loop, after the current update is done. The lines may
    // have shrunk by then, so the row is checked again.
    QTimer::singleShot(0, this, [self, index] {
        if (!self || index >= self->model_->rowCount()) return;
        self->lines_->scrollTo(self->model_->index(index), QAbstractItemView::EnsureVisible);
    });
}

// Gives the button's place in viewport coordinates, the same ones the mouse event uses, from the
// same inset and helper as paint().
QRect OrderPane::removeRect(int row) const {
    const QRect rect = lines_->visualRect(model_->index(row)).adjusted(2, 2, -2, -2);
    return removeBox(rect, lines_->layoutDirection() == Qt::RightToLeft);
}

// Handles mouse releases on the list. Returning true ends the event here; a release below the last
// row returns false and goes on to the viewport.
bool OrderPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lines_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QModelIndex index = lines_->indexAt(pos);
        if (!index.isValid()) return false;
        const int row = index.row();
        // Tested before selection, or a tap on the button would only select the line. On a locked
        // line no button is drawn, and a tap there selects like the rest of the row.
        if (!model_->isLocked(row) && removeRect(row).contains(pos)) {
            bloc_.add(PosOrdersRemoveItem{model_->line(row).itemId});
            return true;
        }
        // The event carries a row number. In the single line view row 0 is the selected item, not
        // the first in the order, so sending it could select another line.
        if (!scannerFocus(bloc_.state())) bloc_.add(PosOrdersSelectLine{row});
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Works out the new input text from the key and the current text, sends that text, then sends the
// value it stands for in the active mode. Some keys finish early: choosing a field, and backspace
// on empty input. Nothing happens without a tab or without lines.
void OrderPane::onKeyTap(const KeypadKey& key) {
    const PosOrdersState& state = bloc_.state();
    if (!state.hasTabs()) return;
    const SectionState& tab = state.activeTab();
    const auto& lines = tab.order.items.values();
    if (lines.empty()) return;
    // With no line selected the keys act on the last line; back() is valid because an empty order
    // has already returned.
    const qint64 target = tab.order.selectedItem ? *tab.order.selectedItem : lines.back().itemId;
    const PosCartLineEntity* line = tab.order.items.find(target);
    if (!line) return;
    const QString input = tab.order.input;
    const KeypadMode mode = tab.order.activeField;
    const bool locked = tab.isLocked(target);

    QString next;
    switch (key.type) {
    case KeypadKeyType::selectField:
        // A locked line takes only the quantity field; price and discount cannot be chosen for it.
        if (!key.mode || (locked && *key.mode != KeypadMode::qty)) return;
        bloc_.add(PosOrdersSelectField{*key.mode});
        return;
    case KeypadKeyType::backspace:
        // With nothing typed, backspace in quantity mode takes one off the line, down to the
        // locked quantity or to 0. With quantity 3 and 2 locked, the first press sends 2 and the
        // next does nothing, as 1 is below 2.
        if (input.isEmpty()) {
            if (mode != KeypadMode::qty) return;
            const qint64 floor = locked ? tab.payment.lockedQuantities.at(target) : 0;
            if (line->quantity - 1 < floor) return;
            bloc_.add(PosOrdersUpdateQuantity{target, line->quantity - 1, std::nullopt});
            return;
        }
        next = input.left(input.size() - 1);
        break;
    case KeypadKeyType::dot:
        // Quantities are whole numbers, and a price or percent takes one decimal point at most.
        if (mode == KeypadMode::qty || input.contains(QLatin1Char('.'))) return;
        next = input + QLatin1Char('.');
        break;
    // A field showing zero (a line without a discount) takes the digit in its place: "10", not "010".
    case KeypadKeyType::number: next = input == u"0" ? key.label : input + key.label; break;
    case KeypadKeyType::toggleSign:
    case KeypadKeyType::quickAdd: return;
    }
    // The text is sent even when it gives no usable value, so the user sees what was typed while
    // the line keeps its old figure.
    bloc_.add(PosOrdersKeyInput{next});
    // Erasing the last digit clears the text alone. Input "12" becomes "1" and sends quantity 1;
    // input "1" becomes empty and sends no quantity.
    if (next.isEmpty()) return;
    switch (mode) {
    case KeypadMode::qty: {
        bool ok = false;
        const qint64 qty = next.toLongLong(&ok);
        // A typed 0 stays as text and does not change the line, since it may be the start of
        // another number; figures too large for 64 bits set ok to false and are dropped likewise.
        if (ok && qty >= 1) bloc_.add(PosOrdersUpdateQuantity{target, qty, std::nullopt});
        return;
    }
    case KeypadMode::price: {
        const std::optional<Money> price = Money::parse(next);
        // A price of zero is passed on; a negative one or text that does not parse is not.
        if (price && !price->isNegative()) bloc_.add(PosOrdersUpdateUnitPrice{target, *price});
        return;
    }
    case KeypadMode::discount: {
        if (const std::optional<Money> percent = Money::parse(next)) bloc_.add(PosOrdersApplyLineDiscount{target, *percent});
        return;
    }
    }
}

// isVisibleTo() asks whether the widget would show if the pane did, so these answers hold even
// while the pane itself is hidden.
bool OrderPane::lockBannerShown() const { return lockBanner_->isVisibleTo(this); }
bool OrderPane::totalsShown() const { return totals_->isVisibleTo(this); }
bool OrderPane::discountRowShown() const { return discountRow_->isVisibleTo(this); }
QString OrderPane::titleText() const { return header_->isVisibleTo(this) ? title_->text() : QString(); }
QString OrderPane::inputText() const { return input_->text(); }
QString OrderPane::totalText() const { return total_->amountText(); }

// Draws the shadow first and the card over it. The card ends 3 px above the bottom edge and the
// shadow reaches down to it, so a strip shows below; it is stronger in the dark theme, alpha 60
// against 18.
void OrderPane::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& scheme = ctx::colorScheme(this);
    QColor shadow(0, 0, 0, ctx::isDark(this) ? 60 : 18);
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawRoundedRect(QRectF(rect()).adjusted(2, 4, -2, 0), 16, 16);
    p.setBrush(ctx::isDark(this) ? scheme.surfaceContainer : scheme.surfaceContainerLowest);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -3), 16, 16);
}
