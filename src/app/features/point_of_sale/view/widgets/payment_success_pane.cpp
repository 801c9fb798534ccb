/*
 * Shows a completed payment with an animated check mark, a sentence on the amount and methods, a
 * breakdown by tender, the after-sale actions and a new-order button. The constructor builds the
 * widgets with most texts empty; a theme follower then fills in texts and colours through
 * retranslate and restyle, and does so again when the language or theme changes. The first show
 * sets off the deferred work: taking the focus, printing if the printer is enabled and, in the
 * narrow layout, the ring. Clicks on the tiles and the keys F1 to F4 meet in run. Showing the pane
 * again does not repeat the deferred work, and a new order is requested once.
 */
#include "features/point_of_sale/view/widgets/payment_success_pane.h"

#include "features/point_of_sale/view/widgets/tender_method_label.h"

#include <QAbstractButton>
#include <QEasingCurve>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "core/constant/app_localizations.h"
#include "core/helpers/detached.h"
#include "core/state/scope.h"
#include "core/services/printing/thermal_printer_service_contract.h"
#include "features/point_of_sale/view/helpers/pos_receipt_actions.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "features/point_of_sale/view/widgets/pos_paint.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_dot.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/scopes/widget_clock.h"
#include "ui_kit/widgets/holder_layout.h"
#include "ui_kit/widgets/theme_follower.h"

using namespace std::chrono_literals;

namespace {

const QColor kCardDot(0xFF2D3380);

// Takes UTF-8 literals, so the strings of the tile table can be passed as they are.
QString tr2(const QWidget* w, const char* en, const char* ar) {
    return ctx::tr2(w, QString::fromUtf8(en), QString::fromUtf8(ar));
}

// The green check in its circle, scaled by the check-mark animation; in the narrow layout a
// ring grows and fades behind it once.
class SuccessMark : public QWidget {
public:
    SuccessMark(bool narrow, QWidget* parent) : QWidget(parent), narrow_(narrow) {
        setFixedSize(narrow ? 78 : 40, narrow ? 78 : 40);
    }
    void setScale(double scale) {
        scale_ = scale;
        update();
    }
    double scale() const { return scale_; }
    void setRing(double t) {
        ring_ = t;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor green = ctx::colors(this).success;
        const QPointF centre = QRectF(rect()).center();
        const double diameter = narrow_ ? 64 : 40;
        // Both ends are left out, so no ring is drawn before its animation starts or after it ends
        // at 1, and nobody has to reset the value.
        if (narrow_ && ring_ > 0 && ring_ < 1) {
            const double eased = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(ring_);
            // The ring starts at 0.85 of the disc, hidden behind it. At a progress of 0.2 the
            // curve gives 0.488, so the diameter is 64 * 1.0696, about 68.5, and the opacity 0.5 *
            // 0.512 = 0.256.
            const double ringDiameter = diameter * (0.85 + 0.45 * eased);
            QColor ring = green;
            ring.setAlphaF(float(0.5 * (1 - eased)));
            p.setPen(QPen(ring, 3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(centre, ringDiameter / 2, ringDiameter / 2);
        }
        // Moving the origin to the centre first makes the disc and icon grow from the middle. The
        // ring is already painted by then, so it is not scaled and lies below the disc.
        p.translate(centre);
        p.scale(scale_, scale_);
        p.setPen(Qt::NoPen);
        p.setBrush(green);
        p.drawEllipse(QPointF(0, 0), diameter / 2, diameter / 2);
        const double icon = diameter * 0.55;
        KitIcons::paint(p, QRectF(-icon / 2, -icon / 2, icon, icon), QStringLiteral("check"), Qt::white, 2.5);
    }

private:
    bool narrow_;
    // At 0 the mark is invisible until the animation or the constructor of the pane sets a scale.
    double scale_ = 0;
    double ring_ = 0;
};

// An after-sale action: icon box, title and subtitle; a row in the wide layout, a centred column
// in the narrow one.
class PostActionButton : public QAbstractButton {
public:
    PostActionButton(const QString& icon, bool narrow, QWidget* parent)
        : QAbstractButton(parent), icon_(icon), narrow_(narrow) {
        setCursor(Qt::PointingHandCursor);
        // A click leaves the keyboard focus with the pane, whose keyPressEvent handles the
        // function keys.
        setFocusPolicy(Qt::NoFocus);
        auto* box = new QWidget(this);
        box->setFixedSize(narrow ? 36 : 40, narrow ? 36 : 40);
        // The box only reserves a place in the layout: paintEvent draws the tinted square and the
        // icon at its geometry. Mouse events pass through it to the button.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        iconBox_ = box;
        auto* titleText = new KitText(QString(), TextRole::titleSmall, this);
        titleText->setWeight(700);
        auto* subtitleText = new KitText(QString(), TextRole::bodySmall, this);
        title_ = titleText;
        subtitle_ = subtitleText;
        subtitleText->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
        // Mouse events on the texts go to the button as well. The casts give the braced list one
        // element type.
        for (QWidget* w : {static_cast<QWidget*>(titleText), static_cast<QWidget*>(subtitleText)})
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (narrow) {
            // Two tiles share a row: the texts wrap instead of widening it.
            setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            titleText->setMinimumWidth(1);
            subtitleText->setMinimumWidth(1);
            titleText->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            titleText->setMaxLines(2);
            subtitleText->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            subtitleText->setMaxLines(2);
            auto* column = new QVBoxLayout(this);
            column->setContentsMargins(8, 12, 8, 12);
            column->setSpacing(6);
            column->addWidget(box, 0, Qt::AlignHCenter);
            column->addWidget(titleText);
            column->addWidget(subtitleText);
        } else {
            auto* row = new QHBoxLayout(this);
            row->setContentsMargins(14, 10, 14, 10);
            row->setSpacing(12);
            row->addWidget(box);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            texts->addWidget(titleText);
            texts->addWidget(subtitleText);
            row->addLayout(texts, 1);
        }
    }
    void setTexts(const QString& title, const QString& subtitle) {
        // The button's own text is not drawn by paintEvent; it makes the title available through
        // text(), while the label below shows it.
        setText(title);
        title_->setText(title);
        subtitle_->setText(subtitle);
    }
    // Both branches of the constructor install a layout, so this and the size methods below can
    // use it without a check.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override {
        const QSize least = layout()->minimumSize();
        // In the narrow layout the least width is 80 whatever the texts need, so that two tiles
        // fit side by side; the height still comes from the layout.
        return narrow_ ? QSize(80, least.height()) : least;
    }
    bool hasHeightForWidth() const override { return layout()->hasHeightForWidth(); }
    // Passing the layout's answer on gives a tile more height when its text wraps to a second line
    // in a narrow column.
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& scheme = ctx::colorScheme(this);
        p.setPen(QPen(scheme.outlineVariant, 1));
        // The fill depends on the pointer, so enterEvent and leaveEvent ask for a repaint; without
        // them the highlight could appear or go late.
        p.setBrush(underMouse() ? scheme.surfaceContainerHigh : scheme.surfaceContainerLowest);
        // The inset of half a pixel puts the 1 px outline on whole pixels and keeps it inside the
        // widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        const QRectF box = QRectF(iconBox_->geometry());
        QColor tint = scheme.primary;
        tint.setAlphaF(0.1f);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawRoundedRect(box, 10, 10);
        // A margin of 9 on each side leaves an icon of 22 in the wide layout's 40 px box and 18 in
        // the narrow one's 36 px box.
        KitIcons::paint(p, box.adjusted(9, 9, -9, -9), icon_, scheme.primary);
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    QString icon_;
    bool narrow_;
    QWidget* iconBox_ = nullptr;
    KitText* title_ = nullptr;
    KitText* subtitle_ = nullptr;
};

struct Tile {
    const char* icon;
    const char* en;
    const char* ar;
    const char* wideEn;
    const char* wideAr;
    const char* narrow;  // both languages; none: the wide subtitle
};
// The index of a row is cast to Action in the pane's constructor and pairs the row with its button
// in retranslate. Reordering the rows therefore changes which action a tile runs, and a further
// row also needs the constructor's loop bound raised.
const Tile kTiles[] = {
    {"printer", "Print Receipt", "طباعة إيصال", "Thermal receipt for customer", "إيصال حراري للعميل", "Thermal receipt"},
    {"file-invoice", "Print Invoice", "طباعة فاتورة", "Full A4 tax invoice with split details",
     "فاتورة ضريبية A4 مع تفاصيل الدفع", "A4 Tax"},
    {"mail", "Email Receipt", "إرسال إيصال بالبريد", "Send digital copy to customer", "إرسال نسخة رقمية للعميل",
     "Digital Copy"},
    {"brand-whatsapp", "WhatsApp Receipt", "إرسال عبر واتساب", "Send digital copy to customer",
     "إرسال نسخة رقمية للعميل", nullptr},
};

}  // namespace

PaymentSuccessPane::PaymentSuccessPane(PosOrdersBloc& orders, std::shared_ptr<const ReceiptData> receiptData,
                                       std::optional<PrintableDocument> receiptPdf, QString orderId,
                                       QString referenceNumber, bool isNarrow, ThermalPrinterServiceContract* printer,
                                       QWidget* parent)
    : QWidget(parent), orders_(orders), receipt_(std::move(receiptData)), receiptPdf_(std::move(receiptPdf)),
      orderId_(std::move(orderId)), reference_(std::move(referenceNumber)), isNarrow_(isNarrow), printer_(printer) {
    setObjectName(QStringLiteral("paymentSuccessPane"));
    // The pane must accept focus itself, as afterFirstFrame gives it the focus for the function
    // keys.
    setFocusPolicy(Qt::StrongFocus);
    // An empty receipt stands in for a null one, so the methods below can dereference receipt_
    // without a check.
    if (!receipt_) receipt_ = std::make_shared<const ReceiptData>();
    const ThemeColor muted = [](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; };

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(isNarrow_ ? 16 : 20, 16, isNarrow_ ? 16 : 20, 16);
    outer->setSpacing(12);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("successContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(isNarrow_ ? 10 : 8);

    auto* mark = new SuccessMark(isNarrow_, content);
    mark_ = mark;
    column->addWidget(mark, 0, Qt::AlignHCenter);
    title_ = new KitText(QString(), TextRole::titleLarge, content);
    title_->setObjectName(QStringLiteral("successTitle"));
    title_->setWeight(800);
    if (isNarrow_) title_->setFontSize(20);
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    column->addWidget(title_);
    subtitle_ = new KitText(QString(), TextRole::bodyMedium, content);
    subtitle_->setObjectName(QStringLiteral("successSubtitle"));
    subtitle_->setMaxLines(0);
    subtitle_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    subtitle_->setColor(muted);
    column->addWidget(subtitle_);
    auto* pill = new QLabel(reference_, content);
    pill->setObjectName(QStringLiteral("successReference"));
    // The reference is shown character by character, even if it contains something that looks like
    // markup.
    pill->setTextFormat(Qt::PlainText);
    pill_ = pill;
    column->addWidget(pill, 0, Qt::AlignHCenter);
    column->addSpacing(4);

    // The payment breakdown: its rows are made again with each language and theme.
    auto* box = new QFrame(content);
    box->setObjectName(QStringLiteral("successBreakdown"));
    breakdownBox_ = box;
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(14, 12, 14, 12);
    rows->setSpacing(8);
    breakdownHeading_ = new KitText(QString(), TextRole::labelMedium, box);
    breakdownHeading_->setObjectName(QStringLiteral("successBreakdownHeading"));
    breakdownHeading_->setUppercase(true);
    breakdownHeading_->setWeight(700);
    breakdownHeading_->setColor(muted);
    rows->addWidget(breakdownHeading_);
    breakdownRows_ = new QVBoxLayout;
    breakdownRows_->setSpacing(8);
    rows->addLayout(breakdownRows_);
    column->addWidget(box);
    column->addSpacing(4);

    nextHeading_ = new KitText(QString(), TextRole::labelMedium, content);
    nextHeading_->setObjectName(QStringLiteral("successNextHeading"));
    nextHeading_->setUppercase(true);
    nextHeading_->setWeight(700);
    nextHeading_->setColor(muted);
    column->addWidget(nextHeading_);
    auto* grid = new QGridLayout;
    grid->setSpacing(isNarrow_ ? 10 : 8);
    for (int i = 0; i < 4; ++i) {
        auto* button = new PostActionButton(QString::fromLatin1(kTiles[i].icon), isNarrow_, content);
        button->setObjectName(QStringLiteral("successAction%1").arg(i));
        // Each button's handler holds its own copy of the action, so it does not depend on the
        // loop variable.
        const auto action = Action(i);
        connect(button, &QAbstractButton::clicked, this, [this, action] { run(action); });
        actions_.push_back(button);
        // The narrow layout fills two columns row by row: index 3 goes to row 1, column 1. The
        // wide layout puts one tile in each row.
        if (isNarrow_) grid->addWidget(button, i / 2, i % 2);
        else grid->addWidget(button, i, 0);
    }
    if (isNarrow_) {
        // Equal stretch shares the width evenly between the columns.
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
    }
    column->addLayout(grid);
    column->addStretch();
    auto* scroll = seeThroughScrollArea(content, this);
    content->setAutoFillBackground(false);  // the host's ground shows through, as round the scroll
    scroll->setObjectName(QStringLiteral("successScroll"));
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    outer->addWidget(scroll, 1);

    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("successNewOrder"));
    button->setFixedHeight(isNarrow_ ? 52 : 60);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [this] { newOrder(); });
    newOrder_ = button;
    outer->addWidget(button);

    // Texts and token colours, now and on every change of language or theme where the pane stands.
    ThemeFollower::install(this, [this] {
        // Both calls use the labels, tiles, breakdown box and new-order button, so the follower
        // has to be installed after all of these have been created.
        retranslate();
        restyle();
    });

    checkAnimation_ = new QVariantAnimation(this);
    checkAnimation_->setStartValue(0.0);
    checkAnimation_->setEndValue(1.0);
    checkAnimation_->setEasingCurve(QEasingCurve::OutElastic);
    connect(checkAnimation_, &QVariantAnimation::valueChanged, this,
            [mark](const QVariant& value) { mark->setScale(value.toDouble()); });
    const auto duration = AppMotion::fromContext(this, 500ms);
    if (duration.count() == 0) {
        // With no animation to run, the mark needs its full size at once, since its scale starts
        // at 0 and it would otherwise stay invisible.
        mark->setScale(1);
    } else {
        checkAnimation_->setDuration(int(duration.count()));
        checkAnimation_->start();
    }
}

PaymentSuccessPane::~PaymentSuccessPane() = default;

void PaymentSuccessPane::retranslate() {
    const AppLocalizations& loc = ctx::loc(this);
    title_->setText(loc.pos_payment_complete());
    subtitle_->setText(subtitleText());
    breakdownHeading_->setText(loc.pos_payment_breakdown());
    nextHeading_->setText(tr2(this, "What's next?", "ماذا بعد؟"));
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        const Tile& tile = kTiles[i];
        // The short subtitle is the same in both languages, such as "A4 Tax". A row without one,
        // like WhatsApp, uses the translated wide subtitle in the narrow layout too.
        const QString subtitle = isNarrow_ && tile.narrow ? QString::fromUtf8(tile.narrow) : tr2(this, tile.wideEn, tile.wideAr);
        static_cast<PostActionButton*>(actions_[i])->setTexts(tr2(this, tile.en, tile.ar), subtitle);
    }
    newOrder_->setText(tr2(this, "New Order", "طلب جديد"));
    // The rows carry translated method names and dot colours taken from the theme, so they are
    // made anew with the other texts.
    rebuildBreakdown();
}

void PaymentSuccessPane::rebuildBreakdown() {
    // takeAt hands the item over to the caller, and deleting an item does not delete its widget,
    // so both are deleted here. Deleting at once keeps old rows from standing beside the new ones.
    while (QLayoutItem* item = breakdownRows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // This list mirrors the rows for breakdownTexts; left uncleared, it would repeat them after
    // each language or theme change.
    breakdown_.clear();
    auto* box = breakdownBox_;
    // An absent colour leaves the name in its default colour. The lambda captures by reference,
    // which holds because it is called within this function alone.
    auto addRow = [&](QColor dot, const QString& label, const QString& amount, const QString& prefix,
                      std::optional<QColor> color) {
        auto* row = new QWidget(box);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(new AppDot(8, dot, row));
        auto* name = new KitText(label, TextRole::bodyMedium, row);
        name->setObjectName(QStringLiteral("successBreakdownName"));
        name->setWeight(600);
        if (color) name->setColor(*color);
        line->addWidget(name, 1);
        auto* price = new SarPrice(amount, SarPrice::Style{TextRole::bodyMedium, {}, 700, color}, prefix, row);
        price->setObjectName(QStringLiteral("successBreakdownAmount"));
        line->addWidget(price);
        breakdownRows_->addWidget(row);
        // A label "Cash" with the amount "50.00" is recorded as "Cash 50.00"; a prefix goes
        // directly before the amount.
        breakdown_ << label + QLatin1Char(' ') + prefix + amount;
    };
    const ColorScheme& scheme = ctx::colorScheme(this);
    for (const ReceiptTender& tender : receipt_->tenders) {
        // Any method name that contains "card" in any case counts as a card; the others get the
        // success colour for their dot.
        const bool card = tender.method.toLower().contains(QStringLiteral("card"));
        // The dark indigo lightens in its hue as far as a dot needs to stand out of the dark box.
        const QColor dot = card ? WcagContrast::readableOn(kCardDot, scheme.surfaceContainerLowest, 3.0) : ctx::colors(this).success;
        addRow(dot, tenderMethodLabel(this, tender.method), tender.amount.text(2), {}, std::nullopt);
    }
    // Change has a row of its own in the error colour, with a minus sign, and none when it is not
    // above a default Money.
    if (receipt_->change > Money())
        addRow(scheme.error, ctx::loc(this).pos_change(), receipt_->change.text(2), QStringLiteral("-"), scheme.error);
}

void PaymentSuccessPane::restyle() {
    const ColorScheme& scheme = ctx::colorScheme(this);
    pill_->setFont(ctx::font(this, TextRole::labelMedium, 600));
    // The colours are written into the style sheet as fixed values, so a theme change has to write
    // it again.
    pill_->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 10px; padding: 3px 12px; }")
                             .arg(scheme.surfaceContainerHigh.name(), scheme.onSurfaceVariant.name()));
    pos_paint::outlineBox(breakdownBox_, scheme.surfaceContainerLowest, scheme.outlineVariant);
    auto* button = static_cast<QPushButton*>(newOrder_);
    button->setFont(ctx::font(this, TextRole::titleMedium, 700));
    // The icon is a pixmap with its colour painted in, so it too must be remade for a new theme.
    button->setIcon(KitIcons::pixmap(this, QStringLiteral("plus"), 20, scheme.onPrimary, devicePixelRatioF()));
    // Not the window sheet's tap-target minimum and padding, which leave the label a box shorter than its line.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 14px; "
                                         "min-height: 0px; padding: 0px 16px; }")
                              .arg(scheme.primary.name(), scheme.onPrimary.name()));
    // Polishing now, instead of when the button is next shown, makes sure that the height set
    // below comes last.
    button->ensurePolished();
    button->setFixedHeight(isNarrow_ ? 52 : 60);  // the style sheet's polish resets the minimum
}

void PaymentSuccessPane::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A new style sheet above polishes the button again, which resets its height.
    if (newOrder_ && (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)) restyle();
}

QString PaymentSuccessPane::subtitleText() const {
    QStringList methods;
    // Names are compared after translation and kept in order of first use: tenders labelled Cash,
    // Card and Cash read "Cash + Card".
    for (const ReceiptTender& tender : receipt_->tenders)
        if (const QString method = tenderMethodLabel(this, tender.method); !methods.contains(method)) methods << method;
    // The total reads left to right inside the Arabic sentence, which it begins.
    return bidi::ltr(receipt_->total.text(2)) + tr2(this, " collected via ", " تم تحصيله عبر ") +
           methods.join(QStringLiteral(" + "));
}

QStringList PaymentSuccessPane::breakdownTexts() const { return breakdown_; }

// This relies on the constructor having added the buttons in index order, casting the same index
// to Action.
QAbstractButton* PaymentSuccessPane::actionButton(Action action) const { return actions_[std::size_t(action)]; }

double PaymentSuccessPane::checkScale() const { return static_cast<SuccessMark*>(mark_)->scale(); }

void PaymentSuccessPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt sends a show event each time the pane is shown. Without this latch, a pane hidden and
    // shown again would print the receipt a second time.
    if (shown_) return;
    shown_ = true;
    // The guarded pointer turns null when the pane is destroyed, so the deferred callbacks can
    // tell that it is gone.
    QPointer<PaymentSuccessPane> self(this);
    // A zero timer fires once control is back in the event loop, so focus and printing wait until
    // this show event has been handled.
    QTimer::singleShot(0, this, [self] {
        if (self) self->afterFirstFrame();
    });
    if (!isNarrow_) return;
    afterDelay(this, 300ms, [self] {
        // The pane may have been closed or hidden during the delay, in which case the ring is
        // dropped.
        if (!self || !self->isVisible()) return;
        const auto duration = AppMotion::fromContext(self, 1000ms);
        // A duration of zero means no motion; the ring is decoration, so it is skipped and not
        // drawn in a final state.
        if (duration.count() == 0) return;
        auto* ring = new QVariantAnimation(self);
        ring->setStartValue(0.0);
        ring->setEndValue(1.0);
        ring->setDuration(int(duration.count()));
        auto* mark = static_cast<SuccessMark*>(self->mark_);
        // With the mark as the receiver, the connection ends when the mark is destroyed, so the
        // captured pointer is not used after that.
        connect(ring, &QVariantAnimation::valueChanged, mark, [mark](const QVariant& v) { mark->setRing(v.toDouble()); });
        // The animation deletes itself when it stops. Its last value is 1, at which the mark no
        // longer paints the ring.
        ring->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void PaymentSuccessPane::afterFirstFrame() {
    // With the focus on the pane, the function keys work without a click first.
    setFocus(Qt::OtherFocusReason);
    // A printer passed to the constructor takes precedence over one found in the scope, and there
    // may be neither.
    ThermalPrinterServiceContract* service = printer_ ? printer_ : Scope::maybeOf<ThermalPrinterServiceContract>(this);
    // Printing starts by itself when a service exists, its configuration is present and enabled,
    // and there is a document to print. If one of these is missing, the receipt waits for the tile
    // or F1.
    if (service && service->config() && service->config()->enabled && receiptPdf_) printReceipt();
}

void PaymentSuccessPane::printReceipt() {
    // The service is looked up again for each print, so one that has entered the scope since then
    // is found. The service may be null and the document may be absent; both are passed on as they
    // are.
    ThermalPrinterServiceContract* service = printer_ ? printer_ : Scope::maybeOf<ThermalPrinterServiceContract>(this);
    // Printing is a coroutine and the callers are plain event handlers that cannot wait for it, so
    // it runs detached.
    detached(PosReceiptActions::printReceipt(this, service, receiptPdf_));
}

void PaymentSuccessPane::run(Action action) {
    switch (action) {
    case Action::printReceipt: printReceipt(); return;
    case Action::printInvoice: showCustomSnackBarOverlay(this, tr2(this, "Print Invoice", "طباعة فاتورة")); return;
    case Action::emailReceipt: showCustomSnackBarOverlay(this, tr2(this, "Email Receipt", "إرسال إيصال بالبريد")); return;
    case Action::whatsAppReceipt: showCustomSnackBarOverlay(this, tr2(this, "WhatsApp Receipt", "إرسال عبر واتساب")); return;
    }
}

void PaymentSuccessPane::newOrder() {
    if (newOrderRequested_) return;
    // Set before the event is added, so a second click, even one handled while add is running,
    // does not request the removal of the tab again.
    newOrderRequested_ = true;
    orders_.add(PosOrdersRemoveTab{orderId_});
}

void PaymentSuccessPane::keyPressEvent(QKeyEvent* event) {
    std::optional<Action> action;
    switch (event->key()) {
    case Qt::Key_F1: action = Action::printReceipt; break;
    case Qt::Key_F2: action = Action::printInvoice; break;
    case Qt::Key_F3: action = Action::emailReceipt; break;
    case Qt::Key_F4: action = Action::whatsAppReceipt; break;
    // Other keys go to the base class, which ignores them so that a parent widget can handle them.
    // Returning here also means that action is set whenever the code below the switch is reached.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
    // A held key is accepted but runs its action once, on the first press. Without this check,
    // holding F1 would start one print after another.
    if (!event->isAutoRepeat()) run(*action);
}
