/*
 * Shows an order's invoice or waybill in a modal and prints it, or prints the order's ticket.
 * DocumentViewer::open builds a DocumentView, which starts fetching the link's bytes at once and
 * shows them as a zoomable picture or as PDF pages, chosen by the link's ending; a failed fetch or
 * unreadable bytes lead to the failure state. The toolbar prints on its own path: printPdf fetches
 * the link again instead of using the view's copy. These steps are coroutines that can outlast
 * their widget, so they hold a QPointer to it and test it after waiting, before touching members.
 */
#include "features/orders_management/view/widgets/shared/document_viewer.h"

#include <QBuffer>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "core/services/printing/thermal_print_service.h"
#include "features/orders_management/data/services/order_document_fetcher.h"
#include "features/orders_management/view/utils/order_thermal_receipt.h"
#include "ui_kit/layout/device_class.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_button_styles.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/file_open_dialog.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// The limits are absolute scales, not relative to the fitted size: at 1 a picture pixel takes one
// view unit, whatever scale the picture opened at.
constexpr double kMinZoom = 0.5;
constexpr double kMaxZoom = 4;

// Both texts must be null-terminated, since fromUtf16 is given no length and scans for the end.
QString pick(bool arabic, const char16_t* en, const char16_t* ar) { return QString::fromUtf16(arabic ? ar : en); }

void flashPrintFailed(QWidget* context) {
    AppFlash::show(context, AppFlashStatus::error, ctx::tr2(context, QStringLiteral("Print failed"), QStringLiteral("فشلت الطباعة")));
}

bool isCompactDevice(const QWidget* context) {
    const DeviceClass device = deviceClassWith(context);
    return device == DeviceClass::handheld || device == DeviceClass::mobile;
}

// The pages of a PDF drawn on the printer, each rendered at the printer's resolution.
bool printPages(QPdfDocument& document, QPrinter& printer) {
    // Leaving early with false needs no clean-up here: the painter's destructor ends painting if
    // it is still active.
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    for (int i = 0; i < document.pageCount(); ++i) {
        // A new printer job already starts on its first page, so a page is asked for only from the
        // second one on; asking at i == 0 would leave a blank sheet in front.
        if (i > 0 && !printer.newPage()) return false;
        const QSizeF points = document.pagePointSize(i);
        // PDF sizes are in points, 72 to the inch. A 612 x 792 page at 600 dpi is 5100 x 6600
        // pixels; scaled into a printable area of 4800 x 6400 it becomes 4800 x 6211, so the width
        // decides and the proportions stay. Smaller pages are enlarged to fit in the same way.
        const QSize pixels = (points * printer.resolution() / 72.0).toSize().scaled(page.size(), Qt::KeepAspectRatio);
        const QImage image = document.render(i, pixels);
        if (image.isNull()) return false;
        painter.drawImage(QRect(QPoint(0, 0), image.size()), image);
    }
    return painter.end();
}

}  // namespace

// An order without main details gets the sub-order wording, so the same test picks both the kind
// and the document name and the two cannot disagree.
QString orderDocumentTitle(bool ar, const OrderEntity& order) {
    const bool main = order.mainDetails() != nullptr;
    const QString kind = main ? pick(ar, u"Order", u"طلب") : pick(ar, u"Sub Order", u"طلب فرعي");
    const QString document = main ? pick(ar, u"Invoice", u"الفاتورة") : pick(ar, u"Waybill", u"بوليصة الشحن");
    return QStringLiteral("%1-%2-%3").arg(kind).arg(order.id).arg(document);
}

std::optional<QString> orderDocumentLink(const OrderEntity& order) {
    std::optional<QString> link;
    if (const MainOrderDetails* main = order.mainDetails()) link = main->invoiceFileLink;
    else if (const SubOrderDetails* sub = order.subDetails()) link = sub->waybillFileLink;
    // A link of blanks alone counts as absent. The trimmed text is used just for this test; a real
    // link is returned exactly as stored.
    if (link && link->trimmed().isEmpty()) return std::nullopt;
    return link;
}

bool isImageUrl(const QString& link) {
    // Lower-casing and cutting at the first "?" come before the comparison, so "scan.PNG?v=2" is
    // tested as "scan.png" and counts as a picture.
    const QString path = link.toLower().section(QLatin1Char('?'), 0, 0);
    for (const char* ending : {".png", ".jpg", ".jpeg", ".webp", ".gif"})
        if (path.endsWith(QLatin1String(ending))) return true;
    return false;
}

DocumentPrintToolbar::DocumentPrintToolbar(QString link, bool isImage, OrderPtr order, DocumentViewerDeps deps, QWidget* parent)
    : QWidget(parent), link_(std::move(link)), isImage_(isImage), order_(std::move(order)), deps_(std::move(deps)) {
    setObjectName(QStringLiteral("documentPrintToolbar"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 8);
    row->setSpacing(8);
    row->addStretch(1);
    AppActionButton::Options ticket;
    ticket.icon = QStringLiteral("receipt");
    ticket.style = AppButtonStyles::secondaryStyle();
    // The task object is dropped on purpose: a QCoro task starts running when called and goes on
    // without its handle, so the press returns while the print continues.
    ticket_ = new AppActionButton(QString(), [this] { [[maybe_unused]] auto run = printTicket(); }, ticket);
    ticket_->setObjectName(QStringLiteral("printTicketButton"));
    row->addWidget(ticket_);
    AppActionButton::Options invoice;
    invoice.icon = QStringLiteral("printer");
    invoice.style = AppButtonStyles::primaryStyle();
    invoice_ = new AppActionButton(QString(), [this] { [[maybe_unused]] auto run = printPdf(); }, invoice);
    invoice_->setObjectName(QStringLiteral("printInvoiceButton"));
    // Hidden until askCanPrint has a positive answer; for a picture that answer is never sought,
    // so the button stays hidden.
    invoice_->hide();
    row->addWidget(invoice_);
    // restyle uses both buttons and gives them their labels, which are empty until then, so the
    // follower is installed only after both exist.
    ThemeFollower::install(this, [this] { restyle(); });
    [[maybe_unused]] auto asked = askCanPrint();
}

// The queued call is bound to this widget, so Qt drops it if the toolbar is destroyed first. The
// final update repaints the background and border, whose colours paintEvent reads afresh from the
// scheme.
void DocumentPrintToolbar::restyle() {
    ticket_->setLabel(ctx::tr2(this, QStringLiteral("Print Ticket"), QStringLiteral("طباعة التذكرة")));
    invoice_->setLabel(ctx::tr2(this, QStringLiteral("Print Invoice"), QStringLiteral("طباعة فاتورة")));
    // The buttons take the new language's face after this step: measure them again then.
    QMetaObject::invokeMethod(this, [this] {
        ticket_->updateGeometry();
        invoice_->updateGeometry();
        layout()->invalidate();
    }, Qt::QueuedConnection);
    update();
}

QCoro::Task<> DocumentPrintToolbar::askCanPrint() {
    if (isImage_) co_return;
    QPointer<DocumentPrintToolbar> self = this;
    const bool can = co_await ThermalPrintService::canPrintPdfDocument();
    if (!self) co_return;
    canPrintPdf_ = can;
    invoice_->setVisible(can);
}

// Fetches the PDF, asks for a printer and draws the pages. printed starts false and changes only
// after the dialog has answered, so a failed fetch, an unreadable file and an empty document all
// reach the same failure message at the end. A second call during a run returns at once.
QCoro::Task<> DocumentPrintToolbar::printPdf() {
    if (printingPdf_ || !deps_.fetcher) co_return;
    QPointer<DocumentPrintToolbar> self = this;
    // Set before the first wait, so a press that arrives while the fetch is pending meets the
    // guard above. Both this flag and the loading look are undone together at the end.
    printingPdf_ = true;
    invoice_->setLoading(true);
    const Result<OrderDocumentBytes> bytes = co_await deps_.fetcher->fetch(link_);
    if (!self) co_return;
    bool printed = false;
    if (bytes) {
        // The document reads from the buffer while rendering, so the buffer is declared first and
        // thereby destroyed after the document.
        QBuffer buffer;
        buffer.setData(bytes->bytes);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        // The status can be read straight after load because a QBuffer is a random-access device,
        // which is loaded without waiting for more data.
        if (document.status() == QPdfDocument::Status::Ready && document.pageCount() > 0) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setDocName(QStringLiteral("Document"));
            // The dialog is a child of the toolbar and may be destroyed with it during the wait,
            // hence the QPointer and the test before deleteLater.
            QPointer<QPrintDialog> dialog = new QPrintDialog(&printer, this);
            const int result = co_await file_open_dialog::answer(dialog.data());
            if (dialog) dialog->deleteLater();
            if (!self) co_return;
            // Cancelling the dialog is no failure.
            printed = result != QDialog::Accepted || printPages(document, printer);
        }
    }
    printingPdf_ = false;
    invoice_->setLoading(false);
    if (!printed) flashPrintFailed(this);
}

// Has its own flag, separate from printPdf's, so a ticket and an invoice can be in progress
// together while a second ticket press is ignored.
QCoro::Task<> DocumentPrintToolbar::printTicket() {
    if (printingTicket_) co_return;
    QPointer<DocumentPrintToolbar> self = this;
    printingTicket_ = true;
    ticket_->setLoading(true);
    co_await printOrderThermalReceipt(this, order_);
    if (!self) co_return;
    printingTicket_ = false;
    ticket_->setLoading(false);
}

void DocumentPrintToolbar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ColorScheme& scheme = ctx::colorScheme(this);
    p.fillRect(rect(), scheme.surface);
    QColor border = scheme.outlineVariant;
    border.setAlphaF(0.45f);
    // The border is the bottom pixel row: with a height of 60 it lies at y = 59, drawn over the
    // surface colour at 45 percent opacity.
    p.fillRect(QRect(0, height() - 1, width(), 1), border);
}

// isImage_ is worked out from the member link_, as the parameter has been moved from by then; this
// relies on link_ being declared before isImage_. deps_ takes a copy because the parameter itself
// is moved into the toolbar further down.
DocumentView::DocumentView(QString link, OrderPtr order, bool compact, DocumentViewerDeps deps, QWidget* parent)
    : QWidget(parent), link_(std::move(link)), isImage_(isImageUrl(link_)), deps_(deps) {
    setObjectName(QStringLiteral("documentView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    toolbar_ = new DocumentPrintToolbar(link_, isImage_, std::move(order), std::move(deps), this);
    column->addWidget(toolbar_);
    area_ = new QWidget(this);
    area_->setObjectName(QStringLiteral("documentArea"));
    auto* areaLayout = new QVBoxLayout(area_);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(area_, 1);
    if (compact) {
        // On a compact device the view asks for nine tenths of the screen height, for example 720
        // of 800. A height of zero or less sets no minimum.
        const int height = int(0.9 * ctx::deviceSizeHeight(this));
        if (height > 0) setMinimumHeight(height);
    }
    AppFeedbackState::Options failed;
    failed.isError = true;
    failure_ = new AppFeedbackState(QString(), QStringLiteral(":/widgets/animations/error.json"), failed);
    failure_->setObjectName(QStringLiteral("documentFailureState"));
    failure_->messageText()->setObjectName(QStringLiteral("documentFailure"));
    failure_->hide();
    areaLayout->addWidget(failure_, 1);
    ThemeFollower::install(this, [this] {
        failure_->messageText()->setText(ctx::tr2(this, QStringLiteral("Something went wrong!"), QStringLiteral("حدث خطأ ما !")));
    });
    // Must stay last: without a fetcher, load calls showFailure before it returns, and that needs
    // area_ and failure_ in place.
    [[maybe_unused]] auto loading = load();
}

// Members are destroyed after this body but before the QWidget base deletes the children. Left to
// the base, the PDF view would outlive pdf_, to which it holds a bare pointer. Deleting a null
// view does nothing.
DocumentView::~DocumentView() {
    // The viewer reads the document until it goes.
    delete pdfView_;
    pdfView_ = nullptr;
}

QCoro::Task<> DocumentView::load() {
    if (!deps_.fetcher) {
        showFailure();
        co_return;
    }
    QPointer<DocumentView> self = this;
    const Result<OrderDocumentBytes> bytes = co_await deps_.fetcher->fetch(link_);
    if (!self) co_return;
    if (!bytes) showFailure();
    else showBytes(bytes->bytes);
}

// Swaps what the area shows. The failure state is visible exactly when there is no content, so
// passing null is how a failure is shown. The old widget goes through deleteLater, which lets it
// finish an event it may be handling.
void DocumentView::setContent(QWidget* content) {
    if (content_) content_->deleteLater();
    content_ = content;
    failure_->setVisible(content == nullptr);
    if (content) area_->layout()->addWidget(content);
}

void DocumentView::showFailure() {
    stage_ = Stage::failed;
    setContent(nullptr);
}

void DocumentView::showBytes(const QByteArray& bytes) {
    if (isImage_) {
        // The format is detected from the bytes; the link's ending only decided that this branch
        // is taken. Bytes that do not decode give a null image.
        const QImage image = QImage::fromData(bytes);
        if (image.isNull()) {
            showFailure();
            return;
        }
        // A QGraphicsView does not own its scene, so the scene is parented to this widget; the
        // scene in turn owns the pixmap item.
        auto* scene = new QGraphicsScene(this);
        scene->addItem(new QGraphicsPixmapItem(QPixmap::fromImage(image)));
        imageView_ = new QGraphicsView(scene);
        imageView_->setObjectName(QStringLiteral("documentImage"));
        imageView_->setDragMode(QGraphicsView::ScrollHandDrag);
        imageView_->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
        imageView_->setRenderHint(QPainter::SmoothPixmapTransform);
        imageView_->setFrameShape(QFrame::NoFrame);
        // Wheel events of a scroll area arrive at its viewport, so the filter has to sit there and
        // not on the view.
        imageView_->viewport()->installEventFilter(this);
        imageView_->setProperty("galleryImage", true);
        imageView_->viewport()->setProperty("galleryImage", true);
        stage_ = Stage::image;
        setContent(imageView_);
        setProperty("galleryImage", true);
        imageView_->fitInView(scene->itemsBoundingRect(), Qt::KeepAspectRatio);
        return;
    }
    // QBuffer works on the given array without copying it, and the document reads through the
    // buffer as pages are drawn, so the bytes must be kept in a member. The buffer is a child of
    // the document and goes with it.
    bytes_ = bytes;
    pdf_ = std::make_unique<QPdfDocument>();
    auto* buffer = new QBuffer(&bytes_, pdf_.get());
    buffer->open(QIODevice::ReadOnly);
    pdf_->load(buffer);
    if (pdf_->status() != QPdfDocument::Status::Ready || pdf_->pageCount() == 0) {
        showFailure();
        return;
    }
    pdfView_ = new QPdfView;
    pdfView_->setObjectName(QStringLiteral("documentPdf"));
    pdfView_->setPageMode(QPdfView::PageMode::MultiPage);
    pdfView_->setZoomMode(QPdfView::ZoomMode::FitInView);
    pdfView_->setDocumentMargins(QMargins(16, 16, 16, 16));
    pdfView_->setDocument(pdf_.get());
    // The pages are the document's own pictures, white in both themes.
    pdfView_->setProperty("galleryImage", true);
    pdfView_->viewport()->setProperty("galleryImage", true);
    stage_ = Stage::pdf;
    setContent(pdfView_);
    // The document is a picture of its own, white in both themes.
    setProperty("galleryImage", true);
}

// Turns the wheel into zoom over a picture. The two factors are inverses, so one step up and one
// step down cancel out within the limits. Returning true keeps the event from the view, which
// would otherwise scroll as well.
bool DocumentView::eventFilter(QObject* watched, QEvent* event) {
    if (imageView_ && watched == imageView_->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const double current = imageView_->transform().m11();
        const double factor = wheel->angleDelta().y() > 0 ? 1.15 : 1 / 1.15;
        const double next = std::clamp(current * factor, kMinZoom, kMaxZoom);
        // scale multiplies the present transform, so it is given the ratio and not the target. At
        // 3.8 a step up asks for 4.37, is held to 4, and the view is scaled by 4 / 3.8, about
        // 1.05.
        imageView_->scale(next / current, next / current);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

DocumentView* DocumentViewer::open(QWidget* context, OrderPtr order, const QString& title, const QString& link,
                                   DocumentViewerDeps deps) {
    if (!context) return nullptr;
    // Decided once at opening and used twice, for the view's minimum height and for the side sheet
    // options, so the two match.
    const bool compact = isCompactDevice(context);
    auto* view = new DocumentView(link, std::move(order), compact, std::move(deps));
    AppModal::AdaptiveOptions options;
    // White in light; the dark surface in dark, where white would glare.
    options.backgroundColor = ctx::isDark(context) ? ctx::colorScheme(context).surface : QColor(Qt::white);
    options.title = title;
    options.headerDivider = true;
    if (!compact) {
        options.side = SideSheetSide::start;
        options.maxWidth = 560;
        options.heightFraction = 0.9;
        options.borderRadius = 24;
        options.margin = 16;
    }
    [[maybe_unused]] auto shown = AppModal::adaptive(context, view, options);
    return view;
}
