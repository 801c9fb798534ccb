/*
 * Builds the content of a flash card and paints its tinted, rounded background with the accent
 * bar. The constructor creates the heading, the optional body and the close button, then arranges
 * them beside or below the icon. Accent, icon name and background are worked out from the stored
 * status, and the colours are looked up in the theme at paint time. Closing is left to the
 * callback given by the caller: the widget neither hides nor deletes itself.
 */
#include "ui_kit/widgets/feedback/app_flash_message.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {
// A small status glyph in the accent colour.
class FlashIcon : public QWidget {
public:
    FlashIcon(QString name, std::function<QColor()> color) : name_(std::move(name)), color_(std::move(color)) {
        setFixedSize(22, 22);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KitIcons::paint(p, QRectF(rect()), name_, color_());
    }

private:
    QString name_;
    // Asked again at each paint, so a changed theme shows on the next repaint without rebuilding
    // the icon.
    std::function<QColor()> color_;
};

// Falls back to onSurface when the scheme leaves onSurfaceVariant unset, so the text and close
// icon get a usable colour.
QColor onSurfaceVariantOf(const QWidget* w) {
    const ColorScheme& s = ctx::colorScheme(w);
    return s.onSurfaceVariant.isValid() ? s.onSurfaceVariant : s.onSurface;
}
}  // namespace

AppFlashMessage::AppFlashMessage(AppFlashStatus status, const QString& title, const QString& message,
                                 std::function<void()> onClose, AppFlashLayout layout, QWidget* parent)
    : QWidget(parent), status_(status) {
    setObjectName(QStringLiteral("appFlashMessage"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* icon = new FlashIcon(iconName(), [this] { return accent(); });
    title_ = new KitText(title, TextRole::titleSmall);
    title_->setObjectName(QStringLiteral("appFlashTitle"));
    title_->setWeight(700);
    title_->setMaxLines(0);
    title_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurface; });
    auto* text = new QWidget;
    auto* textColumn = new QVBoxLayout(text);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(0);
    textColumn->addWidget(title_);
    // An empty message adds neither the label nor its 4 pixel gap, and message_ stays null.
    if (!message.isEmpty()) {
        message_ = new KitText(message, TextRole::bodySmall);
        message_->setObjectName(QStringLiteral("appFlashBody"));
        message_->setMaxLines(0);
        message_->setLineHeight(1.4);
        message_->setColor(onSurfaceVariantOf);
        textColumn->addSpacing(4);
        textColumn->addWidget(message_);
    }
    auto* close = new KitIconButton(QStringLiteral("x"), 18, 36, onSurfaceVariantOf);
    close->setObjectName(QStringLiteral("appFlashClose"));
    // An empty callback is allowed; a click then does nothing.
    connect(close, &QAbstractButton::clicked, this, [onClose] {
        if (onClose) onClose();
    });
    if (layout == AppFlashLayout::inlined) {
        auto* row = new QHBoxLayout(this);
        // Left to right, 4 pixels are taken by the painted accent bar and 16 are free space, so
        // the icon starts at x = 20. The bar's width in paintEvent has to change together with
        // this margin.
        row->setContentsMargins(4 + 16, 16, 16, 16);
        row->setSpacing(0);
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addSpacing(12);
        row->addWidget(text, 1, Qt::AlignTop);
        row->addSpacing(8);
        row->addWidget(close, 0, Qt::AlignTop);
        close->setContentsMargins(0, 0, 0, 0);
    } else {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(4 + 16, 16, 16, 16);
        column->setSpacing(0);
        auto* top = new QHBoxLayout;
        top->addWidget(icon);
        top->addStretch();
        top->addWidget(close);
        column->addLayout(top);
        column->addSpacing(8);
        column->addWidget(text);
    }
}

// Error and neutral take their colour from the colour scheme, the other three from the app's own
// colours. The final return covers a value outside the enum.
QColor AppFlashMessage::accent() const {
    const ColorScheme& s = ctx::colorScheme(this);
    const AppColors& c = ctx::colors(this);
    switch (status_) {
    case AppFlashStatus::error: return s.error;
    case AppFlashStatus::warning: return c.warning;
    case AppFlashStatus::success: return c.success;
    case AppFlashStatus::info: return c.info;
    case AppFlashStatus::neutral: return s.primary;
    }
    return s.primary;
}

QString AppFlashMessage::iconName() const {
    switch (status_) {
    case AppFlashStatus::error: return QStringLiteral("circle-x");
    case AppFlashStatus::warning: return QStringLiteral("alert-triangle");
    case AppFlashStatus::success: return QStringLiteral("circle-check");
    case AppFlashStatus::info:
    case AppFlashStatus::neutral: return QStringLiteral("info-circle");
    }
    return QStringLiteral("info-circle");
}

// Mixes the accent over the surface colour, at 22 % in a dark theme and 10 % otherwise.
QColor AppFlashMessage::background() const {
    return blendOver(withAlpha(accent(), ctx::isDark(this) ? 0.22 : 0.1), ctx::colorScheme(this).surface);
}

void AppFlashMessage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    // The clip must be set before the fills: it rounds the background's corners and also cuts the
    // square ends of the bar to the same curve.
    p.setClipPath(shape);
    p.fillRect(rect(), background());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The bar stands on the side where reading starts: for a width of 428 it begins at x = 0, or
    // at 424 from right to left.
    p.fillRect(QRectF(rtl ? width() - 4 : 0, 0, 4, height()), accent());
}
