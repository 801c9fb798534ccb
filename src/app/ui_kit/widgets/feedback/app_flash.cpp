#include "ui_kit/widgets/feedback/app_flash.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

#include "core/helpers/clock.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/feedback/overlay_host.h"

namespace {
struct FlashState {
    std::vector<AppFlashItem> items;
    int nextId = 0;
    QPointer<FlashStack> overlay;
    Clock* clock = nullptr;
};

FlashState& state() {
    static FlashState s;
    return s;
}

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
    std::function<QColor()> color_;
};

QColor onSurfaceVariantOf(const QWidget* w) {
    const ColorScheme& s = ctx::colorScheme(w);
    return s.onSurfaceVariant.isValid() ? s.onSurfaceVariant : s.onSurface;
}
}  // namespace

// --- AppFlashMessage --------------------------------------------------------------------------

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
    connect(close, &QAbstractButton::clicked, this, [onClose] {
        if (onClose) onClose();
    });
    if (layout == AppFlashLayout::inlined) {
        auto* row = new QHBoxLayout(this);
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

QColor AppFlashMessage::background() const {
    return blendOver(withAlpha(accent(), ctx::isDark(this) ? 0.22 : 0.1), ctx::colorScheme(this).surface);
}

void AppFlashMessage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    p.setClipPath(shape);
    p.fillRect(rect(), background());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    p.fillRect(QRectF(rtl ? width() - 4 : 0, 0, 4, height()), accent());
}

// --- FlashCard --------------------------------------------------------------------------------

FlashCard::FlashCard(AppFlashItem item, std::function<void(int)> onDismissed, QWidget* parent)
    : QWidget(parent), item_(std::move(item)), onDismissed_(std::move(onDismissed)),
      message_(new AppFlashMessage(item_.status, item_.title, item_.message, [this] { dismiss(); }, item_.layout, this)),
      opacity_(new QGraphicsOpacityEffect(this)), animation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("flashCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    message_->setGraphicsEffect(opacity_);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setProgress(v.toDouble()); });
    const auto duration = AppMotion::fromContext(this, AppFlash::kAnimation);
    animation_->setDuration(int(duration.count()));
    if (duration.count() > 0) {
        setProgress(0);
        animation_->start();
    } else {
        setProgress(1);
    }
    timer_ = AppFlash::clock().singleShot(item_.duration, [this] { dismiss(); });
}

FlashCard::~FlashCard() {
    if (timer_) timer_->stop();
}

int FlashCard::heightForWidth(int width) const {
    return int(message_->layout()->totalHeightForWidth(width) * progress_) + 8;
}

QSize FlashCard::sizeHint() const {
    return QSize(message_->sizeHint().width(), heightForWidth(width() > 0 ? width() : 428));
}

void FlashCard::setProgress(double t) {
    progress_ = t;
    opacity_->setOpacity(t);
    updateGeometry();
    place();
    if (parentWidget()) {
        if (auto* stack = dynamic_cast<FlashStack*>(parentWidget())) stack->place();
    }
}

void FlashCard::place() {
    const int natural = message_->layout()->totalHeightForWidth(width());
    const int slide = int(-(1 - progress_) * natural / 4);
    message_->setGeometry(0, slide, width(), natural);
}

void FlashCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void FlashCard::paintEvent(QPaintEvent*) {
    // The soft shadow under the card: black at 0.12, 4 down, about 16 blur.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(progress_);
    const QRectF card = QRectF(message_->geometry()).intersected(QRectF(rect()).adjusted(0, 0, 0, -8));
    p.setPen(Qt::NoPen);
    for (int i = 4; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, int(255 * 0.12 / 4)));
        const double grow = i * 2.0;
        p.drawRoundedRect(card.translated(0, 4).adjusted(-grow / 2, -grow / 4, grow / 2, grow / 2), 12 + grow / 2,
                          12 + grow / 2);
    }
}

void FlashCard::discard() {
    dismissing_ = true;
    if (timer_) timer_->stop();
    timer_.reset();
    animation_->stop();
    onDismissed_ = nullptr;
    hide();
    setParent(nullptr);
    deleteLater();
}

void FlashCard::dismiss() {
    if (dismissing_) return;
    dismissing_ = true;
    if (timer_) timer_->stop();
    timer_.reset();
    const int id = item_.id;
    auto done = onDismissed_;
    const auto duration = AppMotion::fromContext(this, AppFlash::kAnimation);
    if (duration.count() <= 0 || !isVisible()) {
        if (done) done(id);
        return;
    }
    animation_->stop();
    animation_->setDirection(QAbstractAnimation::Backward);
    animation_->setCurrentTime(int(progress_ * animation_->duration()));
    connect(animation_, &QVariantAnimation::finished, this, [done, id] {
        if (done) done(id);
    });
    animation_->start();
}

// --- FlashStack -------------------------------------------------------------------------------

FlashStack::FlashStack(QWidget* host) : QWidget(host) {
    setObjectName(QStringLiteral("flashStack"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetNoConstraint);
    host->installEventFilter(this);
}

std::vector<FlashCard*> FlashStack::cards() const {
    std::vector<FlashCard*> result;
    for (const auto& card : cards_)
        if (card) result.push_back(card);
    return result;
}

void FlashStack::rebuild(const std::vector<AppFlashItem>& items) {
    std::vector<QPointer<FlashCard>> next;
    for (const AppFlashItem& item : items) {
        auto found = std::find_if(cards_.begin(), cards_.end(),
                                  [&](const QPointer<FlashCard>& c) { return c && c->itemId() == item.id; });
        if (found != cards_.end()) {
            next.push_back(*found);
            *found = nullptr;
        } else {
            next.push_back(new FlashCard(item, [](int id) { AppFlash::onDismissed(id); }, this));
        }
    }
    for (auto& card : cards_)
        if (card) card->discard();
    cards_ = std::move(next);
    auto* column = static_cast<QVBoxLayout*>(layout());
    for (const auto& card : cards_) {
        column->removeWidget(card);
        column->addWidget(card);
        card->show();
    }
    place();
    raise();
    show();
}

void FlashStack::place() {
    QWidget* host = parentWidget();
    if (!host) return;
    const int hostWidth = host->width();
    const int w = std::min(460, hostWidth);
    int x = (hostWidth - w) / 2;
    if (ctx::isWide(host)) x = ctx::isAr(host) ? 0 : hostWidth - w;
    int h = layout()->totalHeightForWidth(w);
    setGeometry(x, 0, w, std::max(0, h));
    layout()->activate();
}

bool FlashStack::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
        place();
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded) raise();
    return QWidget::eventFilter(watched, event);
}

// --- AppFlash ---------------------------------------------------------------------------------

void AppFlash::show(QWidget* context, AppFlashStatus status, const QString& title, const QString& message, bool stack) {
    FlashState& s = state();
    QWidget* host = overlayHostOf(context);
    if (!host) return;
    if (!stack) s.items.clear();
    s.items.push_back(AppFlashItem{s.nextId++, status, title, message, AppFlashLayout::inlined, kDisplayTime});
    if (s.overlay && s.overlay->parentWidget() != host) {
        delete s.overlay.data();
        s.overlay = nullptr;
    }
    if (!s.overlay) s.overlay = new FlashStack(host);
    s.overlay->rebuild(s.items);
}

void AppFlash::onDismissed(int id) {
    FlashState& s = state();
    std::erase_if(s.items, [id](const AppFlashItem& item) { return item.id == id; });
    if (!s.overlay) return;
    if (s.items.empty()) {
        s.overlay->hide();
        s.overlay->deleteLater();
        s.overlay = nullptr;
    } else {
        s.overlay->rebuild(s.items);
    }
}

const std::vector<AppFlashItem>& AppFlash::items() { return state().items; }

FlashStack* AppFlash::overlay() { return state().overlay; }

void AppFlash::setClock(Clock* clock) { state().clock = clock; }

Clock& AppFlash::clock() { return state().clock ? *state().clock : Clock::system(); }

void AppFlash::clear() {
    FlashState& s = state();
    s.items.clear();
    if (s.overlay) delete s.overlay.data();
    s.overlay = nullptr;
}
