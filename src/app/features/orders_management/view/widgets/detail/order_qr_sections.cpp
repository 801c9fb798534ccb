/*
 * Builds the two cards of the order detail that show a QR code beside a few lines of text. Both
 * sections keep the order and rebuild their content when it is replaced; build() also decides
 * whether the section is visible at all. The helpers above them supply the shared look: a white
 * square for the code, a text column and the tinted card around the row. Taps end in
 * openDocument(), which reads the link from the order held at that moment.
 */
#include "features/orders_management/view/widgets/detail/order_qr_sections.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "features/orders_management/view/utils/order_format.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/cards/app_section_card.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/qr_code_view.h"

namespace {

// The code on a white rounded square (radius 12, 10 inside); tappable when given an action.
class QrSquare : public QWidget {
public:
    // An empty onTap makes a plain square: no hand cursor, and a click does nothing. The 104 code
    // and the 10 margins on both sides ask for a square of 124.
    QrSquare(const QString& payload, std::function<void()> onTap) : onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("qrSquare"));
        setAttribute(Qt::WA_TranslucentBackground);
        setProperty("galleryImage", true);  // a white square in both themes, for the scanner
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 10, 10, 10);
        code_ = new QrCodeView(payload, 104, this);
        layout->addWidget(code_);
        if (onTap_) setCursor(Qt::PointingHandCursor);
    }
    QrCodeView* code() const { return code_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 12, 12);
        p.fillPath(box, Qt::white);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The release must fall inside the square, so a press that is dragged off it opens
        // nothing.
        if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
        QWidget::mouseReleaseEvent(event);
    }

private:
    QrCodeView* code_;
    std::function<void()> onTap_;
};

QWidget* documentLink(const QString& label, std::function<void()> onTap) {
    AppTextLink::Options options;
    options.icon = QStringLiteral("receipt");
    options.size = AppTextLinkSize::small;
    options.weight = AppTextLinkWeight::tight;
    auto* link = new AppTextLink(label, std::move(onTap), options);
    link->setObjectName(QStringLiteral("documentLink"));
    return link;
}

// The code at the left, then the texts in the reading direction.
QWidget* qrRow(QrSquare* square, QWidget* texts) {
    // The row is fixed left to right, so the code stays at the left in Arabic too; the text column
    // sets its own direction.
    auto* row = new QWidget;
    row->setLayoutDirection(Qt::LeftToRight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(square, 0, Qt::AlignTop);
    layout->addWidget(texts, 1, Qt::AlignVCenter);
    return row;
}

// The direction comes from the context widget because the new column has no parent yet to take one
// from. gaps[i] is the space between part i and part i + 1, and a missing entry counts as 0: with
// {6, 14} and only two parts, just the 6 is used.
QWidget* textColumn(const QWidget* context, const QList<QWidget*>& parts, const QList<int>& gaps) {
    auto* column = new QWidget;
    column->setLayoutDirection(ctx::direction(context));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) layout->addSpacing(gaps.value(i - 1));
        layout->addWidget(parts[i], 0, Qt::AlignLeading);
    }
    return column;
}

KitText* hint(const QString& text) {
    auto* hint = new KitText(text, TextRole::bodySmall);
    hint->setObjectName(QStringLiteral("qrHint"));
    hint->setMaxLines(0);
    hint->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    return hint;
}

AppSectionCard* tintedCard(QWidget* body, const QString& title) {
    AppSectionCard::TitledOptions options;
    options.tinted = true;
    options.bodyPadding = QMarginsF(20, 0, 20, 20);
    return AppSectionCard::titled(body, title, options);
}

}  // namespace

// The content is built here and not left to the base constructor, because build() is virtual and
// reaches this class only once the base is constructed.
OrderPickupQrSection::OrderPickupQrSection(OrderPtr order, DocumentViewerDeps viewer, QWidget* parent)
    : DetailSection(parent), order_(std::move(order)), viewer_(std::move(viewer)) {
    setObjectName(QStringLiteral("orderPickupQrSection"));
    rebuild();
}

void OrderPickupQrSection::setOrder(OrderPtr order) {
    order_ = std::move(order);
    rebuild();
}

// Looked up in the current content on each call, so no pointer to a code is kept across a rebuild.
QrCodeView* OrderPickupQrSection::code() const { return childWidgetOf<QrCodeView>(content()); }

// Returns null, and opens nothing, without an order or a document link. The title is made on each
// call, in the language of that moment.
DocumentView* OrderPickupQrSection::openDocument() {
    if (!order_) return nullptr;
    const std::optional<QString> link = orderDocumentLink(*order_);
    if (!link) return nullptr;
    return DocumentViewer::open(this, order_, orderDocumentTitle(ctx::isAr(this), *order_), *link, viewer_);
}

QWidget* OrderPickupQrSection::build(bool, bool ar) {
    const bool shown = order_ && order_->qrData && !order_->qrData->isEmpty();
    // Visibility is set on both paths, so a section hidden for one order comes back when
    // setOrder() brings an order with a payload.
    setVisible(shown);
    if (!shown) return nullptr;
    auto* reference = new KitText(order_format::shownRef(ar, *order_), TextRole::titleSmall);
    reference->setObjectName(QStringLiteral("qrReference"));
    reference->setWeight(600);
    QList<QWidget*> parts{reference, hint(ar ? QStringLiteral("امسح هذا الرمز لتأكيد الاستلام") : QStringLiteral("Scan this code to confirm pickup"))};
    // The link is optional, unlike the payload: without it the card keeps the code, the reference
    // and the hint. Main orders word it as an invoice, others as a waybill.
    if (orderDocumentLink(*order_)) {
        const QString label = order_->mainDetails() ? (ar ? QStringLiteral("عرض الفاتورة") : QStringLiteral("view Invoice"))
                                                    : (ar ? QStringLiteral("عرض بوليصة الشحن") : QStringLiteral("view waybill"));
        parts.append(documentLink(label, [this] { openDocument(); }));
    }
    // The square gets no action here, so the text link is the only way to the document from this
    // card.
    auto* row = qrRow(new QrSquare(*order_->qrData, {}), textColumn(this, parts, {6, 14}));
    return tintedCard(row, ar ? QStringLiteral("رمز الاستلام") : QStringLiteral("Pickup QR Code"));
}

SubOrderWaybillSection::SubOrderWaybillSection(OrderPtr subOrder, DocumentViewerDeps viewer, QWidget* parent)
    : DetailSection(parent), order_(std::move(subOrder)), viewer_(std::move(viewer)) {
    setObjectName(QStringLiteral("subOrderWaybillSection"));
    rebuild();
}

void SubOrderWaybillSection::setOrder(OrderPtr subOrder) {
    order_ = std::move(subOrder);
    rebuild();
}

QrCodeView* SubOrderWaybillSection::code() const { return childWidgetOf<QrCodeView>(content()); }

DocumentView* SubOrderWaybillSection::openDocument() {
    if (!order_) return nullptr;
    const std::optional<QString> link = orderDocumentLink(*order_);
    if (!link) return nullptr;
    return DocumentViewer::open(this, order_, orderDocumentTitle(ctx::isAr(this), *order_), *link, viewer_);
}

QWidget* SubOrderWaybillSection::build(bool, bool ar) {
    const SubOrderDetails* sub = order_ ? order_->subDetails() : nullptr;
    // Without sub-order details there is no link, so a main order leaves this section hidden even
    // if it has a document.
    const std::optional<QString> link = order_ && sub ? orderDocumentLink(*order_) : std::nullopt;
    setVisible(link.has_value());
    if (!link) return nullptr;
    // A missing or empty payload falls back to the document link, so the code is never built from
    // an empty payload while the link has text.
    const QString payload = order_->qrData && !order_->qrData->isEmpty() ? *order_->qrData : *link;
    const QString word = ar ? QStringLiteral("بوليصة الشحن") : QStringLiteral("Waybill");
    auto* title = new KitText(word, TextRole::titleSmall);
    title->setObjectName(QStringLiteral("waybillTitle"));
    title->setWeight(600);
    title->setMaxLines(2);
    const QList<QWidget*> parts{title, hint(ar ? QStringLiteral("امسح أو اضغط لفتح المستند") : QStringLiteral("Scan or tap to open the document")),
                                documentLink(ar ? QStringLiteral("عرض بوليصة الشحن") : QStringLiteral("view waybill"), [this] { openDocument(); })};
    // The square and the text link both go through openDocument(), so they open the same document
    // under the same title.
    auto* row = qrRow(new QrSquare(payload, [this] { openDocument(); }), textColumn(this, parts, {6, 14}));
    return tintedCard(row, word);
}
