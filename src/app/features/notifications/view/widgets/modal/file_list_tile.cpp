/*
 * Draws one file as a rounded row with an icon and name. A remote file opens on click, while a
 * local one also shows its size, a warning when it is invalid, and buttons to remove or replace
 * it. The constructor builds the fixed parts; retranslate fills in whatever depends on language or
 * theme.
 */
#include "features/notifications/view/widgets/modal/file_list_tile.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_glyph.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

// Steps by 1024 with one decimal from KB upwards: 1023 gives "1023 B", 1536 gives "1.5 KB" and
// 1572864 gives "1.5 MB". Zero and negative sizes both read "0 B".
QString FileListTile::getFileSizeString(qint64 bytes) {
    if (bytes <= 0) return QStringLiteral("0 B");
    if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < 1048576) return QString::number(double(bytes) / 1024, 'f', 1) + QStringLiteral(" KB");
    return QString::number(double(bytes) / 1048576, 'f', 1) + QStringLiteral(" MB");
}

// Takes the text after the last dot, so "a.tar.gz" gives "gz". A name without a dot comes back
// whole, and one ending in a dot gives an empty string.
QString FileListTile::extractMime(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.mid(dot + 1);
}

FileListTile::FileListTile(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
    // Reads options_ because the parameter has already been moved from.
    setObjectName(QStringLiteral("fileTile-") + options_.name);
    if (options_.isRemote) setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(10);
    glyph_ = new KitGlyph(options_.mimeType.contains(QStringLiteral("pdf")) ? QStringLiteral("file-type-pdf") : QStringLiteral("photo"),
                          24, [](const QWidget* w) { return ctx::colorScheme(w).primary; }, this);
    row->addWidget(glyph_);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    name_ = new KitText(options_.name, TextRole::bodyMedium, this);
    name_->setMaxLines(0);
    texts->addWidget(name_);
    if (!options_.isRemote) {
        auto* sizeRow = new QHBoxLayout;
        // Isolated so that the number and unit keep their order inside right-to-left text.
        size_ = new KitText(bidi::isolated(getFileSizeString(options_.size)), TextRole::bodySmall, this);
        size_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
        sizeRow->addWidget(size_);
        // Created without text; retranslate supplies it in the current language.
        tooLarge_ = new KitText(QString(), TextRole::bodySmall, this);
        tooLarge_->setObjectName(QStringLiteral("fileTooLarge"));
        tooLarge_->setColor([](const QWidget* w) { return ctx::colorScheme(w).error; });
        tooLarge_->setVisible(!options_.isValid);
        sizeRow->addWidget(tooLarge_, 3);
        sizeRow->addStretch(1);
        texts->addLayout(sizeRow);
    }
    row->addLayout(texts, 1);
    if (!options_.isRemote) {
        delete_ = new QToolButton(this);
        delete_->setObjectName(QStringLiteral("deleteFile"));
        replace_ = new QToolButton(this);
        replace_->setObjectName(QStringLiteral("replaceFile"));
        for (QToolButton* b : {delete_, replace_}) {
            b->setAutoRaise(true);
            b->setFixedSize(40, 40);
            b->setIconSize(QSize(22, 22));
            b->setCursor(Qt::PointingHandCursor);
            row->addWidget(b);
        }
        connect(delete_, &QToolButton::clicked, this, [this] {
            // The callbacks are optional, and calling an empty std::function would throw.
            if (options_.onDelete) options_.onDelete();
        });
        connect(replace_, &QToolButton::clicked, this, [this] {
            if (options_.onReplace) options_.onReplace();
        });
    }
    ThemeFollower::install(this, [this] { retranslate(); });
}

// The icons are pixmaps painted in a theme colour, so a theme change has to make them anew, not
// just repaint the tile.
void FileListTile::retranslate() {
    const ColorScheme& s = ctx::colorScheme(this);
    if (tooLarge_) tooLarge_->setText(ctx::tr2(this, QStringLiteral("File Too Large"), QStringLiteral("حجم الملف يتعدى الحد الأقصى")));
    // Both buttons are created together, so testing one covers the other; a remote tile has
    // neither.
    if (delete_) {
        delete_->setIcon(QIcon(KitIcons::pixmap(this, QStringLiteral("trash"), 22, s.error, devicePixelRatioF())));
        delete_->setToolTip(ctx::tr2(this, QStringLiteral("Remove"), QStringLiteral("إزالة")));
        replace_->setIcon(QIcon(KitIcons::pixmap(this, QStringLiteral("arrows-exchange"), 22, s.secondary, devicePixelRatioF())));
        replace_->setToolTip(ctx::tr2(this, QStringLiteral("Replace"), QStringLiteral("استبدال")));
    }
    // paintEvent reads its colours at paint time, so a repaint is enough for the background and
    // border.
    update();
}

void FileListTile::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // A release outside the tile does not open the file, so a press can be cancelled by dragging
    // away.
    if (options_.isRemote && options_.onOpen && rect().contains(event->position().toPoint())) options_.onOpen();
}

void FileListTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    QColor fill = s.primary;
    fill.setAlphaF(0.07);
    p.setPen(QPen(s.outlineVariant, 1));
    p.setBrush(fill);
    // The one-pixel pen is centred on the outline; the half-pixel inset keeps its full width
    // inside the widget instead of clipping the outer half.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}
