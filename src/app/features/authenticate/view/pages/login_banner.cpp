/*
 * Paints the brand panel of the sign-in page and runs its looping preview cards. One animated
 * value from 0 to 1 drives the cards: frameAt() turns it into opacity, scale and drop, cardRect()
 * into widget pixels, and paintEvent() draws bitmaps that renderPictures() made beforehand. The
 * table in cards() supplies the canvas positions and entry times. LoginBanner stacks the gradient,
 * the orbit lines, the watermark and a transparent scroll area with the cards and texts, and
 * places these layers by hand on resize.
 */
#include "features/authenticate/view/pages/login_banner.h"

#include <QEasingCurve>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "ui_kit/layout/app_motion.h"
#include "ui_kit/layout/brand_gradients.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/painters/decorative_backgrounds.h"

namespace {

constexpr double kCardRadius = 14;
// Width over height for a card without a picture: 409 wide becomes 409 / 1.6 = 255.6 high.
constexpr double kPlaceholderAspect = 1.6;
const QString kWhiteIcon = QStringLiteral(":/widgets/images/vanto_icon_white.svg");
const QString kLogo = QStringLiteral(":/widgets/images/vanto_logo.svg");

// Eased progress through the span from begin to end, held at 0 before it and at 1 after it. In the
// span 0 to 0.18 a value of 0.09 is halfway, and OutCubic turns 0.5 into 1 - 0.5^3 = 0.875.
double interval(double value, double begin, double end, QEasingCurve::Type curve) {
    if (value <= begin) return 0;
    if (value >= end) return 1;
    return QEasingCurve(curve).valueForProgress((value - begin) / (end - begin));
}

// An SVG resource at its own size; a null image when it is missing.
QImage loadPicture(const QString& resource) {
    if (!QFile::exists(resource)) return {};
    QSvgRenderer renderer(resource);
    if (!renderer.isValid()) return {};
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared before the SVG is drawn over it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    renderer.render(&p);
    return image;
}

// A picture of a fixed size at an opacity; a missing picture leaves the box empty.
class PictureBox : public QWidget {
public:
    PictureBox(QString resource, QSize size, double opacity, QWidget* parent)
        : QWidget(parent), resource_(std::move(resource)), opacity_(opacity) {
        setFixedSize(size);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!QFile::exists(resource_)) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(opacity_);
        KitIcons::paintPicture(p, rect(), resource_);
    }

private:
    QString resource_;
    double opacity_;
};

// The small white tile with the product logo at 25 x 25.
class LogoTile : public QWidget {
public:
    explicit LogoTile(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("bannerLogoTile"));
        setFixedSize(41, 41);
        auto* logo = new PictureBox(kLogo, QSize(25, 25), 1.0, this);
        // 8 px on each side centres the logo: 8 + 25 + 8 = 41.
        logo->move(8, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

QColor whiteAt(double alpha) {
    QColor c(Qt::white);
    c.setAlphaF(alpha);
    return c;
}

}  // namespace

const std::array<DashboardCards::Card, 3>& DashboardCards::cards() {
    // Left, top and width are in canvas units; the last two numbers are the entry span as parts of
    // the cycle. An entry lasts 0.18 (1170 ms) and the next begins 0.13 (845 ms) after it started,
    // so neighbours overlap. The last ends at 0.44; an entry running past kExitBegin would have
    // its card leave while still arriving.
    static const std::array<Card, 3> table{{
        {QStringLiteral(":/widgets/images/dashboard_orders_chart.svg"), 223, 30, 409, 0.00, 0.18},
        {QStringLiteral(":/widgets/images/dashboard_kpi_cards.svg"), 472, 250, 409, 0.13, 0.31},
        {QStringLiteral(":/widgets/images/dashboard_status_donut.svg"), 158, 380, 400, 0.26, 0.44},
    }};
    return table;
}

// An index above 2 makes at() throw std::out_of_range. For card 0 at 0.09 the entry is 0.875,
// which gives opacity 0.875, scale 0.94 + 0.0525 = 0.9925 and dy 0.125 * 28 = 3.5.
DashboardCards::Frame DashboardCards::frameAt(std::size_t card, double value) {
    const Card& c = cards().at(card);
    const double exit = interval(value, kExitBegin, kExitEnd, QEasingCurve::InCubic);
    const double entry = interval(value, c.entryBegin, c.entryEnd, QEasingCurve::OutCubic);
    // The product hides a card both before its entry and after the exit. From 0.96 on the exit is
    // 1, and at 0 the entry is 0, so the jump from the end of the loop to its start is not seen.
    return Frame{std::clamp((1.0 - exit) * entry, 0.0, 1.0), 0.94 + 0.06 * entry, (1.0 - entry) * 28.0};
}

DashboardCards::DashboardCards(QWidget* parent) : QWidget(parent), controller_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("DashboardCards"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // These images serve for the aspect ratio and for hasImage(); the bitmaps that get drawn are
    // rendered separately in renderPictures().
    for (std::size_t i = 0; i < sources_.size(); ++i) sources_[i] = loadPicture(cards()[i].asset);
    controller_->setStartValue(0.0);
    controller_->setEndValue(1.0);
    controller_->setDuration(kCycleMs);
    controller_->setLoopCount(-1);
    connect(controller_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // Drawing reads value_ and not the controller, which lets setValue() place the cards while
        // the animation is stopped.
        value_ = v.toDouble();
        update();
    });
}

bool DashboardCards::isRunning() const { return controller_->state() == QAbstractAnimation::Running; }

void DashboardCards::setValue(double value) {
    // Stopped first, so that no later tick overwrites the value. A value of 0 looks unset to
    // showEvent(), and the next show starts the loop from it.
    controller_->stop();
    value_ = std::clamp(value, 0.0, 1.0);
    update();
}

void DashboardCards::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Starts repeating when first shown; a value set before (tests) keeps it still. With motion
    // reduced the cards stand in place.
    if (controller_->state() != QAbstractAnimation::Stopped || value_ != 0) return;
    // At 0.5 the last entry (0.44) is over and the exit (0.82) has not begun, so the cards stand
    // at full size and opacity. Being nonzero, the value also makes later shows return early.
    if (AppMotion::fromContext(this, std::chrono::milliseconds(kCycleMs)).count() == 0)
        setValue(0.5);
    else
        controller_->start();
}

double DashboardCards::aspectOf(std::size_t card) const {
    const QImage& source = sources_[card];
    // An image with a zero side is null, so the height divided by here is at least 1.
    return source.isNull() ? kPlaceholderAspect : double(source.width()) / source.height();
}

// The smaller ratio keeps the whole canvas inside the widget: 465 x 700 px gives min(0.5, 1) =
// 0.5.
double DashboardCards::canvasScale() const { return std::min(width() / kCanvasWidth, height() / kCanvasHeight); }

QRectF DashboardCards::cardRect(std::size_t card) const {
    const double s = canvasScale();
    // Shares the spare room equally: at 465 x 700 px the canvas takes 465 x 350, and its origin is
    // (0, 175).
    const QPointF origin((width() - kCanvasWidth * s) / 2, (height() - kCanvasHeight * s) / 2);
    const Card& c = cards()[card];
    const Frame f = frameAt(card, value_);
    const QSizeF size(c.width, c.width / aspectOf(card));
    // The centre comes from the unscaled size and the scaled rectangle is laid around it, so a
    // card grows from its middle and not from its top left corner. dy is added before s is applied
    // because it is in canvas units.
    const QPointF centre(c.left + size.width() / 2, c.top + size.height() / 2 + f.dy);
    const QSizeF scaled = size * f.scale;
    const QRectF canvasRect(centre - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
    return QRectF(origin + canvasRect.topLeft() * s, canvasRect.size() * s);
}

void DashboardCards::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    renderPictures();
}

// Rasterises the SVGs at their full-grown size in device pixels, so that an animation frame only
// has to draw bitmaps. A card 409 wide at canvas scale 0.5 and pixel ratio 2 becomes 409 pixels
// wide. A widget without area has scale 0 and leaves the pictures null.
void DashboardCards::renderPictures() {
    const double s = canvasScale() * devicePixelRatioF();
    renderedScale_ = s;
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        pictures_[i] = QImage();
        if (sources_[i].isNull() || s <= 0) continue;
        QSvgRenderer renderer(cards()[i].asset);
        const QSize pixels(qMax(1, qRound(cards()[i].width * s)), qMax(1, qRound(cards()[i].width / aspectOf(i) * s)));
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixels)), kCardRadius * s, kCardRadius * s);
        // Cuts the round corners into the bitmap itself, to match the rounded backing in
        // paintEvent().
        p.setClipPath(clip);
        renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
        pictures_[i] = std::move(image);
    }
}

void DashboardCards::paintEvent(QPaintEvent*) {
    ++paints_;
    // The pixel ratio can change without a resize, as when the window moves to another screen.
    // Both sides come from the same formula, so the exact comparison holds while nothing has
    // changed.
    if (renderedScale_ != canvasScale() * devicePixelRatioF()) renderPictures();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double s = canvasScale();
    // Table order is also stacking order: a later card covers an earlier one where they overlap.
    for (std::size_t i = 0; i < cards().size(); ++i) {
        const Frame f = frameAt(i, value_);
        if (f.opacity <= 0) continue;
        const QRectF r = cardRect(i);
        const double radius = kCardRadius * s * f.scale;
        p.setOpacity(f.opacity);
        p.setPen(Qt::NoPen);
        // The faint white backing shows through transparent parts of a picture and stands alone
        // when there is none.
        p.setBrush(whiteAt(0.33));
        p.drawRoundedRect(r, radius, radius);
        if (!pictures_[i].isNull()) p.drawImage(r, pictures_[i]);
    }
}

LoginBanner::LoginBanner(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LoginBanner"));
    orbit_ = new OrbitPattern(false, this);
    watermark_ = new PictureBox(kWhiteIcon, QSize(102, 102), 0.12, this);
    watermark_->setObjectName(QStringLiteral("bannerWatermark"));

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without transparent backgrounds the scroll area would hide the gradient, the orbit lines and
    // the watermark beneath it.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll_ = scroll;
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("bannerContent"));
    // A panel lower than this scrolls instead of squeezing the column; in a higher one the cards
    // take the spare height through their stretch of 1.
    content_->setMinimumHeight(kMinContentHeight);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(32, 24, 32, 28);
    column->setSpacing(10);
    cards_ = new DashboardCards(content_);
    column->addWidget(cards_, 1);

    auto* logo = new LogoTile(content_);
    column->addWidget(logo, 0, Qt::AlignHCenter);
    // The language is read once, here and in the texts below, so a change of language needs a new
    // banner.
    const bool arabic = ctx::isAr(parent);
    auto* title = new QLabel(content_);
    title->setObjectName(QStringLiteral("bannerTitle"));
    title->setTextFormat(Qt::RichText);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setFont(ctx::font(parent, TextRole::headlineSmall, 700));
    title->setText(QStringLiteral("<span style=\"color:#ffffff\">%1 </span><span style=\"color:#00dac5\">%2</span>")
                       .arg(arabic ? QStringLiteral("كل ما يحتاجه") : QStringLiteral("Everything Your Business"),
                            arabic ? QStringLiteral("عملك") : QStringLiteral("Needs")));
    column->addWidget(title);
    auto* subtitle = new KitText(ctx::tr2(parent,
                                          QStringLiteral("Manage orders, inventory, employees, and daily operations from "
                                                         "one seamless platform"),
                                          QStringLiteral("إدارة الطلبات والمخزون والموظفين والعمليات اليومية من منصة واحدة سلسة")),
                                 TextRole::bodyMedium, content_);
    subtitle->setObjectName(QStringLiteral("bannerSubtitle"));
    subtitle->setColor(whiteAt(0.85));
    subtitle->setMaxLines(0);
    subtitle->setAlignment(Qt::AlignHCenter);
    subtitle->setMaximumWidth(422);
    column->addWidget(subtitle, 0, Qt::AlignHCenter);
    auto* powered = new KitText(ctx::tr2(parent, QStringLiteral("Powered by Halvorn"), QStringLiteral("مشغل بواسطة هالفورن")),
                                TextRole::bodySmall, content_);
    powered->setObjectName(QStringLiteral("bannerPoweredBy"));
    powered->setColor(whiteAt(0.70));
    powered->setAlignment(Qt::AlignHCenter);
    column->addWidget(powered, 0, Qt::AlignHCenter);
    // The scroll area takes ownership of content_, which was created without a parent.
    scroll->setWidget(content_);
}

void LoginBanner::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    orbit_->setGeometry(rect());
    scroll_->setGeometry(rect());
    // 143 px below the top, standing 30 px out past the end edge (clipped by the panel).
    const int x = ctx::isRtl(this) ? -30 : width() - watermark_->width() + 30;
    // Left to right in a 600 px panel, x is 600 - 102 + 30 = 528 and the picture ends at 630.
    watermark_->move(x, 143);
    // The order of the two calls matters: the scroll area must end on top, with the watermark
    // between it and the orbit lines.
    watermark_->raise();
    scroll_->raise();
}

void LoginBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(StaticVantoTheme::vertical(StaticVantoTheme::gredDef(), QRectF(rect())));
    p.drawRoundedRect(QRectF(rect()), 24, 24);
}
