/*
 * Fetches a file through the downloadPreview callable in the deps and shows the result on one of
 * four stacked pages. The constructor builds the pages and starts downloadAndPrepare, which turns
 * the outcome into shown_, messageKey_ and error_. retranslate then reads those three to pick the
 * page and write the message, and it runs again from the ThemeFollower callback. While loading_ is
 * true it returns at once, so the spinner stays in front.
 */
#include "features/notifications/view/widgets/modal/s3_file_review_widget.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/helpers/detached.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/theme_follower.h"

S3FileReviewWidget::S3FileReviewWidget(QUrl url, NotificationScreenDeps deps, QWidget* parent)
    : QWidget(parent), url_(std::move(url)), deps_(std::move(deps)) {
    setObjectName(QStringLiteral("s3FileReview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("closePreview"));
    close->setAutoRaise(true);
    close->setIconSize(QSize(24, 24));
    connect(close, &QToolButton::clicked, this, [this] { ctx::safePop(this); });
    column->addWidget(close, 0, Qt::AlignLeading | Qt::AlignTop);
    stack_ = new QStackedLayout;
    spinner_ = new AppSpinner(28, 3, std::nullopt, this);
    message_ = new KitText(QString(), TextRole::bodyMedium, this);
    message_->setObjectName(QStringLiteral("previewMessage"));
    message_->setMaxLines(0);
    message_->setAlignment(Qt::AlignCenter);
    image_ = new QLabel(this);
    image_->setAlignment(Qt::AlignCenter);
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    // The casts give the braced list a single element type, QWidget*, which the range-for needs to
    // deduce it.
    for (QWidget* w : {spinner_, static_cast<QWidget*>(message_), static_cast<QWidget*>(image_), static_cast<QWidget*>(text_)})
        stack_->addWidget(w);
    column->addLayout(stack_, 1);
    // The callback also calls retranslate, so a message already on screen is rewritten in the
    // current language and colours, not just the close button.
    ThemeFollower::install(this, [this, close] {
        close->setIcon(QIcon(KitIcons::pixmap(this, QStringLiteral("x"), 24, ctx::colorScheme(this).outlineVariant, devicePixelRatioF())));
        close->setToolTip(ctx::tr2(this, QStringLiteral("Close"), QStringLiteral("إغلاق")));
        retranslate();
    });
    // Started last because a QCoro task runs at once up to its first suspension, and
    // downloadAndPrepare already uses stack_ and spinner_.
    detached(downloadAndPrepare());
}

// Empty while loading and while an image or text is shown, even if message_ still holds a string.
QString S3FileReviewWidget::shownMessage() const { return shown_ == Shown::message ? message_->text() : QString(); }

QCoro::Task<> S3FileReviewWidget::downloadAndPrepare() {
    // The widget can be destroyed while the download is pending. The QPointer then reads null, and
    // the coroutine must return before it touches a member.
    QPointer<S3FileReviewWidget> self(this);
    loading_ = true;
    error_.clear();
    stack_->setCurrentWidget(spinner_);
    if (!deps_.downloadPreview) {
        error_ = QStringLiteral("no downloader");
    } else {
        // A copy in the coroutine frame keeps the callable alive across the await, even if the
        // widget and its deps_ are gone by then.
        auto download = deps_.downloadPreview;
        const std::expected<FilePreview, QString> result = co_await download(url_);
        if (!self) co_return;
        if (result) showPreview(*result);
        else error_ = result.error();
    }
    loading_ = false;
    if (!error_.isEmpty()) {
        messageKey_ = QStringLiteral("error");
        shown_ = Shown::message;
    }
    // Has to come after loading_ is cleared, since retranslate does nothing before that and the
    // spinner would stay.
    retranslate();
}

void S3FileReviewWidget::showPreview(const FilePreview& preview) {
    // The message page is the default; only the image and text cases replace it, so the other
    // kinds just choose a key.
    shown_ = Shown::message;
    switch (preview.kind) {
        case FilePreview::Kind::unknown: messageKey_ = QStringLiteral("unknown"); break;
        case FilePreview::Kind::unreadable: messageKey_ = QStringLiteral("unreadable"); break;
        case FilePreview::Kind::unsupported: messageKey_ = QStringLiteral("unsupported"); break;
        case FilePreview::Kind::image:
            // Fits the picture into 640 x 480 with its proportions kept, enlarging small ones too:
            // 1280 x 720 becomes 640 x 360, and 320 x 240 becomes 640 x 480.
            image_->setPixmap(
                QPixmap::fromImage(preview.image).scaled(QSize(640, 480), Qt::KeepAspectRatio, Qt::SmoothTransformation));
            shown_ = Shown::image;
            break;
        case FilePreview::Kind::text:
            text_->setPlainText(preview.text);
            shown_ = Shown::text;
            break;
    }
}

void S3FileReviewWidget::retranslate() {
    if (loading_) return;
    const ColorScheme& s = ctx::colorScheme(this);
    if (shown_ == Shown::image) stack_->setCurrentWidget(image_);
    else if (shown_ == Shown::text) stack_->setCurrentWidget(text_);
    else stack_->setCurrentWidget(message_);
    // The state is kept as a key and not as finished text, so each call can build the wording and
    // colour afresh for the current language and theme.
    message_->setColor(messageKey_ == u"error" ? (ctx::isDark(this) ? s.error : QColor::fromRgba(0xFFF44336)) : s.onSurface);
    if (messageKey_ == u"error")
        message_->setText(ctx::tr2(this, QStringLiteral("Failed to download file: "), QStringLiteral("تعذر تنزيل الملف: ")) + error_);
    else if (messageKey_ == u"unknown") message_->setText(ctx::tr2(this, QStringLiteral("Unknown file type"), QStringLiteral("نوع ملف غير معروف")));
    else if (messageKey_ == u"unreadable") message_->setText(ctx::tr2(this, QStringLiteral("Error reading file"), QStringLiteral("تعذرت قراءة الملف")));
    else if (messageKey_ == u"unsupported")
        message_->setText(ctx::tr2(this, QStringLiteral("Preview not supported for this file type."),
                                   QStringLiteral("لا تتوفر معاينة لهذا النوع من الملفات.")));
    text_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: none; }")
                             .arg(ctx::pageBackground(this).name(), s.onSurface.name()));
}

void S3FileReviewWidget::showDialog(QWidget* context, QUrl url, NotificationScreenDeps deps) {
    if (!context) return;
    auto* preview = new S3FileReviewWidget(std::move(url), std::move(deps));
    const int h = ctx::deviceSizeHeight(context);
    // Both sides derive from the height: 1000 gives a box of 600 x 530.
    preview->setFixedSize(int(h * 0.6), int(h * 0.53));
    // The pointers are passed as parameters because a coroutine copies its parameters into its
    // frame. Captures would live in the temporary lambda, which is gone once this statement ends.
    detached([](QWidget* opener, QWidget* content) -> QCoro::Task<> {
        co_await AppModal::dialog(opener, content, true);
    }(context, preview));
}
