/*
 * Puts a text and a small copy button in one row. A click runs copy(), which other code may also
 * call directly; it takes the stored value, not the label, and confirms through a snack bar.
 */
#include "ui_kit/widgets/buttons/app_copyable_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/overlay_host.h"
#include "ui_kit/widgets/feedback/snack_bar.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"

AppCopyableText::AppCopyableText(const QString& value, const QString& displayText, bool wrap, QWidget* parent)
    : QWidget(parent), value_(value) {
    setObjectName(QStringLiteral("appCopyableText"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // An empty displayText means the value itself is shown.
    text_ = new KitText(displayText.isEmpty() ? value : displayText, TextRole::bodySmall);
    text_->setMaxLines(wrap ? 0 : 1);
    text_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurface; });
    // Stretch 1 gives the text the spare width, while the button with stretch 0 keeps to its own.
    row->addWidget(text_, 1);
    copy_ = new KitIconButton(QStringLiteral("copy"), 13, 20, [](const QWidget* w) { return ctx::colorScheme(w).outline; });
    copy_->setObjectName(QStringLiteral("copyButton"));
    connect(copy_, &QAbstractButton::clicked, this, [this] { copy(); });
    row->addWidget(copy_, 0, Qt::AlignVCenter);
}

void AppCopyableText::copy() {
    QGuiApplication::clipboard()->setText(value_);
    // The host and the language are looked up at the moment of copying, so they fit wherever the
    // widget stands by then.
    SnackBar::show(overlayHostOf(this), {}, ctx::tr2(this, QStringLiteral("Copied"), QStringLiteral("تم النسخ")), false,
                   std::chrono::milliseconds(1000));
}
