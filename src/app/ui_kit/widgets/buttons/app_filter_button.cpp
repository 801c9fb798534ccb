/*
 * Wraps an action button and lays a count pill over its corner. Count and form are held here: the
 * button's style function reads them when it is called, and the pill is positioned by hand because
 * it is not in the layout. A new count updates the pill's text and visibility, then goes through
 * retranslate, the path a theme or language change also takes, which ends in placeBadge. Resizes
 * of the control and geometry changes of the button lead there as well.
 */
#include "ui_kit/widgets/buttons/app_filter_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_button_styles.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

constexpr int kOverhang = 6;
constexpr int kBadgeMin = 18;
constexpr double kHeight = 43;
constexpr double kIconSide = 36;  // beside toolbar icons and inside a search field

// The count over the button's corner: a primary pill with the number in bold on-primary text.
class FilterCountPill : public QWidget {
public:
    explicit FilterCountPill(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("filterCountBadge"));
        // The pill overlaps the button, so clicks on it must fall through to what lies beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    void setText(const QString& text) {
        text_ = text;
        updateGeometry();
        update();
    }
    QString text() const { return text_; }
    QFont textFont() const { return ctx::font(this, TextRole::labelSmall, 700); }
    QSize sizeHint() const override {
        const QFontMetricsF fm(textFont());
        const int height = std::max(kBadgeMin, int(std::ceil(fm.height())));
        // The width is never less than the height. With a height of 18, a digit 7 wide gives 7 +
        // 10 = 17 and is raised to 18, a full circle; text 21 wide gives 31, a pill.
        return QSize(std::max(height, int(std::ceil(fm.horizontalAdvance(text_))) + 10), height);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& scheme = ctx::colorScheme(this);
        p.setPen(Qt::NoPen);
        p.setBrush(scheme.primary);
        const double r = height() / 2.0;
        p.drawRoundedRect(QRectF(rect()), r, r);
        p.setFont(textFont());
        p.setPen(scheme.onPrimary);
        p.drawText(QRectF(rect()), Qt::AlignCenter, text_);
    }

private:
    QString text_;
};

}  // namespace

AppFilterButton::AppFilterButton(std::function<void()> onPress, Form form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("appFilterButton"));
    auto* box = new QHBoxLayout(this);
    // Room for the pill beyond the button's corner, on either side.
    box->setContentsMargins(kOverhang, kOverhang, kOverhang, kOverhang);
    AppActionButton::Options options;
    options.icon = QStringLiteral("adjustments-horizontal");
    // The function reads count_ and form_ at each call, so a changed count needs no new style
    // object, just a repaint of the button.
    options.style = ButtonStyleFn([this](const QWidget* w) {
        const bool active = count_ > 0;
        ButtonStyle style = AppButtonStyles::secondary(w, std::nullopt,
                                                       active ? std::optional<QColor>(ctx::colorScheme(w).primary) : std::nullopt);
        if (form_ == Form::iconOnly) {
            // The icon-only form is a 36 square without padding, so the glyph has the whole box.
            style.minHeight = style.minWidth = kIconSide;
            style.padding = QMarginsF();
        } else {
            style.minHeight = kHeight;
            style.padding = QMarginsF(14, 0, 14, 0);
        }
        return style;
    });
    button_ = new AppActionButton(QString(), std::move(onPress), options, this);
    button_->setObjectName(QStringLiteral("filterAction"));
    box->addWidget(button_);
    // The button can move or resize while the outer widget keeps its size, so its own geometry
    // events are watched too.
    button_->installEventFilter(this);
    badge_ = new FilterCountPill(this);
    badge_->hide();
    ThemeFollower::install(this, [this] { retranslate(); });
}

QString AppFilterButton::label(const QWidget* context) {
    return ctx::tr2(context, QStringLiteral("Filter"), QStringLiteral("تصفية"));
}

void AppFilterButton::setActiveCount(int count) {
    // Negative counts are treated as 0, and an unchanged count returns early without touching pill
    // or button.
    count = std::max(0, count);
    if (count == count_) return;
    count_ = count;
    // The cast holds because the constructor makes badge_ a FilterCountPill; the header names it a
    // plain QWidget since that type is local to this source. The text must be set before
    // retranslate, which measures the pill.
    static_cast<FilterCountPill*>(badge_)->setText(bidi::ltr(QString::number(count_)));
    badge_->setVisible(count_ > 0);
    button_->update();
    // Needed for the accessible name, which carries the count, and for the pill's place: going
    // from 9 to 10 can widen it, which shifts its left edge in left-to-right layouts.
    retranslate();
}

// isHidden() reports the pill's own flag, so the answer is right even while the window is not on
// screen; isVisible() would be false then.
bool AppFilterButton::badgeShown() const { return !badge_->isHidden(); }

QString AppFilterButton::badgeText() const { return static_cast<FilterCountPill*>(badge_)->text(); }

QRect AppFilterButton::badgeGeometry() const { return badge_->geometry(); }

void AppFilterButton::press() { button_->click(); }

void AppFilterButton::retranslate() {
    const QString text = label(this);
    button_->setLabel(form_ == Form::iconOnly ? QString() : text);
    button_->setToolTip(form_ == Form::iconOnly ? text : QString());
    // Screen readers get the count after the word, such as "Filter 3", and the bare word at zero.
    button_->setAccessibleName(count_ > 0 ? text + QLatin1Char(' ') + QString::number(count_) : text);
    placeBadge();
}

void AppFilterButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBadge();
}

bool AppFilterButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == button_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) placeBadge();
    return QWidget::eventFilter(watched, event);
}

void AppFilterButton::placeBadge() {
    const QSize size = badge_->sizeHint();
    // The top-end corner of the button, the pill reaching 6 beyond each of its edges.
    const QRect b = button_->geometry();
    // QRect::right() is left + width - 1, hence the + 1. A button at left 6 and 100 wide has
    // right() 105; an 18-wide pill then starts at 105 + 1 + 6 - 18 = 94 and ends at 112, 6 beyond
    // the button. Right to left it starts at 6 - 6 = 0.
    const int x = ctx::isRtl(this) ? b.left() - kOverhang : b.right() + 1 + kOverhang - size.width();
    badge_->setGeometry(x, b.top() - kOverhang, size.width(), size.height());
    badge_->raise();
}
