/*
 * Shows message bars in turn inside a host widget. The queue has no list of its own: bars are
 * direct children of the host, found by object name, and a bar that is not closed is either shown
 * or waiting. show() presents a bar at once when no other is live. When the presented bar closes,
 * by its timer or by a caller, close() presents a waiting one. A closed bar deletes itself through
 * the event loop.
 */
#include "ui_kit/widgets/feedback/snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "core/helpers/clock.h"
#include "ui_kit/layout/app_spacing.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {
constexpr char kSnackBarName[] = "snackBar";

// The icon in the bar's content colour, centred in its part of the row.
class SnackIcon : public QWidget {
public:
    // The bar becomes this widget's parent, so the raw pointer lasts as long as the icon needs it.
    SnackIcon(QString name, const SnackBar* bar) : name_(std::move(name)), bar_(bar) { setMinimumSize(24, 24); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double side = std::min({24.0, double(width()), double(height())});
        KitIcons::paint(p, QRectF((width() - side) / 2, (height() - side) / 2, side, side), name_, bar_->contentColor());
    }

private:
    QString name_;
    const SnackBar* bar_;
};
}  // namespace

SnackBar::SnackBar(QWidget* host, const QString& iconName, const QString& message, bool isError,
                   std::chrono::milliseconds displayTime)
    : QWidget(host), isError_(isError), displayTime_(displayTime) {
    setObjectName(QLatin1String(kSnackBarName));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(AppSpacing::symmetric(16, 14).toMargins());
    row->setSpacing(0);
    // The stretches 1 and 9 share the inner width: 600 pixels split into 60 for the icon and 540
    // for the message.
    if (!iconName.isEmpty()) row->addWidget(new SnackIcon(iconName, this), 1);
    message_ = new KitText(message, TextRole::titleSmall);
    message_->setObjectName(QStringLiteral("snackBarMessage"));
    message_->setMaxLines(0);
    message_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // The colour is passed as a function, so the text asks the bar for it and follows its error
    // state and theme.
    message_->setColor([this](const QWidget*) { return contentColor(); });
    row->addWidget(message_, 9);
    host->installEventFilter(this);
    // An explicit hide keeps a waiting bar unseen even when the host itself is shown later;
    // present() ends it.
    hide();
}

SnackBar* SnackBar::show(QWidget* host, const QString& iconName, const QString& message, bool isError,
                         std::chrono::milliseconds displayTime) {
    if (!host) return nullptr;
    // Must be read before the bar is created: the constructor makes it a named child of the host,
    // so it would count itself and wait for ever.
    const bool waits = !shownIn(host).empty();
    auto* bar = new SnackBar(host, iconName, message, isError, displayTime);
    if (!waits) bar->present();
    return bar;
}

void SnackBar::present() {
    presented_ = true;
    place();
    // The class name is needed, since the static show() of this class hides the one it inherits.
    QWidget::show();
    raise();
    // The timer starts here and not in the constructor, so time spent waiting does not shorten the
    // display time.
    timer_ = AppFlash::clock(this).singleShot(displayTime_, [this] { close(); });
}

SnackBar::~SnackBar() {
    // The timer's callback holds a plain pointer to this bar, so it must not fire after the bar is
    // gone, for instance when the host is deleted first.
    if (timer_) timer_->stop();
}

QColor SnackBar::background() const {
    const ColorScheme& s = ctx::colorScheme(this);
    if (isError_) return withAlpha(s.error, 0.8);
    // The inverse surface is light in the dark theme: there the bar takes the highest container,
    // dark like the light theme's inverse surface.
    if (ctx::isDark(this)) return s.surfaceContainerHighest.isValid() ? s.surfaceContainerHighest : s.surface;
    return s.inverseSurface.isValid() ? s.inverseSurface : s.onSurface;
}

// Branches on the error state and then the theme, as background() does, so that content and fill
// come from the same case.
QColor SnackBar::contentColor() const {
    const ColorScheme& s = ctx::colorScheme(this);
    if (isError_) return s.onError;
    return ctx::isDark(this) ? s.onSurface : s.onPrimary;
}

std::vector<SnackBar*> SnackBar::shownIn(const QWidget* host) {
    std::vector<SnackBar*> bars;
    if (!host) return bars;
    // A closed bar stays a child of the host until the event loop deletes it, so closed_ has to be
    // checked too.
    for (QWidget* child : host->findChildren<QWidget*>(QLatin1String(kSnackBarName), Qt::FindDirectChildrenOnly))
        if (auto* bar = dynamic_cast<SnackBar*>(child); bar && !bar->closed_) bars.push_back(bar);
    return bars;
}

void SnackBar::close() {
    if (closed_) return;
    // Set before the handover below, or shownIn() would still return this bar and present it
    // again.
    closed_ = true;
    if (timer_) timer_->stop();
    timer_.reset();
    hide();
    deleteLater();
    // A bar closed while waiting leaves the shown one alone; only a presented bar passes its turn
    // on.
    if (!presented_) return;
    for (SnackBar* next : shownIn(parentWidget())) {
        next->present();
        break;
    }
}

void SnackBar::clear(const QWidget* host) {
    std::vector<SnackBar*> bars = shownIn(host);
    // The waiting ones go first, so closing the shown one presents nothing.
    for (auto it = bars.rbegin(); it != bars.rend(); ++it) (*it)->close();
}

void SnackBar::place() {
    QWidget* host = parentWidget();
    if (!host) return;
    const int width = std::min(host->width(), 640);
    const int height = layout()->totalHeightForWidth(width);
    // For a host of 1000 by 700 and a bar 48 high, x = (1000 - 640) / 2 = 180 and y = 700 - 48 - 8
    // = 644. A host narrower than 640 is filled from edge to edge.
    setGeometry((host->width() - width) / 2, host->height() - height - 8, width, height);
}

void SnackBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 4, 4);
    p.fillPath(shape, background());
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}
