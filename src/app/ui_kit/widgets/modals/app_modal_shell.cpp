/*
 * Builds a modal page as a column without gaps: header, body, footer. The scrollable, shrinkWrap
 * and expand flags are first reduced to one BodyPlacement, which then decides the body's size
 * policy, its stretch and whether it sits in a scroller. Header, close button and footer are made
 * when the options call for them, so their getters can return null. Questions about the height for
 * a width go to the column, which lets wrapped text count in the page's height.
 */
#include "ui_kit/widgets/modals/app_modal_shell.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/buttons/app_close_button.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/modals/gradient_icon_box.h"

namespace {

// A box with a 1-wide outline-variant line at 40 % along its top or bottom edge.
class EdgeBox : public QWidget {
public:
    EdgeBox(bool top) : top_(top) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(ctx::colorScheme(this).outlineVariant, 0.4));
        // The line lies inside the box: a bottom line in a box 60 high is drawn at y 59, a top
        // line at y 0.
        p.drawRect(QRectF(0, top_ ? 0 : height() - 1, width(), 1));
    }

private:
    bool top_;
};

// A scroller as tall as its content (up to what it is given).
class ContentScroll : public QScrollArea {
public:
    ContentScroll() {
        setObjectName(QStringLiteral("modalShellScroll"));
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
    }
    // The height is taken at the viewport's present width, so text that wraps there counts with
    // all its lines. Without a viewport width, the content's own hint width stands in.
    QSize sizeHint() const override {
        const QWidget* w = widget();
        if (!w) return QScrollArea::sizeHint();
        const int width = viewport()->width() > 0 ? viewport()->width() : w->sizeHint().width();
        const int h = w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
        return QSize(w->sizeHint().width(), h);
    }
    // A zero minimum lets the column squeeze the scroller below its content's height; the content
    // then scrolls instead of forcing the page to grow.
    QSize minimumSizeHint() const override { return QSize(0, 0); }
};

}  // namespace

// The flags have an order: scrollable beats shrinkWrap, and shrinkWrap beats expand. With
// shrinkWrap and expand both set the body gets ownHeight, while the shell itself still takes an
// expanding size policy.
AppModalShell::BodyPlacement AppModalShell::placementFor(bool scrollable, bool shrinkWrap, bool expand) {
    if (scrollable) return expand ? BodyPlacement::scrollFill : BodyPlacement::scrollLoose;
    if (shrinkWrap) return BodyPlacement::ownHeight;
    return expand ? BodyPlacement::fill : BodyPlacement::loose;
}

AppModalShell::AppModalShell(QWidget* child, Options o, QWidget* parent)
    : QWidget(parent), placement_(placementFor(o.scrollable, o.shrinkWrap, o.expand)) {
    setObjectName(QStringLiteral("appModalShell"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const bool anyHeader = !o.title.isEmpty() || !o.subtitle.isEmpty() || o.leading || !o.icon.isEmpty() || o.statusChip;
    // showClose alone is enough for a header, which then holds just the button at its end.
    if (anyHeader || o.showClose) {
        header_ = new EdgeBox(false);
        header_->setObjectName(QStringLiteral("modalShellHeader"));
        auto* row = new QHBoxLayout(header_);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(0);
        // A leading widget wins over an icon name; the gradient box is made when there is no
        // leading widget.
        QWidget* picture = o.leading ? o.leading : (!o.icon.isEmpty() ? new GradientIconBox(o.icon) : nullptr);
        if (picture) {
            row->addWidget(picture, 0, Qt::AlignVCenter);
            row->addSpacing(8);
        }
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        if (!o.title.isEmpty()) {
            auto* t = new KitText(o.title, TextRole::labelLarge);
            t->setObjectName(QStringLiteral("modalShellTitle"));
            t->setWeight(800);
            t->setMaxLines(2);
            t->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurface; });
            texts->addWidget(t);
        }
        if (!o.subtitle.isEmpty()) {
            auto* s = new KitText(o.subtitle, TextRole::labelMedium);
            s->setObjectName(QStringLiteral("modalShellSubtitle"));
            s->setMaxLines(2);
            s->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
            texts->addWidget(s);
        }
        // The text column is added even when it is empty, because its stretch keeps the chip or
        // close button at the end edge.
        row->addLayout(texts, 1);
        // The chip and the close button share one place. With a chip set, showClose has no effect
        // and closeButton() stays null.
        if (o.statusChip) {
            row->addWidget(o.statusChip, 0, Qt::AlignVCenter);
        } else if (o.showClose) {
            close_ = new AppCloseButton(AppCloseButton::Look::outlined, QSize(34, 34));
            close_->setObjectName(QStringLiteral("modalShellClose"));
            // Copied into the lambda because the options are gone once the constructor returns,
            // long before a click.
            auto onClose = o.onClose;
            connect(close_, &QAbstractButton::clicked, this, [this, onClose] {
                if (onClose) onClose();
                else ctx::safePop(this);
            });
            row->addWidget(close_, 0, Qt::AlignVCenter);
        }
        column->addWidget(header_);
    }

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("modalShellBody"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setSpacing(0);
    // Start and end follow the reading direction: the layout mirrors its own margins.
    bodyLayout->setContentsMargins(o.bodyPadding.toMargins());
    // Without a child the body still stands in the column, as tall as its padding.
    if (child) bodyLayout->addWidget(child);
    // Maximum lets a loose body shrink but not grow past its hint, Fixed holds ownHeight at the
    // hint, and Expanding with stretch 1 makes fill take the spare height.
    switch (placement_) {
        case BodyPlacement::loose:
            body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
            column->addWidget(body, 0);
            break;
        case BodyPlacement::fill:
            body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
            column->addWidget(body, 1);
            break;
        case BodyPlacement::ownHeight:
            body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            column->addWidget(body, 0);
            break;
        case BodyPlacement::scrollLoose:
        case BodyPlacement::scrollFill: {
            auto* scroll = new ContentScroll;
            scroll->setWidget(body);
            const bool fill = placement_ == BodyPlacement::scrollFill;
            // With Maximum the size hint is the upper limit. If 500 is left for the body, content
            // of 300 gives a scroller 300 high, while content of 800 gets at most 500 and scrolls.
            scroll->setSizePolicy(QSizePolicy::Preferred, fill ? QSizePolicy::Expanding : QSizePolicy::Maximum);
            column->addWidget(scroll, fill ? 1 : 0);
            break;
        }
    }

    // Null entries are dropped before the row is built, so gaps stand between real actions: three
    // entries of which one is null give two actions, one gap of 8 and a gap count of 1.
    std::vector<QWidget*> actions;
    for (QWidget* a : o.actions)
        if (a) actions.push_back(a);
    if (!actions.empty()) {
        footer_ = new EdgeBox(true);
        footer_->setObjectName(QStringLiteral("modalShellFooter"));
        auto* row = new QHBoxLayout(footer_);
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(0);
        row->addStretch(1);
        for (size_t i = 0; i < actions.size(); ++i) {
            if (i > 0) {
                row->addSpacing(8);
                ++gaps_;
            }
            row->addWidget(actions[i]);
        }
        column->addWidget(footer_);
    }
    // Spare height collects under the footer, so the parts stay together at the top instead of
    // being spread over the page.
    if (!o.expand) column->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, o.expand ? QSizePolicy::Expanding : QSizePolicy::Preferred);
}

int AppModalShell::footerGapCount() const { return gaps_; }

bool AppModalShell::hasHeightForWidth() const { return layout() && layout()->hasHeightForWidth(); }

int AppModalShell::heightForWidth(int width) const {
    return layout() ? layout()->totalHeightForWidth(width) : QWidget::heightForWidth(width);
}
