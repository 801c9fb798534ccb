/*
 * Stacks the animation, the message and the optional retry link between two stretches inside a
 * scroll area. The resize handler keeps the content at least as high as the viewport, which gives
 * the stretches the room to centre it; higher content scrolls instead. The error flag picks the
 * error or the primary colour for both the animation and the message.
 */
#include "ui_kit/widgets/feedback/app_feedback_state.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ui_kit/layout/horizontal_spacing.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/lottie_view.h"

namespace {
// "Re-try": underlined in outline, the text floating 3 above its line.
class RetryLink : public QWidget {
public:
    explicit RetryLink(std::function<void()> onTap) : onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("feedbackRetry"));
        setCursor(Qt::PointingHandCursor);
        // Fixed both ways, so the layout gives the link exactly its sizeHint().
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QString label() const { return ctx::tr2(this, QStringLiteral("Re-try"), QStringLiteral("إعادة المحاولة")); }
    QSize sizeHint() const override {
        const QFontMetricsF fm(ctx::font(this, TextRole::labelSmall));
        // Leaves 7 on each side of the text and 7 on top. A text 33.6 wide and 14 high gives 33 +
        // 14 = 47 by int(22.4) + 7 = 29.
        return QSize(int(fm.horizontalAdvance(label())) + 14, int(fm.height() * 1.6) + 7);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFont font = ctx::font(this, TextRole::labelSmall);
        const QFontMetricsF fm(font);
        const QColor outline = ctx::colorScheme(this).outline;
        const double textW = fm.horizontalAdvance(label());
        const double x = (width() - textW) / 2;
        // The reference for both text and line: with an ascent of 11 it is 18, the text stands on
        // 15 and the line runs at 20.
        const double baseline = 7 + fm.ascent();
        p.setFont(font);
        p.setPen(outline);
        p.drawText(QPointF(x, baseline - 3), label());
        p.setPen(QPen(outline, 0.3));
        p.drawLine(QPointF(x, baseline + 2), QPointF(x + textW, baseline + 2));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Letting go outside the link cancels the tap.
        if (rect().contains(event->position().toPoint()) && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
};
}  // namespace

AppFeedbackState::AppFeedbackState(const QString& message, const QString& animation, Options options, QWidget* parent)
    : QScrollArea(parent), options_(std::move(options)), content_(new QWidget) {
    setObjectName(QStringLiteral("appFeedbackState"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette clear = palette();
    // Clears the background colours so that whatever lies behind the pane shows through.
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
    setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(false);
    content_->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(content_);
    outer->setSpacing(12);
    outer->addStretch();
    // Cut to whole pixels and used for both sides, so the animation's box is square.
    const int h = int(options_.animationHeight);
    auto* lottie = new LottieView(animation, QSize(h, h), [isError = options_.isError](const QWidget* view) {
        const ColorScheme& s = ctx::colorScheme(view);
        // The second colour falls back to onPrimary in a scheme that sets no inversePrimary.
        return ColorLottieDelegates{isError ? s.error : s.primary,
                                    s.inversePrimary.isValid() ? s.inversePrimary : s.onPrimary};
    });
    lottie->setObjectName(QStringLiteral("feedbackAnimation"));
    if (options_.playOnce) lottie->setPlayback(LottiePlayback::once);
    lottie->setFixedSize(h, h);
    outer->addWidget(lottie, 0, Qt::AlignHCenter);
    message_ = new KitText(message, TextRole::labelSmall);
    message_->setObjectName(QStringLiteral("feedbackMessage"));
    message_->setMaxLines(0);
    message_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Capturing `this` holds because the message sits inside content_, which setWidget() below
    // hands to this scroll area, so it goes when the state goes.
    message_->setColor([this](const QWidget*) { return withAlpha(stateColor(), 0.7); });
    outer->addWidget(message_);
    // Without a callback retry_ stays null, and so does what retryLink() returns.
    if (options_.onRetry) {
        retry_ = new RetryLink(options_.onRetry);
        outer->addWidget(retry_, 0, Qt::AlignHCenter);
    }
    outer->addStretch();
    setWidget(content_);
    content_->setAutoFillBackground(false);  // setWidget turns it on
}

QColor AppFeedbackState::stateColor() const {
    return options_.isError ? ctx::colorScheme(this).error : ctx::colorScheme(this).primary;
}

void AppFeedbackState::resizeEvent(QResizeEvent* event) {
    // Margins and minimum height are set before the base handler runs, because that handler sizes
    // the content and the scroll range from them.
    const QMarginsF side = HorizontalSpacing::forDevice(deviceClassWith(this), 48);
    content_->layout()->setContentsMargins(side.toMargins());
    content_->setMinimumHeight(std::max(0, viewport()->height()));
    QScrollArea::resizeEvent(event);
}
