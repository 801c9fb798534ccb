/*
 * Shows one order live: a summary of customer, order and payment cards above the table of its
 * items. watch() subscribes to the order, its lines and its tenders; their callbacks store what
 * arrives and call render(), which builds a new summary from the stored values and swaps it in.
 * When a local order disappears, onOrder() looks up its server id and moves the watches there.
 * Size rules live apart in relayout(), which runs after each rebuilt summary and on every resize.
 * Receipts are assembled from the same stored values and handed to a callback from the options.
 */
#include "features/point_of_sale/view/pages/order_details_page.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/helpers/detached.h"
#include "features/point_of_sale/application/create_order_use_case.h"
#include "features/point_of_sale/view/widgets/pos_page_header.h"
#include "features/point_of_sale/view/pages/order_reprint.h"
#include "features/point_of_sale/view/widgets/modals/tenders_modal.h"
#include "features/point_of_sale/view/widgets/table/pos_order_items_table.h"
#include "features/point_of_sale/view/widgets/table/pos_order_texts.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"

namespace {

// From this width on the three cards stand side by side and the table fills the spare height;
// below it the cards are stacked.
constexpr int kWideBreakpoint = 920;

QString notProvided(const QWidget* w) { return ctx::tr2(w, "Not Provided", "لايوجد"); }

// Text and font are fixed when the label is made, so a language or theme change needs a new label,
// which render() provides.
QLabel* infoLine(QWidget* parent, const QString& text, const QString& name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(ctx::font(parent, TextRole::bodyMedium));
    return label;
}

// A price line: the label, then the amount with the riyal sign after it (a left-to-right run in
// both languages).
QWidget* priceLine(QWidget* parent, const QString& label, const Money& amount, const QString& name) {
    // The name is also the stem for the parts: "orderTotal" gives "orderTotalLabel" and
    // "orderTotalAmount".
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* text = infoLine(row, label + QStringLiteral(": "), name + QStringLiteral("Label"));
    layout->addWidget(text);
    auto* price = new SarPrice(amount.text(2), SarPrice::Style{TextRole::bodyMedium, {}, 0, {}}, {}, row);
    price->setObjectName(name + QStringLiteral("Amount"));
    layout->addWidget(price, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return row;
}

// Builds a titled card and takes over the given widgets: lines and trailing are reparented to it,
// so callers may create them under another parent or none. Trailing goes to the far end of the
// title row.
QFrame* metricCard(QWidget* parent, const QString& title, const std::vector<QWidget*>& lines, QWidget* trailing = nullptr) {
    const ColorScheme& scheme = ctx::colorScheme(parent);
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("posMetricCard"));
    // The id selector keeps the border and background on the card itself; a bare declaration would
    // also style the labels inside it.
    card->setStyleSheet(QStringLiteral("#posMetricCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                            .arg(scheme.surface.name(), scheme.outlineVariant.name()));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    auto* titleLabel = new QLabel(title, card);
    titleLabel->setFont(ctx::font(parent, TextRole::titleSmall, QFont::Bold));
    head->addWidget(titleLabel);
    head->addStretch(1);
    if (trailing) {
        trailing->setParent(card);
        head->addWidget(trailing);
    }
    column->addLayout(head);
    for (QWidget* line : lines) {
        line->setParent(card);
        column->addWidget(line);
    }
    // Takes up the spare height, so the lines stay at the top when a neighbouring card is taller.
    column->addStretch(1);
    return card;
}

}  // namespace

// Matches without regard to case or outer spaces, so " IN_PROGRESS " reads as "In Progress". A
// status it doesn't know comes back unchanged and untranslated.
QString localizedOrderStatus(const QWidget* w, const QString& status) {
    const QString key = status.trimmed().toLower();
    if (key == QStringLiteral("completed")) return ctx::tr2(w, "Completed", "مكتمل");
    if (key == QStringLiteral("in progress") || key == QStringLiteral("in_progress") || key == QStringLiteral("on process"))
        return ctx::tr2(w, "In Progress", "قيد التنفيذ");
    return status;
}

// Keeps the first appearance of each method, in tender order, and drops blank ones: " Cash",
// "Card", "Cash", "" gives Cash, Card. The comparison is case-sensitive.
QStringList uniqueTenderMethods(const std::vector<TenderEntity>& tenders) {
    QStringList methods;
    for (const TenderEntity& t : tenders) {
        const QString method = t.method.trimmed();
        if (!method.isEmpty() && !methods.contains(method)) methods << method;
    }
    return methods;
}

// An order passed in is shown until the watch brings a newer one; without one the page starts on
// the "no orders" label.
OrderDetailsPage::OrderDetailsPage(CreateOrderUseCase& useCase, qint64 id, std::optional<PosOrderEntity> order,
                                   Options options, QWidget* parent)
    : QWidget(parent), useCase_(useCase), options_(std::move(options)), id_(id), order_(std::move(order)) {
    setObjectName(QStringLiteral("orderDetailsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildPosPageHeader(this, options_.appBarBuilder, [this] {
        if (options_.onBack) options_.onBack();
    }));
    auto* host = new QWidget(this);
    stack_ = new QStackedLayout(host);
    noOrder_ = new QLabel(host);
    noOrder_->setObjectName(QStringLiteral("noOrder"));
    noOrder_->setAlignment(Qt::AlignCenter);
    stack_->addWidget(noOrder_);
    scroll_ = new QScrollArea(host);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    body_ = new QWidget(scroll_);
    body_->setObjectName(QStringLiteral("orderDetailsBody"));
    auto* bodyColumn = new QVBoxLayout(body_);
    // An empty placeholder that holds the place above the table; render() replaces it with the
    // real summary.
    summary_ = new QWidget(body_);
    bodyColumn->addWidget(summary_);
    items_ = new PosOrderItemsTable(body_);
    bodyColumn->addWidget(items_, 1);
    scroll_->setWidget(body_);
    stack_->addWidget(scroll_);
    column->addWidget(host, 1);
    // Comes after all widgets are made, because the watch callbacks use the items table and the
    // stack.
    watch(id_);
    render();
}

// Points all three watches at one id. Called at construction and again when a local order turns
// out to have a server id. id_ is set first because onOrder() decides by its sign.
void OrderDetailsPage::watch(qint64 id) {
    id_ = id;
    orderWatch_ = useCase_->watchOrderById(id, this, [this](const std::optional<PosOrderEntity>& o) { onOrder(o); });
    linesWatch_ = useCase_->watchOrderItems(id, this, [this](const std::vector<PosOrderDetailsEntity>& lines) {
        // The lines are kept as well as passed to the table: the summary counts the items from
        // them and the receipt is built from them.
        lines_ = lines;
        items_->setLines(lines_);
        render();
    });
    tendersWatch_ = useCase_->watchOrderTenders(id, this, [this](const std::vector<TenderEntity>& tenders) {
        tenders_ = tenders;
        render();
    });
}

// Takes the order watch's answer. A present order replaces the stored one; an absent one means
// either a local order moved to a server id or an order that is gone.
void OrderDetailsPage::onOrder(const std::optional<PosOrderEntity>& order) {
    if (order) {
        order_ = order;
        render();
        return;
    }
    // Negative ids are the local ones. following_ allows one lookup at a time, and the old order
    // stays on screen while it runs.
    if (id_ < 0 && !following_) {
        // Reconciliation replaces a local order by the server's copy: follow the id map to it.
        following_ = true;
        QPointer<OrderDetailsPage> self(this);
        const qint64 localId = id_;
        // The lambda captures nothing and takes its values as parameters, because a coroutine
        // copies its parameters into its own frame, while captures would die with this local
        // lambda at the first suspension.
        auto follow = [](QPointer<OrderDetailsPage> page, CreateOrderUseCase* useCase, qint64 localId) -> QCoro::Task<> {
            const Result<std::optional<qint64>> found = co_await (*useCase)->serverIdFor(localId);
            // The page may have been destroyed during the lookup, so this check must come before
            // any use of it.
            if (!page) co_return;
            // A failed lookup counts the same as no mapping: both end in the "no orders" view.
            const std::optional<qint64> serverId = found ? *found : std::nullopt;
            // Cleared before watch(), otherwise an absent answer for the new id would be ignored
            // below. For example, -7 mapped to 912 goes on as a normal watch of 912.
            page->following_ = false;
            if (serverId) {
                page->watch(*serverId);
            } else {
                page->order_.reset();
                page->render();
            }
        };
        detached(follow(self, &useCase_, localId));
        return;
    }
    // A repeated absent answer during the lookup must not blank the page; the lookup decides the
    // outcome.
    if (following_) return;
    order_.reset();
    render();
}

bool OrderDetailsPage::showsNoOrder() const { return stack_->currentWidget() == noOrder_; }

// Texts, fonts and colours are written into the widgets when they are built, so each of these
// changes needs a full render.
void OrderDetailsPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange ||
        event->type() == QEvent::PaletteChange)
        render();
}

// Only crossing the breakpoint rebuilds the cards: 1000 to 930 does not, 930 to 900 does. The
// sizes are refreshed on every resize, since they depend on the viewport height.
void OrderDetailsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool wide = width() >= kWideBreakpoint;
    if (wide != wide_) {
        wide_ = wide;
        render();
    }
    relayout();
}

// Wide, the body is at least as tall as the viewport and the table stretches into what the summary
// leaves. Narrow, the table has a fixed height and the whole body scrolls.
void OrderDetailsPage::relayout() {
    const int screenHeight = ctx::deviceSizeHeight(this);
    if (wide_) {
        // Both limits are set again here, because setFixedHeight() in the other branch pins the
        // minimum and the maximum.
        items_->setMinimumHeight(240);
        items_->setMaximumHeight(QWIDGETSIZE_MAX);
        body_->setMinimumHeight(scroll_->viewport()->height());
    } else {
        // 60% of the device height but never under 240: a height of 800 gives 480, one of 380
        // would give 228 and so gets 240.
        items_->setFixedHeight(std::max(240, int(screenHeight * 0.6)));
        body_->setMinimumHeight(0);
    }
}

// Rebuilds the whole summary from the stored order, lines and tenders, so it can be called after a
// change to any of them. The "no orders" label is refreshed first, as the function stops there
// without an order.
void OrderDetailsPage::render() {
    noOrder_->setText(ctx::tr2(this, "No orders found", "لا توجد طلبات"));
    noOrder_->setFont(ctx::font(this, TextRole::titleMedium));
    if (!order_) {
        stack_->setCurrentWidget(noOrder_);
        return;
    }
    stack_->setCurrentWidget(scroll_);
    const PosOrderEntity& order = *order_;
    const bool english = !ctx::isAr(this);
    const QString none = notProvided(this);
    // The value keeps its own direction (a phone, an amount or an id reads left to right in Arabic).
    auto line = [](const QString& label, const QString& value) { return label + QStringLiteral(": ") + bidi::isolated(value); };

    auto* summary = new QFrame(body_);
    summary->setObjectName(QStringLiteral("posOrderSummary"));
    const ColorScheme& scheme = ctx::colorScheme(this);
    QColor faint = scheme.primary;
    faint.setAlphaF(0.06);
    // The ARGB form of the name is needed; the plain name drops the alpha and would paint the full
    // primary colour.
    summary->setStyleSheet(QStringLiteral("#posOrderSummary { border-radius: 12px; background: %1; }").arg(faint.name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(summary);
    column->setContentsMargins(14, 12, 14, 12);
    auto* head = new QHBoxLayout;
    auto* title = new QLabel(ctx::tr2(this, "Order Details", "تفاصيل الطلب"), summary);
    title->setFont(ctx::font(this, TextRole::titleLarge, QFont::Bold));
    head->addWidget(title);
    head->addStretch(1);
    auto* more = new QToolButton(summary);
    more->setObjectName(QStringLiteral("moreActions"));
    more->setText(QStringLiteral("⋮"));
    more->setToolTip(ctx::tr2(this, "view more details", "عرض المزيد من التفاصيل"));
    more->setPopupMode(QToolButton::InstantPopup);
    more->setStyleSheet(QStringLiteral("QToolButton { border: none; } QToolButton::menu-indicator { image: none; }"));
    // setMenu() doesn't take ownership, so the button is made the menu's parent and the menu goes
    // away with each replaced summary.
    auto* menu = new QMenu(more);
    menu->addAction(ctx::tr2(this, "Print Receipt", "طباعة إيصال"), this, [this] { printReceipt(); });
    menu->addAction(ctx::tr2(this, "Email Receipt", "إرسال إيصال بالبريد"), this, [this] { showMenuToast(1); });
    menu->addAction(ctx::tr2(this, "WhatsApp Receipt", "إرسال عبر واتساب"), this, [this] { showMenuToast(2); });
    more->setMenu(menu);
    head->addWidget(more);
    column->addLayout(head);

    // A missing customer shows "Not Provided" on all three lines. The name also falls back when it
    // is empty, the phone and email only when they have no value.
    const auto& customer = order.customer;
    auto* customerCard = metricCard(
        summary, english ? QStringLiteral("  Customer Details") : QStringLiteral("بيانات العميل"),
        {infoLine(summary, line(ctx::tr2(this, "Full name", "الاسم الكامل"),
                                customer && !customer->fullName.isEmpty() ? customer->fullName : none), QStringLiteral("customerName")),
         infoLine(summary, line(ctx::tr2(this, "Phone No.", "الهاتف"), customer ? customer->phoneNumber.value_or(none) : none),
                  QStringLiteral("customerPhone")),
         infoLine(summary, line(ctx::tr2(this, "Email", "الإيميل"), customer ? customer->email.value_or(none) : none),
                  QStringLiteral("customerEmail"))});
    auto* status = infoLine(summary, QStringLiteral("● ") + line(ctx::tr2(this, "Status", "الحالة"), localizedOrderStatus(this, order.status)),
                            QStringLiteral("orderStatus"));
    // Rich text lets the dot alone carry the status colour. The rest is escaped because an unknown
    // status is passed through as it is and could contain markup characters.
    status->setTextFormat(Qt::RichText);
    status->setText(QStringLiteral("<span style=\"color:%1\">●</span> %2")
                        .arg(pos_order_texts::statusColor(order.status == QStringLiteral("completed")).name(),
                             line(ctx::tr2(this, "Status", "الحالة"), localizedOrderStatus(this, order.status)).toHtmlEscaped()));
    auto* orderCard = metricCard(
        summary, ctx::tr2(this, "Order Information", "معلومات الطلب"),
        {infoLine(summary, line(ctx::tr2(this, "Order ID", "رقم الطلب"), QString::number(order.id)), QStringLiteral("orderId")),
         status,
         infoLine(summary, line(ctx::tr2(this, "Creation Time", "وقت الإنشاء"), pos_order_texts::creationTime(order.createdAt, english)),
                  QStringLiteral("orderCreated"))});
    // Adds up quantities rather than rows: lines of 2 and 3 give 5 items.
    qint64 count = 0;
    for (const auto& l : lines_) count += l.quantity;
    const QStringList methods = uniqueTenderMethods(tenders_);
    // Without tenders, which is also the state before their watch answers, the order's own payment
    // method stands in, or "Not Provided" if it has none.
    const QString methodsText = tenders_.empty() ? order.paymentMethod.value_or(none) : methods.join(QStringLiteral(", "));
    // Created without a parent; metricCard() adopts it as the trailing widget.
    auto* view = new QPushButton(ctx::tr2(this, "View Details", "عرض التفاصيل"));
    view->setObjectName(QStringLiteral("viewTenders"));
    view->setFlat(true);
    QFont underlined = ctx::font(this, TextRole::labelMedium);
    underlined.setUnderline(true);
    view->setFont(underlined);
    view->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1; padding: 0; }")
                            .arg(scheme.primary.name()));
    connect(view, &QPushButton::clicked, this, [this] { openTenders(); });
    auto* paymentCard = metricCard(
        summary, ctx::tr2(this, "Payment Breakdown", "تفاصيل الدفع"),
        {infoLine(summary, line(ctx::tr2(this, "Items", "العناصر"), QString::number(count)), QStringLiteral("itemCount")),
         priceLine(summary, ctx::tr2(this, "Order Total", "إجمالي الطلب"), order.totalPrice, QStringLiteral("orderTotal")),
         infoLine(summary, methodsText, QStringLiteral("paymentMethods"))},
        view);
    // Both casts go to the common base, since the two branches must have one type. The equal
    // stretch below gives the cards equal shares of the row or column.
    QBoxLayout* cards = wide_ ? static_cast<QBoxLayout*>(new QHBoxLayout) : static_cast<QBoxLayout*>(new QVBoxLayout);
    cards->setSpacing(wide_ ? 10 : 8);
    for (QWidget* card : {customerCard, orderCard, paymentCard}) cards->addWidget(card, 1);
    column->addLayout(cards);

    auto* layout = static_cast<QVBoxLayout*>(body_->layout());
    // Puts the new summary in the old one's place, so it stays above the table. deleteLater()
    // leaves the old widgets alive until control returns to the event loop, in case one of their
    // handlers is still running.
    layout->replaceWidget(summary_, summary);
    summary_->deleteLater();
    summary_ = summary;
    // Margins and spacing are shares of the device size, cut to whole pixels: 1000 by 800 gives 30
    // at the sides, 16 above and below, and a spacing of 11.
    layout->setContentsMargins(int(ctx::deviceSizeWidth(this) * 0.03), int(ctx::deviceSizeHeight(this) * 0.02),
                               int(ctx::deviceSizeWidth(this) * 0.03), int(ctx::deviceSizeHeight(this) * 0.02));
    layout->setSpacing(int(ctx::deviceSizeHeight(this) * 0.014));
    relayout();
}

void OrderDetailsPage::openTenders() { showTenderDetailsModal(this, tenders_); }

void OrderDetailsPage::showMenuToast(int action) {
    showCustomSnackBarOverlay(this, action == 1 ? ctx::tr2(this, "Email Receipt", "إرسال إيصال بالبريد")
                                                : ctx::tr2(this, "WhatsApp Receipt", "إرسال عبر واتساب"));
}

// Needs a stored order and at least one line. Without an order it does nothing; without lines, or
// when the receipt data can't be built, it shows a message and prints nothing.
void OrderDetailsPage::printReceipt() {
    if (!order_) return;
    if (lines_.empty()) {
        ctx::showSnackBarMessage(this, QStringLiteral("alert-circle"), ctx::tr2(this, "No order items found", "لا توجد عناصر في الطلب"),
                                 true);
        return;
    }
    // The local keeps the snapshot alive while the raw pointer is in use below. With no session
    // source the receipt is built with a null session.
    const AppSessionSnapshotPtr session = options_.session ? options_.session() : nullptr;
    Result<ReceiptData> data = order_reprint::buildReceiptData(*order_, lines_, tenders_, session.get(), notProvided(this));
    if (!data) {
        ctx::showSnackBarMessage(this, QStringLiteral("alert-circle"), ctx::tr2(this, data.error().en, data.error().message(true)),
                                 true);
        return;
    }
    // The receipt data is moved to the callback that prints it; with no callback set, nothing
    // happens.
    if (options_.printReceipt) options_.printReceipt(this, std::move(*data));
}
