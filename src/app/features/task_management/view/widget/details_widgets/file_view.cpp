/*
 * Draws one attachment as a clickable tile and, on a click, opens its preview in a side sheet on
 * wide layouts or a sheet otherwise. The preview puts a spinner, one viewer and a failure text
 * into a single stack, and its constructor starts the download at once. When the download answers,
 * load() switches the stack to the viewer or to the failure text. The kind of file is judged from
 * its name alone, by the same test for the tile's icon and the choice of viewer, so the two agree.
 * The downloaded file is held by the preview and released with it.
 */
#include "features/task_management/view/widget/details_widgets/file_view.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/helpers/detached.h"
#include "features/task_management/domain/repositories/task_attachment_source.h"
#include "features/task_management/view/widget/task_view_text.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// A picture that zooms with the wheel and pans by dragging.
class ZoomView final : public QGraphicsView {
public:
    explicit ZoomView(QWidget* parent) : QGraphicsView(parent) {
        setDragMode(QGraphicsView::ScrollHandDrag);
        // Keeps the picture point under the cursor in place while wheelEvent rescales the view.
        setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
        setFrameShape(QFrame::NoFrame);
        setStyleSheet(QStringLiteral("background: transparent;"));
        setRenderHint(QPainter::SmoothPixmapTransform);
    }

protected:
    // The two factors are reciprocal, so a step in followed by a step out gives the old scale back
    // (1.15 × 1/1.15 = 1). The base handler is not called, so the wheel zooms and does not scroll
    // as well.
    void wheelEvent(QWheelEvent* event) override {
        const double factor = event->angleDelta().y() > 0 ? 1.15 : 1 / 1.15;
        scale(factor, factor);
    }
};

}  // namespace

// "a.tar.gz" gives "gz", "README" gives "README", and a name ending in a dot gives an empty
// string.
QString FileView::extensionOf(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.mid(dot + 1);
}

// The test for a dot is needed because extensionOf returns a dotless name whole: a file called
// just "pdf" would otherwise count as a PDF. "Report.PDF" passes.
bool FileView::isPdf(const QString& fileName) {
    return fileName.contains(QLatin1Char('.')) && extensionOf(fileName).compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0;
}

FileView::FileView(TaskScreenServices services, QString viewUrl, QString fileName, QWidget* parent)
    : QAbstractButton(parent), services_(std::move(services)), viewUrl_(std::move(viewUrl)), fileName_(std::move(fileName)) {
    setObjectName(QStringLiteral("fileView"));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    // Leaves room for the icon, which is no child widget but is drawn by paintEvent in this gap;
    // the 24 here and the margin of 12 must match the numbers there.
    row->addSpacing(24);
    name_ = new KitText(fileName_, TextRole::labelSmall, this);
    name_->setMaxLines(2);
    // Lets presses on the name fall through to the button, so the whole tile is clickable.
    name_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(name_, 1);
    // paintEvent does not draw this text; it gives the button a name for accessibility tools,
    // while name_ shows it on screen.
    setText(fileName_);
    connect(this, &QAbstractButton::clicked, this, [this] { detached(openPreview()); });
}

void FileView::paintEvent(QPaintEvent*) {
    const ColorScheme& s = ctx::colorScheme(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(s.outlineVariant, 1));
    painter.setBrush(task_view::withAlpha(s.primary, 0.07));
    // The half-pixel inset centres the one-pixel pen inside the widget, so the border is not cut
    // at the edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The layout mirrors itself for right-to-left, painting does not, so the icon's place is
    // worked out by hand: 36 is the 24 of the icon plus the margin of 12. In a tile 300 wide it
    // spans 264 to 288.
    const QRectF icon(rtl ? width() - 36 : 12, height() / 2.0 - 12, 24, 24);
    KitIcons::paint(painter, icon, isPdf(fileName_) ? QStringLiteral("file-type-pdf") : QStringLiteral("photo"), s.primary);
}

QCoro::Task<> FileView::openPreview() {
    QWidget* context = this;
    // Constructing the preview already starts its download, before the sheet is asked for.
    auto* preview = new ShowFile(services_, viewUrl_, fileName_);
    if (ctx::isWide(context)) {
        AppModal::SideSheetOptions options;
        options.maxWidth = 760;
        options.barrierColor = task_view::withAlpha(ctx::colorScheme(context).outline, 0.3);
        co_await AppModal::sideSheet(context, preview, fileName_, 0.48, std::move(options));
    } else {
        AppModal::SheetOptions options;
        options.maxHeightFraction = 0.9;
        const ColorScheme& s = ctx::colorScheme(context);
        // A scheme without a valid inverseSurface falls back to onSurface for the barrier.
        options.barrierColor = task_view::withAlpha(s.inverseSurface.isValid() ? s.inverseSurface : s.onSurface, 0.4);
        co_await AppModal::sheet(context, preview, std::move(options));
    }
}

// image_ is worked out from the member fileName_, since the parameter has been moved from by then.
// This relies on fileName_ being declared before image_ in the class.
ShowFile::ShowFile(TaskScreenServices services, QString viewUrl, QString fileName, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      viewUrl_(std::move(viewUrl)),
      fileName_(std::move(fileName)),
      image_(!FileView::isPdf(fileName_)) {
    setObjectName(QStringLiteral("showFile"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 12);
    auto* header = new QHBoxLayout;
    auto* back = new KitIconButton(QStringLiteral("chevron-start"), 35, 40, [](const QWidget* w) { return ctx::colorScheme(w).outline; }, this);
    back->setObjectName(QStringLiteral("previewBack"));
    connect(back, &QAbstractButton::clicked, this, [this] { ctx::safePop(this); });
    header->addWidget(back);
    auto* title = new KitText(fileName_, TextRole::titleSmall, this);
    title->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    header->addWidget(title, 1);
    column->addLayout(header, 1);
    body_ = new QStackedWidget(this);
    auto* spinner = new QWidget;
    auto* spinnerLayout = new QVBoxLayout(spinner);
    spinnerLayout->addStretch(1);
    spinnerLayout->addWidget(new AppSpinner(28, 2.5, std::nullopt, spinner), 0, Qt::AlignCenter);
    spinnerLayout->addStretch(1);
    // The first page added to a stack becomes the current one, so the spinner shows until load()
    // or showFailure() switches away.
    body_->addWidget(spinner);
    column->addWidget(body_, 8);
    // One viewer is built, by kind; the pointers of the other stay null, and the destructor and
    // retranslate() test for that.
    if (!image_) {
        document_ = new QPdfDocument(this);
        auto* holder = new QWidget(body_);
        auto* grid = new QGridLayout(holder);
        grid->setContentsMargins(0, 0, 0, 0);
        pdf_ = new QPdfView(holder);
        pdf_->setObjectName(QStringLiteral("pdfView"));
        pdf_->setProperty("galleryImage", true);  // the document's own pages, light in any theme
        pdf_->viewport()->setProperty("galleryImage", true);
        pdf_->setDocument(document_);
        pdf_->setPageMode(QPdfView::PageMode::MultiPage);
        pdf_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        grid->addWidget(pdf_, 0, 0);
        // White on a dark pill over the page (a painted text fills no background of its own).
        auto* pill = new QWidget(holder);
        pill->setObjectName(QStringLiteral("pageCounterPill"));
        pill->setAttribute(Qt::WA_StyledBackground, true);
        pill->setAttribute(Qt::WA_TransparentForMouseEvents);
        pill->setStyleSheet(QStringLiteral("QWidget#pageCounterPill { background: rgba(0, 0, 0, 153); border-radius: 12px; }"));
        auto* pillRow = new QHBoxLayout(pill);
        pillRow->setContentsMargins(10, 4, 10, 4);
        counter_ = new KitText(QString(), TextRole::labelMedium, pill);
        counter_->setObjectName(QStringLiteral("pageCounter"));
        counter_->setColor(QColor(Qt::white));
        pillRow->addWidget(counter_);
        // The pill shares cell 0,0 with the PDF view, which makes it float over the page; raise()
        // keeps it on top.
        grid->addWidget(pill, 0, 0, Qt::AlignHCenter | Qt::AlignTop);
        pill->raise();
        pdfHolder_ = holder;
        // The page count is known once the document is Ready; until then the counter shows 0 as
        // the total. A document that turns to Error later than the download also ends on the
        // failure page.
        connect(document_, &QPdfDocument::statusChanged, this, [this](QPdfDocument::Status status) {
            if (status == QPdfDocument::Status::Ready) {
                pageCount_ = document_->pageCount();
                currentPage_ = pdf_->pageNavigator()->currentPage() + 1;
                counter_->setText(counterText());
            } else if (status == QPdfDocument::Status::Error) {
                showFailure();
            }
        });
        // The navigator counts pages from 0, the counter from 1: index 2 of ten pages reads "3 /
        // 10".
        connect(pdf_->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, [this](int page) {
            currentPage_ = page + 1;
            counter_->setText(counterText());
        });
        body_->addWidget(pdfHolder_);
        counter_->setText(counterText());
    } else {
        picture_ = new ZoomView(body_);
        picture_->setObjectName(QStringLiteral("pictureView"));
        picture_->setProperty("galleryImage", true);
        picture_->viewport()->setProperty("galleryImage", true);
        // A view does not take ownership of its scene, so the scene gets the view as parent to be
        // deleted with it.
        picture_->setScene(new QGraphicsScene(picture_));
        body_->addWidget(picture_);
    }
    failure_ = new KitText(QString(), TextRole::bodyMedium, body_);
    failure_->setObjectName(QStringLiteral("previewFailure"));
    failure_->setAlignment(Qt::AlignCenter);
    failure_->setMaxLines(0);
    failure_->setColor([](const QWidget* w) { return ctx::colorScheme(w).error; });
    body_->addWidget(failure_);
    ThemeFollower::install(this, [this] { retranslate(); });
    // Must stay last: the coroutine runs at once up to its first suspension, and without an
    // attachment source it calls showFailure() straight away, which needs body_ and failure_.
    detached(load());
}

// This body runs while file_ is still held. The document is a child widget's object, deleted later
// by the base class, after the members are gone, so closing it cannot be left to that.
ShowFile::~ShowFile() {
    if (document_) document_->close();  // the viewer lets go of the file before it is removed
}

// Runs again through ThemeFollower. The palette holds plain colour values, so it has to be filled
// anew for each theme, on the view and on its viewport.
void ShowFile::retranslate() {
    if (pdf_) {  // the viewer's margins in the theme's colour, again on a theme switch
        QPalette palette = pdf_->palette();
        const ColorScheme& s = ctx::colorScheme(this);
        palette.setColor(QPalette::Dark, s.surfaceContainerHighest);
        palette.setColor(QPalette::Window, s.surfaceContainerHighest);
        palette.setColor(QPalette::Base, s.surfaceContainerHighest);
        pdf_->setPalette(palette);
        pdf_->viewport()->setPalette(palette);
    }
    failure_->setText(ctx::tr2(this, QStringLiteral("The file could not be loaded."), QStringLiteral("تعذّر تحميل الملف.")));
}

// Forced left to right so that the page stays before the total in an Arabic layout.
QString ShowFile::counterText() const {
    return bidi::ltr(QStringLiteral(" %1 / %2 ").arg(currentPage_).arg(pageCount_));
}

QString ShowFile::localPath() const { return file_ ? file_->fileName() : QString(); }

// Can be reached from load() and from the document's status signal; a second call changes nothing.
void ShowFile::showFailure() {
    failed_ = true;
    body_->setCurrentWidget(failure_);
}

QCoro::Task<> ShowFile::load() {
    // The sheet may be closed during the download. The guard is tested right after the await,
    // before a member is touched.
    QPointer<ShowFile> self(this);
    if (!services_.attachments) {
        showFailure();
        co_return;
    }
    // The local copy keeps the source alive across the await even if this widget, and services_
    // with it, is destroyed.
    const std::shared_ptr<TaskAttachmentSource> source = services_.attachments;
    const QUrl url(viewUrl_);
    Result<AttachmentFile> result = co_await source->download(url);
    if (!self) co_return;  // closed meanwhile: the file goes with the result
    if (!result) {
        showFailure();
        co_return;
    }
    // Holding the pointer keeps the temporary file on disk for as long as the preview needs it.
    file_ = result->file;
    if (image_) {
        const QImage picture = source->picture(*result);
        if (picture.isNull()) {
            showFailure();
            co_return;
        }
        picture_->scene()->addPixmap(QPixmap::fromImage(picture));
        picture_->fitInView(picture_->scene()->itemsBoundingRect(), Qt::KeepAspectRatio);
        body_->setCurrentWidget(picture_);
    } else {
        if (!source->openDocument(*document_, *result)) {
            showFailure();
            co_return;
        }
        body_->setCurrentWidget(pdfHolder_);
    }
    loaded_ = true;
}
