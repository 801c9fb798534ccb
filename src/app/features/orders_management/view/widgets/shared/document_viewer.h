#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "features/orders_management/domain/entities/order_entity.h"

class AppActionButton;
class AppFeedbackState;
class KitText;
class OrderDocumentFetcher;
class QGraphicsView;
class QPdfDocument;
class QPdfView;

// What the viewer needs from the registration: the documents' fetcher.
struct DocumentViewerDeps {
    std::shared_ptr<OrderDocumentFetcher> fetcher;
};

// "Order-1042-Invoice", "Sub Order-77-Waybill" ("طلب فرعي-77-بوليصة الشحن").
QString orderDocumentTitle(bool arabic, const OrderEntity& order);
// The invoice link of a main order, the waybill link of a sub-order; none when absent or empty.
std::optional<QString> orderDocumentLink(const OrderEntity& order);
// The link's path (lower case, before any "?") ends in a picture extension.
bool isImageUrl(const QString& link);

// The viewer's print bar: "Print Ticket" always, "Print Invoice" when the system can print a
// PDF document (never for a picture); each shows its own progress, and either may run while the
// other does. A failed print says "Print failed"; closing the viewer drops the outcome.
class DocumentPrintToolbar : public QWidget {
public:
    DocumentPrintToolbar(QString link, bool isImage, OrderPtr order, DocumentViewerDeps deps, QWidget* parent = nullptr);

    AppActionButton* ticketButton() const { return ticket_; }
    AppActionButton* invoiceButton() const { return invoice_; }
    bool canPrintPdf() const { return canPrintPdf_; }
    bool isPrintingPdf() const { return printingPdf_; }
    bool isPrintingTicket() const { return printingTicket_; }

    QCoro::Task<> printPdf();
    QCoro::Task<> printTicket();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> askCanPrint();
    void restyle();

    QString link_;
    bool isImage_;
    OrderPtr order_;
    DocumentViewerDeps deps_;
    bool canPrintPdf_ = false;
    bool printingPdf_ = false;
    bool printingTicket_ = false;
    AppActionButton* ticket_;
    AppActionButton* invoice_;
};

// The viewer's content: the toolbar over the document, a picture in a pan-and-zoom view (0.5
// to 4 times) or the PDF's pages one after another; "Something went wrong!" when it cannot be
// shown.
class DocumentView : public QWidget {
public:
    enum class Stage { loading, image, pdf, failed };

    DocumentView(QString link, OrderPtr order, bool compact, DocumentViewerDeps deps, QWidget* parent = nullptr);
    ~DocumentView() override;

    Stage stage() const { return stage_; }
    DocumentPrintToolbar* toolbar() const { return toolbar_; }
    QGraphicsView* imageView() const { return imageView_; }
    QPdfView* pdfView() const { return pdfView_; }
    QPdfDocument* pdfDocument() const { return pdf_.get(); }
    // Shows bytes as the document (the fetch's answer).
    void showBytes(const QByteArray& bytes);
    void showFailure();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> load();
    void setContent(QWidget* content);

    QString link_;
    bool isImage_;
    DocumentViewerDeps deps_;
    Stage stage_ = Stage::loading;
    DocumentPrintToolbar* toolbar_;
    QWidget* area_;
    QPointer<QWidget> content_;
    QGraphicsView* imageView_ = nullptr;
    QPdfView* pdfView_ = nullptr;
    std::unique_ptr<QPdfDocument> pdf_;
    QByteArray bytes_;
    AppFeedbackState* failure_ = nullptr;
};

struct DocumentViewer {
    // Shows the document in an adaptive modal (a bottom sheet on small devices, else a side sheet
    // from the start side, at most 560 wide, 0.9 of the height) and returns at once.
    static DocumentView* open(QWidget* context, OrderPtr order, const QString& title, const QString& link,
                              DocumentViewerDeps deps);
};
