/*
 * Shows the sheet in which a user answers an upload notification with files, or looks at the files
 * of one already read. The content picks its mode once, from isRead(). To answer, picked paths are
 * checked by extension, read through deps.readPicks and given to the upload bloc, whose state
 * redraws the list; Send turns the valid files into one event for the operations bloc, whose state
 * then closes the sheet or reports a failure. To review, the operations bloc is asked for the
 * uploaded files and its state fills the list.
 */
#include "features/notifications/view/widgets/modal/sheet_top_bar.h"
#include "features/notifications/view/widgets/modal/upload_file_notification_modal.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeDatabase>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/helpers/detached.h"
#include "features/notifications/view/state/notification_operations_bloc.h"
#include "features/notifications/view/state/upload_notification_handler_bloc.h"
#include "features/notifications/view/widgets/modal/file_list_tile.h"
#include "features/notifications/view/widgets/modal/s3_file_review_widget.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_glyph.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/holder_layout.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/floating_bottom_sheet_type.h"
#include "ui_kit/layout/device_class.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/holder_layout.h"

namespace {

// MatchExtension looks at the name alone, so the file is not opened: a.pdf gives application/pdf.
// An unknown extension ends as the generic binary type.
QString mimeTypeOf(const QString& path) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    return type.isValid() && !type.isDefault() ? type.name() : QStringLiteral("application/octet-stream");
}

void clearLayout(QVBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        // deleteLater, because a list can be cleared while a handler of one of its own tiles is
        // still running, for example when a delete event changes the bloc's state. The layout item
        // itself belongs to the caller once takeAt() has returned it.
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
}

QString namesText(const QStringList& names) { return names.join(QStringLiteral("، ")); }

}  // namespace

// Opens nothing without a context or when the notification is of another kind, since the cast then
// gives null. On a window 1500 wide that is not compact the sheet is 600 wide.
void UploadFileNotificationModal::show(QWidget* context, NotificationRef notification, NotificationScreenDeps deps) {
    auto upload = std::dynamic_pointer_cast<DynamicUploadFilesNotificationEntity>(notification);
    if (!context || !upload) return;
    // 40 % of a wide window; a phone-wide one gives the sheet its whole width (40 % could not
    // hold a file's row).
    const double window = ctx::deviceSizeWidth(context);
    const double width = isCompactSize(deviceClassWith(context)) ? window : window * 0.4;
    // The builder is called after show() has worked out the width, so it holds the number by value
    // and not a reference to a local.
    AppModal::ModalTypeBuilder type = [width](QWidget*) -> std::unique_ptr<ModalPresentation> {
        auto sheet = std::make_unique<FloatingBottomSheetType>(FloatingBottomSheetType::Options{
            width, true, 28, std::chrono::milliseconds(350), std::chrono::milliseconds(300)});
        // With both switches off, neither a tap on the barrier nor a drag closes the sheet and
        // drops the picked files.
        sheet->barrierDismissible = false;
        sheet->dragToDismiss = false;
        sheet->radius = 28;
        return sheet;
    };
    // The coroutine lambda captures nothing and takes all it needs as parameters. Parameters are
    // moved into the coroutine's frame and live until it ends, whereas captures would live in the
    // temporary lambda object, which is gone after this statement while the sheet is still open.
    detached([](QWidget* opener, AppModal::ModalTypeBuilder builder, std::shared_ptr<DynamicUploadFilesNotificationEntity> n,
                NotificationScreenDeps d) -> QCoro::Task<> {
        auto page = [n, d](QWidget* c) -> QWidget* {
            auto* made = new UploadFileNotificationModalPage(n, d);
            // The body is 55 % of the window high to answer, 45 % to review, below the top bar.
            const int window = c ? c->window()->height() : 800;
            // The second term is the top bar's share. A window 1000 high gives 550 + 70 = 620 to
            // answer and 450 + 70 = 520 to review; without a context 800 stands in for the
            // window's height.
            made->setMinimumHeight(int(window * (n->isRead() ? 0.45 : 0.55)) + int(window * 0.07));
            return made;
        };
        co_await AppModal::layeredSheetPage(opener, QColor(0, 0, 0, 31), std::move(builder), std::move(page));
    }(context, std::move(type), std::move(upload), std::move(deps)));
}

UploadFileNotificationModalPage::UploadFileNotificationModalPage(std::shared_ptr<DynamicUploadFilesNotificationEntity> notification,
                                                                 NotificationScreenDeps deps, QWidget* parent)
    : QWidget(parent), notification_(std::move(notification)) {
    setObjectName(QStringLiteral("uploadFilePage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 16);
    column->setSpacing(10);
    top_ = new SheetTopBar(QStringLiteral("closeUpload"), 15, this);
    column->addWidget(top_);
    // The content gets the page's own notification_, because the constructor's parameter was
    // already moved from in the initialiser list.
    content_ = new UploadFileNotificationPageContent(notification_, std::move(deps), this);
    column->addWidget(content_, 1);
    // Installed last, since retranslate() sets the bar's heading from the content's mode and so
    // needs both children.
    ThemeFollower::install(this, [this] { retranslate(); });
}

// With a minimum height of 620, a layout that asks for 480 gives 620 and one that asks for 700
// gives 700. A layout without height-for-width answers -1, which the maximum also covers.
int UploadFileNotificationModalPage::heightForWidth(int width) const {
    return std::max(minimumHeight(), layout() ? layout()->totalHeightForWidth(width) : 0);
}

void UploadFileNotificationModalPage::retranslate() {
    top_->setHeading(content_->reviewMode() ? ctx::tr2(this, QStringLiteral("Notification Details"), QStringLiteral("تفاصيل الإشعار"))
                                             : ctx::tr2(this, QStringLiteral("Uploaded Files:"), QStringLiteral("الملفات المرفقة")));
}

// The list has two reasons to be redrawn, a new state of the upload bloc and a change of theme or
// language; both end in renderFiles(), which keeps no state of its own between calls.
DocumentUploadWidget::DocumentUploadWidget(std::shared_ptr<DynamicUploadFilesNotificationEntity> notification,
                                           NotificationScreenDeps deps, QWidget* parent)
    : QWidget(parent), notification_(std::move(notification)), deps_(std::move(deps)) {
    setObjectName(QStringLiteral("documentUpload"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    box_ = new QWidget(this);
    box_->setObjectName(QStringLiteral("pickBox"));
    auto* boxColumn = new QVBoxLayout(box_);
    boxColumn->setContentsMargins(16, 16, 16, 16);
    boxColumn->setSpacing(6);
    // The colour is given as a function of the widget and not as a value, so the glyph can ask for
    // it again under another theme.
    boxColumn->addWidget(new KitGlyph(QStringLiteral("upload"), 70, [](const QWidget* w) { return ctx::colorScheme(w).primary; }, box_),
                         0, Qt::AlignHCenter);
    browse_ = new QPushButton(box_);
    browse_->setObjectName(QStringLiteral("browseFiles"));
    browse_->setFlat(true);
    browse_->setCursor(Qt::PointingHandCursor);
    // pickFiles() is a coroutine that waits for the dialog; detached() lets it run on after the
    // click handler has returned.
    connect(browse_, &QPushButton::clicked, this, [this] { detached(pickFiles()); });
    boxColumn->addWidget(browse_, 0, Qt::AlignHCenter);
    formats_ = new KitText(QString(), TextRole::bodySmall, box_);
    // Zero lifts the line limit, so a long list of extensions wraps instead of being cut.
    formats_->setMaxLines(0);
    formats_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    formats_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    boxColumn->addWidget(formats_);
    column->addWidget(box_);
    filesLabel_ = new KitText(QString(), TextRole::titleSmall, this);
    column->addWidget(filesLabel_);
    // The picked files scroll inside the space the page leaves them.
    auto* list = new QWidget;
    files_ = new QVBoxLayout(list);
    files_->setContentsMargins(0, 0, 0, 0);
    files_->setSpacing(8);
    // The stretch stays the last item and keeps the tiles at the top; renderFiles() puts it back
    // after each clearing and inserts before it.
    files_->addStretch(1);
    auto* scroll = seeThroughScrollArea(list, this);
    scroll->setObjectName(QStringLiteral("pickedFiles"));
    scroll->setMinimumHeight(64);
    column->addWidget(scroll, 1);
    // With this widget as the connection's context, Qt drops the connection when the widget dies,
    // even if the shared bloc lives on.
    if (deps_.upload) connect(deps_.upload.get(), &BlocBase::stateChanged, this, [this] { renderFiles(); });
    ThemeFollower::install(this, [this] { retranslate(); });
}

void DocumentUploadWidget::retranslate() {
    const ColorScheme& s = ctx::colorScheme(this);
    browse_->setText(ctx::tr2(this, QStringLiteral("Browse files"), QStringLiteral("اختر ملفات أو صورًا للتحميل")));
    browse_->setFont(ctx::font(this, TextRole::titleSmall, 600));
    browse_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 4px 10px; background: transparent; }").arg(s.primary.name()));
    // For the extensions pdf and png the English line reads "Accepted formats: [ pdf, png ]".
    formats_->setText(ctx::tr2(this, QStringLiteral("Accepted formats: "), QStringLiteral("الصيغ المقبولة : ")) + QStringLiteral("[ ") +
                      notification_->uploadDetails.safeExtensions().join(QStringLiteral(", ")) + QStringLiteral(" ]"));
    filesLabel_->setText(ctx::tr2(this, QStringLiteral("Uploaded Files:"), QStringLiteral("الملفات المرفقة")));
    renderFiles();
}

// The dashed frame of the pick box is painted here, by its parent. That works because box_ is a
// direct child, so its geometry is already in this widget's coordinates.
void DocumentUploadWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(ctx::colorScheme(this).primary, 1);
    // Dash lengths count in pen widths; with a pen of 1 that is 10 drawn and 7 left out.
    pen.setDashPattern({10, 7});
    p.setPen(pen);
    // The half-pixel inset puts the middle of the 1 px line inside the edge: a box 300 wide at x 0
    // is outlined from 0.5 to 299.5, so the stroke covers 0 to 300. Without it half of the line
    // would fall outside the box.
    p.drawRoundedRect(QRectF(box_->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// Rebuilds the whole list from the bloc's current state instead of patching it. Without a bloc, or
// in a state other than loaded, the list stays empty but for its stretch.
void DocumentUploadWidget::renderFiles() {
    clearLayout(files_);
    files_->addStretch(1);
    if (!deps_.upload) return;
    const auto* loaded = std::get_if<UploadHandlerLoaded>(&deps_.upload->state());
    if (!loaded) return;
    for (const FileValueRef& file : loaded->files) {
        FileListTile::Options o;
        o.path = file->path;
        o.name = file->name;
        o.mimeType = mimeTypeOf(file->path);
        o.isValid = file->isValid;
        o.size = file->size;
        // The delete handler holds the bloc and the file by value, so it works without this widget
        // and after the state it was built from has been replaced.
        const auto upload = deps_.upload;
        o.onDelete = [upload, file] { upload->add(UploadRemoveFile{file}); };
        // Replacing needs the live widget, hence the guarded pointer. The entry is remembered by
        // its hash and not by its row, which may shift while the dialog is open.
        QPointer<DocumentUploadWidget> self(this);
        const QString hash = file->fileHash;
        o.onReplace = [self, hash] {
            if (self) detached(self->replace(hash));
        };
        // Inserts just before the stretch, which keeps the bloc's order: with the stretch alone
        // the count is 1 and the first tile goes to 0, then the count is 2 and the second goes to
        // 1.
        files_->insertWidget(files_->count() - 1, new FileListTile(std::move(o), files_->parentWidget()));
    }
}

// Asks for files and passes them to addPicked(). A cancelled dialog, seen as an empty list,
// changes nothing.
QCoro::Task<> DocumentUploadWidget::pickFiles() {
    QPointer<DocumentUploadWidget> self(this);
    if (!deps_.chooseFiles) co_return;
    // Copied to a local so that the callable lives in the coroutine's frame; the widget and its
    // deps_ may be destroyed while the dialog is open. For the same reason self is checked before
    // any member is used again.
    auto choose = deps_.chooseFiles;
    const QStringList paths = co_await choose(this, notification_->uploadDetails.safeExtensions(), true);
    if (!self || paths.isEmpty()) co_return;
    co_await addPicked(paths);
}

// The hash is taken by value: the tile whose handler started this may be deleted by a redraw
// before the dialog returns.
QCoro::Task<> DocumentUploadWidget::replace(QString fileHash) {
    QPointer<DocumentUploadWidget> self(this);
    if (!deps_.chooseFiles) co_return;
    auto choose = deps_.chooseFiles;
    // The last argument is false here and true in pickFiles(): this path uses a single file, that
    // one takes the whole list.
    const QStringList paths = co_await choose(this, notification_->uploadDetails.safeExtensions(), false);
    if (!self || paths.isEmpty()) co_return;
    QStringList first(paths.first());
    co_await replacePicked(std::move(fileHash), std::move(first));
}

// Sorts the paths into files to add and names to report. With pdf accepted and a.pdf, b.exe and an
// unreadable c.pdf picked, b.exe is refused by its extension, the other two are read, the bloc
// gets a.pdf, and one message names b.exe and c.pdf. Good files are added even when others are
// refused.
QCoro::Task<> DocumentUploadWidget::addPicked(QStringList paths) {
    QPointer<DocumentUploadWidget> self(this);
    // A name typed into the dialog may carry another extension: it is refused.
    QStringList refused;
    QStringList accepted;
    for (const QString& path : paths) {
        if (notification_->uploadDetails.accepts(path)) accepted.append(path);
        else refused.append(QFileInfo(path).fileName());
    }
    // Stays empty when no path was accepted, so the steps below need no separate case for it.
    NotificationScreenDeps::Picks picks;
    if (!accepted.isEmpty() && deps_.readPicks) {
        auto read = deps_.readPicks;
        picks = co_await read(accepted);
        // Reading may outlast the sheet, and all that follows uses members and this widget.
        if (!self) co_return;
    }
    refused.append(picks.unreadable);
    if (!picks.files.isEmpty() && deps_.upload) deps_.upload->add(UploadAddFile{picks.files});
    if (!refused.isEmpty())
        ctx::showSnackBarMessage(this, QStringLiteral("alert-circle"),
                                 ctx::tr2(this, QStringLiteral("These files could not be added: "), QStringLiteral("تعذرت إضافة هذه الملفات: ")) +
                                     namesText(refused),
                                 true);
}

// Swaps the entry with this hash for the first of the paths. An empty list, an extension that is
// not accepted or a missing reader ends it before anything is read.
QCoro::Task<> DocumentUploadWidget::replacePicked(QString fileHash, QStringList paths) {
    QPointer<DocumentUploadWidget> self(this);
    if (paths.isEmpty() || !notification_->uploadDetails.accepts(paths.first()) || !deps_.readPicks) co_return;
    auto read = deps_.readPicks;
    const NotificationScreenDeps::Picks picks = co_await read(paths);
    if (!self) co_return;
    // Without a readable file no event is sent, so the old entry stays in the list and the message
    // names the file that failed.
    if (picks.files.isEmpty()) {
        ctx::showSnackBarMessage(this, QStringLiteral("alert-circle"),
                                 ctx::tr2(this, QStringLiteral("These files could not be added: "), QStringLiteral("تعذرت إضافة هذه الملفات: ")) +
                                     namesText(picks.unreadable),
                                 true);
        co_return;
    }
    // The new file goes out together with the old one's hash, which tells the bloc which entry is
    // meant.
    if (deps_.upload) deps_.upload->add(UploadReloadFile{fileHash, picks.files.first()});
}

// review_ is read from the member, not from the moved-from parameter, and relies on notification_
// being declared before it. The mode never changes afterwards: a notification that becomes read by
// being answered here leaves the page in answer mode.
UploadFileNotificationPageContent::UploadFileNotificationPageContent(std::shared_ptr<DynamicUploadFilesNotificationEntity> notification,
                                                                     NotificationScreenDeps deps, QWidget* parent)
    : QWidget(parent), notification_(std::move(notification)), deps_(std::move(deps)), review_(notification_->isRead()) {
    setObjectName(QStringLiteral("uploadFileContent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Only one mode's widgets are made and the other's pointers stay null, so later code has to
    // check review_ or the pointer before using them.
    if (!review_) {
        upload_ = new DocumentUploadWidget(notification_, deps_, this);
        column->addWidget(upload_, 7);
        column->addSpacing(20);
        send_ = new QPushButton(this);
        send_->setObjectName(QStringLiteral("sendFiles"));
        send_->setCursor(Qt::PointingHandCursor);
        send_->setMinimumHeight(40);
        connect(send_, &QPushButton::clicked, this, &UploadFileNotificationPageContent::submitFiles);
        column->addWidget(send_, 1);
    } else {
        // The review scrolls as one column; a card that opens or closes is scrolled into view.
        auto* body = new QWidget;
        auto* reviewColumn = new QVBoxLayout(body);
        reviewColumn->setContentsMargins(0, 0, 0, 0);
        reviewColumn->setSpacing(12);
        reviewScroll_ = seeThroughScrollArea(body, this);
        reviewScroll_->setObjectName(QStringLiteral("reviewScroll"));
        reviewScroll_->setStyleSheet(QStringLiteral("QScrollArea#reviewScroll { background: transparent; }"));
        column->addWidget(reviewScroll_, 1);
        QScrollBar* bar = reviewScroll_->verticalScrollBar();
        // A card's new height reaches the scroll bar only when the layout has run; the change of
        // range is the sign that the position can be worked out again.
        connect(bar, &QScrollBar::rangeChanged, this, [this] {
            if (revealing_) scrollIntoView(revealing_);
        });
        // actionTriggered comes from the user's scrolling and not from setValue(), so the
        // scrolling done by scrollIntoView() does not end the reveal by itself.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this] { revealing_ = nullptr; });
        // Builds a card of label, text and expand button and stores the three in the members
        // passed by reference, so that retranslate() can fill them later.
        auto addRow = [this, body, reviewColumn](KitText*& label, KitText*& text, QToolButton*& expand, const QString& name) {
            auto* card = new QWidget(body);
            card->setObjectName(name + QStringLiteral("Card"));
            auto* row = new QVBoxLayout(card);
            row->setContentsMargins(0, 0, 0, 0);
            label = new KitText(QString(), TextRole::titleSmall, card);
            label->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
            text = new KitText(QString(), TextRole::bodyMedium, card);
            text->setObjectName(name);
            text->setMaxLines(2);
            expand = new QToolButton(card);
            expand->setObjectName(name + QStringLiteral("Expand"));
            expand->setAutoRaise(true);
            expand->setIconSize(QSize(18, 18));
            // The click handler outlives this call, so it keeps the pointers themselves and not
            // the reference parameters.
            KitText* shown = text;
            QToolButton* button = expand;
            connect(expand, &QToolButton::clicked, this, [this, shown, button, card] {
                // The button carries its own state as a dynamic property. An unset property reads
                // as false, so the first click expands; retranslate() reads the same property to
                // choose the chevron and the tooltip.
                const bool expanded = !button->property("expanded").toBool();
                button->setProperty("expanded", expanded);
                shown->setMaxLines(expanded ? 0 : 2);
                retranslate();
                // Again as the new height is laid out (the range follows), until the user scrolls.
                revealing_ = card;
                // Queued, so it runs after the click has been handled. revealing_ is looked at
                // again because by then the user may have scrolled, or the card may be gone and
                // the QPointer null.
                QMetaObject::invokeMethod(this, [this] {
                    if (revealing_) scrollIntoView(revealing_);
                }, Qt::QueuedConnection);
            });
            row->addWidget(label);
            row->addWidget(text);
            row->addWidget(expand, 0, Qt::AlignTrailing);
            reviewColumn->addWidget(card);
        };
        addRow(titleLabel_, title_, expandTitle_, QStringLiteral("reviewTitle"));
        addRow(messageLabel_, message_, expandMessage_, QStringLiteral("reviewMessage"));
        uploadedLabel_ = new KitText(QString(), TextRole::titleSmall, body);
        reviewColumn->addWidget(uploadedLabel_);
        uploaded_ = new QVBoxLayout;
        uploaded_->setSpacing(8);
        reviewColumn->addLayout(uploaded_);
        auto* cards = new QWidget;
        auto* cardColumn = new QVBoxLayout(cards);
        cardColumn->setContentsMargins(0, 0, 0, 0);
        // Two grey boxes 56 high hold the place of the file tiles until renderUploaded() finds a
        // loaded state and hides them.
        for (int i = 0; i < 2; ++i) cardColumn->addWidget(new SkeletonBox(SkeletonBox::Shape::rectangle, 10, std::nullopt, 56.0, {}, cards));
        auto* placeholder = new SkeletonWrap(cards, QString(), body);
        placeholder->setObjectName(QStringLiteral("uploadedPlaceholder"));
        placeholder->setLook({[](const QWidget* w) { return withAlpha(ctx::colorScheme(w).primary, 0.06); },
                              [](const QWidget* w) { return withAlpha(ctx::colorScheme(w).primary, 0.10); },
                              std::chrono::seconds(10)});
        placeholder_ = placeholder;
        reviewColumn->addWidget(placeholder_);
        reviewColumn->addStretch(1);
    }
    // The start event goes out first, then this notification's own size limit. A review picks no
    // files and sends no limit.
    if (deps_.upload) {
        deps_.upload->add(UploadHandlerStarted{});
        if (!review_) deps_.upload->add(UploadSetFileUploadMax{notification_->uploadDetails.maxFileSize});
    }
    if (review_ && deps_.operations) deps_.operations->add(NotificationGetUploadedFiles{notification_->notificationId});
    if (deps_.operations) {
        // Both signals lead to render(), which reads the bloc's present state and not the signal's
        // content, so repeated or combined signals do no harm.
        connect(deps_.operations.get(), &BlocBase::stateChanged, this, [this] { render(); });
        connect(deps_.operations.get(), &NotificationOperationsBloc::answeringChanged, this, [this] { render(); });
    }
    ThemeFollower::install(this, [this] { retranslate(); });
}

void UploadFileNotificationPageContent::scrollIntoView(QWidget* card) {
    if (!reviewScroll_) return;
    // A card taller than the view shows from its top; a shorter one is moved in whole.
    if (card->height() > reviewScroll_->viewport()->height()) {
        // Measured inside the scrolled widget and not the viewport, which makes it a bar position:
        // a card 150 below the content's top gives 150, wherever the bar stands now.
        const int top = card->mapTo(reviewScroll_->widget(), QPoint(0, 0)).y();
        reviewScroll_->verticalScrollBar()->setValue(top);
    } else {
        reviewScroll_->ensureWidgetVisible(card, 0, 0);
    }
}

// Sets what depends on theme and language, then ends in render() for what depends on the bloc. It
// also runs after a card is opened or closed.
void UploadFileNotificationPageContent::retranslate() {
    const ColorScheme& s = ctx::colorScheme(this);
    const QString lang = ctx::locale(this);
    if (send_) {
        send_->setFont(ctx::font(this, TextRole::titleSmall, 600));
        send_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 10px; padding: 8px 16px; }"
                                            "QPushButton:disabled { background: %3; }")
                                 .arg(s.primary.name(), s.onPrimary.name(), s.outline.name()));
    }
    if (review_) {
        titleLabel_->setText(ctx::tr2(this, QStringLiteral(" Title"), QStringLiteral(" العنوان")));
        messageLabel_->setText(ctx::tr2(this, QStringLiteral("Message"), QStringLiteral("الرسالة")));
        title_->setText(notification_->title.of(lang));
        message_->setText(notification_->message.of(lang));
        for (auto [text, button] : {std::pair{title_, expandTitle_}, std::pair{message_, expandMessage_}}) {
            const bool expanded = button->property("expanded").toBool();
            // The button appears by length and not by measured lines: a text of 100 UTF-16 units
            // hides it, one of 101 shows it.
            button->setVisible(text->text().size() > 100);
            button->setIcon(QIcon(KitIcons::pixmap(this, expanded ? QStringLiteral("chevron-up") : QStringLiteral("chevron-down"), 18,
                                                   s.outline, devicePixelRatioF())));
            button->setToolTip(expanded ? ctx::tr2(this, QStringLiteral("Collapse"), QStringLiteral("طي"))
                                        : ctx::tr2(this, QStringLiteral("Expand"), QStringLiteral("توسيع")));
        }
        uploadedLabel_->setText(ctx::tr2(this, QStringLiteral("Uploaded Files:"), QStringLiteral("الملفات المرفقة")));
        renderUploaded();
    }
    render();
}

// Derives the Send button from the operations bloc in a fixed order: idle look, busy, failure,
// success. In review mode the uploaded files are redrawn instead, and send_, which is null there,
// is not touched.
void UploadFileNotificationPageContent::render() {
    if (!deps_.operations) return;
    const NotificationFeatureState& state = deps_.operations->state();
    if (review_) {
        renderUploaded();
        return;
    }
    const bool busy = deps_.operations->isAnswering(notification_->notificationId);
    // Back to the idle look first, so that the icon or text of an earlier state does not linger.
    send_->setIcon(QIcon());
    send_->setText(ctx::tr2(this, QStringLiteral("Send"), QStringLiteral("إرسال")));
    // An answer that was accepted keeps the button off, so the same notification is not sent twice
    // from here.
    send_->setEnabled(!busy && !deps_.operations->wasAccepted(notification_->notificationId));
    if (busy) {
        send_->setText(ctx::tr2(this, QStringLiteral("Sending…"), QStringLiteral("جارٍ الإرسال…")));
        return;
    }
    // A send of this page that failed: the reason beside the holder's toast, and Send again.
    if (const auto* error = std::get_if<NotificationOperationsError>(&state.historyState); error && sent_) {
        // Cleared before the message is shown: the error stays in the bloc's state, and the next
        // render() would otherwise report it again.
        sent_ = false;
        ctx::showSnackBarMessage(this, error->icon.isEmpty() ? QStringLiteral("alert-circle") : error->icon,
                                 error->failure.message(ctx::isAr(this)), true);
    }
    const auto* loaded = std::get_if<NotificationOperationsLoaded>(&state.historyState);
    // A success counts only with a response, outside a file download, and for the very object
    // submitFiles() sent, as shared pointers compare by address. closing_ keeps a further state
    // change from popping a second time while the sheet is still alive.
    if (loaded && loaded->resp && !state.isDownloadFile && loaded->notification == notification_ && !closing_) {
        closing_ = true;
        send_->setText(QString());
        send_->setIcon(QIcon(KitIcons::pixmap(this, QStringLiteral("circle-check"), 20, ctx::colorScheme(this).onPrimary, devicePixelRatioF())));
        ctx::safePop(this);
    }
}

// Redraws the review's file list from uploadFileState, which is kept apart from the historyState
// that render() uses for sending. In answer mode uploaded_ is null and nothing happens.
void UploadFileNotificationPageContent::renderUploaded() {
    if (!deps_.operations || !uploaded_) return;
    clearLayout(uploaded_);
    const auto* loaded = std::get_if<NotificationOperationsLoaded>(&deps_.operations->state().uploadFileState);
    placeholder_->setVisible(!loaded);
    // A loaded state may still carry no list; the placeholder is then already hidden and the list
    // stays empty.
    if (!loaded || !loaded->userUploadedFiles || !loaded->userUploadedFiles->userUploadedFiles) return;
    const QList<notifications::FileModel>& files = *loaded->userUploadedFiles->userUploadedFiles;
    for (int i = 0; i < files.size(); ++i) {
        const QString ext = FileListTile::extractMime(files[i].fileName);
        FileListTile::Options o;
        o.path = files[i].url;
        // The tile shows a numbered name and not the stored one: the first file with ext pdf is
        // uploaded_file_1.pdf in English. Numbers start at 1.
        o.name = ctx::tr2(this, QStringLiteral("uploaded_file"), QStringLiteral("ملف_مرفق")) + QStringLiteral("_%1.").arg(i + 1) + ext;
        o.isRemote = true;
        o.mimeType = ext;
        const QUrl url(files[i].url);
        // The handler runs later, when the bloc's state that files refers to may have been
        // replaced, so it holds copies of the address, the extension and the deps.
        const NotificationScreenDeps deps = deps_;
        QPointer<UploadFileNotificationPageContent> self(this);
        o.onOpen = [self, url, ext, deps] {
            if (!self) return;
            // A PDF goes to the external opener, and only for http or https; under another scheme
            // the tap does nothing. Files with other extensions open in the review dialog.
            const bool web = url.scheme() == u"http" || url.scheme() == u"https";
            if (ext == u"pdf") {
                if (web && deps.openExternal) deps.openExternal(url);
                return;
            }
            S3FileReviewWidget::showDialog(self, url, deps);
        };
        uploaded_->addWidget(new FileListTile(std::move(o), this));
    }
}

// Sends the valid files as one answer. It checks from cheap to costly, and each early return
// leaves the button enabled and the picked files in place.
void UploadFileNotificationPageContent::submitFiles() {
    if (!deps_.upload || !deps_.operations) return;
    QList<CheckedFile> chosen;
    for (const FileValueRef& f : deps_.upload->files())
        if (f->isValid) chosen.append(CheckedFile{f->path, f->size});
    // Reached when nothing was picked and also when no picked file is valid.
    if (chosen.isEmpty()) {
        ctx::showSnackBarMessage(this, QStringLiteral("info-circle"),
                                 ctx::tr2(this, QStringLiteral("Browse files"), QStringLiteral("اختر ملفات أو صورًا للتحميل")));
        return;
    }
    // Path and size go along as they were at the check. On failure the result holds the names of
    // the files that changed, and nothing is sent.
    const auto params = notification_->toParams_(chosen);
    if (!params) {
        ctx::showSnackBarMessage(this, QStringLiteral("alert-circle"),
                                 ctx::tr2(this, QStringLiteral("These files changed since they were checked: "),
                                          QStringLiteral("تغيرت هذه الملفات بعد فحصها: ")) +
                                     namesText(params.error()),
                                 true);
        return;
    }
    // Both are set before the event is added, because add() may change the state at once and
    // render() reads sent_. Disabling here also blocks a second click until render() takes over
    // the button.
    send_->setEnabled(false);
    sent_ = true;
    deps_.operations->add(NotificationSendResponse{*params, notification_});
}
