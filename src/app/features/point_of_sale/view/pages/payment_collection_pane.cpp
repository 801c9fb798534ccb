/*
 * Walks the cashier through an order's tenders one at a time: cash is confirmed by hand, a card is
 * sent to the terminal, and after the last tender the sale is finalised. The cart behind orders_
 * holds the step index and the error; the pane adds events to it and render() draws the state that
 * comes back. Rendering a tab also queues startIfDue(), which starts the current step, with
 * startedStepIndex_ guarding against a second start. Terminal states arrive through
 * onTerminalState(). Timers run on the clock passed in, and asynchronous work holds the pane
 * through a QPointer because the pane may go first.
 */
#include "features/point_of_sale/view/pages/payment_collection_pane.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "core/helpers/detached.h"
#include "features/point_of_sale/application/terminal_dismissal.h"
#include "features/point_of_sale/view/widgets/collection_progress_dots.h"
#include "features/point_of_sale/view/widgets/collection_tender_step.h"
#include "features/point_of_sale/view/widgets/payment_success_pane.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_icon_badge.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

using namespace std::chrono_literals;
using Content = PaymentCollectionPane::Content;

namespace {

const QColor kGreen(0xFF1DAB6B);
const QColor kOrange(0xFFF5A623);
const QColor kBlue(0xFF2B7CE9);
// onStepTimeout() puts this into the cart as the step's error, and render() then hands it to the
// error view.
const QString kNotResponding = QStringLiteral("Terminal not responding. Please retry.");

// The step view and the left pane share this, so one amount reads the same on both sides.
QString amountText(Money amount) { return amount.round().text(2); }

// takeAt() hands each item over to the caller, hence the delete. A nested layout is its own item:
// it is emptied by the recursion and then removed by that same delete.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        // A click on one of these buttons can lead to render() and from there to here while its
        // handler is still running, so the widget is deleted later. Hiding it keeps it from
        // showing beside its replacement until then.
        if (QWidget* w = item->widget()) w->deleteLater(), w->hide();
        if (QLayout* inner = item->layout()) clearLayout(inner);
        delete item;
    }
}

// Returns a function and not a finished style, so the colour is worked out from the widget's theme
// each time the style is asked for.
ButtonStyleFn filledStyle(std::function<QColor(const QWidget*)> color, double height) {
    return [color = std::move(color), height](const QWidget* w) {
        AppButtonStyles::ResolveOptions options;
        options.minHeight = height;
        const QColor fill = color(w);  // white on it, or dark on a light fill (the dark theme's primary)
        return AppButtonStyles::resolve(w, fill, WcagContrast::readableOn(Qt::white, fill, 3.5), options);
    };
}

// The cash confirm's green: fixed in light; in dark the theme's success container and its text
// colour (the fixed green is a light block there).
ButtonStyleFn greenStyle(double height) {
    return [height](const QWidget* w) {
        AppButtonStyles::ResolveOptions options;
        options.minHeight = height;
        const bool dark = ctx::isDark(w);
        return AppButtonStyles::resolve(w, dark ? ctx::colors(w).successContainer : WcagContrast::readableOn(kGreen, Qt::white, 3.5),
                                        dark ? ctx::colors(w).onSuccessContainer : QColor(Qt::white),
                                        options);
    };
}

ButtonStyleFn outlinedStyle(double height) {
    return [height](const QWidget* w) {
        AppButtonStyles::ResolveOptions options;
        options.minHeight = height;
        options.borderColor = ctx::colorScheme(w).outline;
        return AppButtonStyles::resolve(w, ctx::colorScheme(w).surface, ctx::colorScheme(w).onSurface, options);
    };
}

AppActionButton::Options styled(ButtonStyleFn style, QString icon = {}, bool enabled = true) {
    AppActionButton::Options options;
    options.style = std::move(style);
    options.icon = std::move(icon);
    options.enabled = enabled;
    return options;
}

ButtonStyleFn textStyle() {
    return [](const QWidget* w) {
        AppButtonStyles::ResolveOptions options;
        options.minHeight = 40;
        return AppButtonStyles::resolve(w, Qt::transparent, ctx::colorScheme(w).onSurfaceVariant, options);
    };
}

// The round badge at the top of a step's content: a ringed glyph. The card icon breathes while
// the terminal waits and the check mark scales in once approved; no motion under reduced motion.
AppIconBadge* contentBadge(Content kind, bool narrow, QWidget* parent) {
    // Green and the money bag are the starting values and serve cash. The error step changes only
    // the icon here, as its colour is chosen below.
    QColor fill = kGreen;
    QString icon = QStringLiteral("moneybag");
    switch (kind) {
    case Content::cardWaiting: fill = kBlue, icon = QStringLiteral("credit-card"); break;
    case Content::error: icon = QStringLiteral("x"); break;
    case Content::cardApproved: icon = QStringLiteral("check"); break;
    default: break;
    }
    // The error colour is read from the widget's theme whenever it is asked for; the other steps
    // use the same fixed colour in light and dark.
    const auto colour = [kind, fill](const QWidget* w) { return kind == Content::error ? ctx::colorScheme(w).error : fill; };
    const int side = narrow ? 56 : 72;
    // The margin of 2 on each side comes off first. A side of 72 leaves a tile of 68 and a core
    // inset of 10.88. The core then spans 0.68 of the tile (1 - 2 * 0.16), and the glyph is inset
    // by 0.24 of that, about 11.1.
    const double tile = side - 4;
    AppIconBadge::Options options;
    options.icon = icon;
    options.side = side;
    options.margin = 2;
    options.fill = [colour](const QWidget* w) { return withAlpha(colour(w), 0.14); };
    options.core = colour;
    options.coreInset = tile * 0.16;
    options.inset = tile * 0.68 * 0.24;
    options.ink = [](const QWidget*) { return QColor(Qt::white); };
    options.strokeWidth = kind == Content::cardWaiting ? 1.75 : 2.5;
    auto* badge = new AppIconBadge(std::move(options), parent);
    badge->setObjectName(QStringLiteral("collectionContentBadge"));
    // A duration of zero means reduced motion. Returning here, before any starting value is set,
    // leaves the check mark at full size; further down it is scaled to 0 and only the animation
    // brings it back.
    if (AppMotion::fromContext(badge, AppMotion::medium).count() == 0) return badge;
    if (kind != Content::cardWaiting && kind != Content::cardApproved) return badge;
    // A child of the badge, so the endless card animation stops when the step's view is deleted.
    auto* animation = new QVariantAnimation(badge);
    if (kind == Content::cardWaiting) {
        // Wide: the glyph's opacity 0.5 to 1 and back, 1.5 s each way; narrow: 6 % growth and back, 2 s each way.
        animation->setStartValue(0.0);
        // The peak lies halfway and both ends are 0, so the loop starts over without a jump.
        animation->setKeyValueAt(0.5, 1.0);
        animation->setEndValue(0.0);
        animation->setDuration(narrow ? 4000 : 3000);
        animation->setEasingCurve(QEasingCurve::InOutSine);
        animation->setLoopCount(-1);
        QObject::connect(animation, &QVariantAnimation::valueChanged, badge, [badge, narrow](const QVariant& v) {
            if (narrow) badge->setScale(1 + 0.06 * v.toDouble());
            else badge->setGlyphOpacity(0.5 + 0.5 * v.toDouble());
        });
        // Matches the animation's first value, so the glyph doesn't show at full opacity before
        // the first tick.
        if (!narrow) badge->setGlyphOpacity(0.5);
    } else {
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setDuration(narrow ? 400 : 500);
        animation->setEasingCurve(QEasingCurve::OutElastic);
        // This curve swings past its end value before it settles, so the scale goes above 1 for a
        // moment. The floor keeps it from going below 0.
        QObject::connect(animation, &QVariantAnimation::valueChanged, badge,
                         [badge](const QVariant& v) { badge->setScale(std::max(0.0, v.toDouble())); });
        // Starts invisible, or the full-size mark would flash before the animation's first tick.
        badge->setScale(0);
    }
    animation->start();
    return badge;
}

// Three blue dots on a 1200 ms loop, each 0.2 of the loop behind the one before.
class DotLoader : public QWidget {
public:
    explicit DotLoader(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("collectionDotLoader"));
        setFixedSize(27, 10);
        if (AppMotion::fromContext(this, AppMotion::medium).count() == 0) return;
        auto* loop = new QVariantAnimation(this);
        loop->setStartValue(0.0);
        loop->setEndValue(1.0);
        loop->setDuration(1200);
        loop->setLoopCount(-1);
        connect(loop, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            position_ = v.toDouble();
            update();
        });
        loop->start();
    }
    // Each dot brightens over 0.4 of the loop, fades over the next 0.4 and then rests at 0.3. At
    // position 0.6 the first dot is halfway through fading (0.65), the second is at its peak (1.0)
    // and the third is halfway up (0.65). Before its turn a dot is clamped to 0 and also rests at
    // 0.3.
    static double opacityAt(double position, int index) {
        const double t = std::clamp(position - 0.2 * index, 0.0, 1.0);
        const double level = t < 0.4 ? t / 0.4 : t < 0.8 ? 1 - (t - 0.4) / 0.4 : 0;
        return 0.3 + 0.7 * level;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            QColor c = kBlue;
            c.setAlphaF(opacityAt(position_, i));
            p.setBrush(c);
            // Dots 5 wide and 9 apart start at 2.5, 11.5 and 20.5, so the last ends at 25.5,
            // inside the fixed width of 27.
            p.drawEllipse(QRectF(2.5 + i * 9, 2.5, 5, 5));
        }
    }

private:
    // The position before the loop's first tick, and the lasting one under reduced motion. It
    // gives opacities of 0.825, 0.475 and 0.3, so the three dots still differ when they stand
    // still.
    double position_ = 0.3;
};

}  // namespace

// One step's content: cash, card waiting, error or card approved (or a progress indicator). Its
// texts follow the language where it stands.
class CollectionStepView : public QWidget {
public:
    // What one render knew about the step. The view keeps it unchanged, and render() makes a new
    // view when its key changes, so a field that can change while a step is shown needs a place in
    // that key.
    struct Inputs {
        Content kind = Content::progress;
        int step = 0;   // from 1
        int steps = 0;
        QString amount;
        QString message;
        std::function<void()> onConfirm;
        std::function<void()> onRetry;   // none: disabled
        std::function<void()> onCancel;  // none: hidden (cash, card) or inert (error)
        bool narrow = false;
        bool terminalUnavailable = false;  // the error is the card terminal's set-up, not a declined card
    };

    // Builds only the parts this kind of step needs; the pointers of the other parts stay null and
    // retranslate() checks them.
    CollectionStepView(const Inputs& in, QWidget* parent) : QWidget(parent), in_(in) {
        setObjectName(QStringLiteral("collectionStepView"));
        auto* column = new QVBoxLayout(this);
        const int gap = in.narrow ? 10 : 14;
        column->setContentsMargins(in.narrow ? 16 : 32, in.narrow ? 16 : 28, in.narrow ? 16 : 32, in.narrow ? 16 : 28);
        column->setSpacing(gap);
        // Returns before the labels exist and before the theme follower is installed.
        // retranslate() uses the labels unchecked and so must not run for this kind.
        if (in.kind == Content::progress) {
            column->addStretch();
            column->addWidget(new AppSpinner(32, 3, std::nullopt, this), 0, Qt::AlignHCenter);
            column->addStretch();
            return;
        }
        // Together with the stretch at the end, this keeps the content in the middle of the
        // height.
        column->addStretch();
        label_ = new KitText(QString(), TextRole::labelMedium, this);
        label_->setObjectName(QStringLiteral("collectionStepLabel"));
        label_->setUppercase(true);
        label_->setWeight(700);
        label_->setLetterSpacing(1);
        label_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
        label_->setAlignment(Qt::AlignHCenter);
        column->addWidget(label_, 0, Qt::AlignHCenter);
        column->addWidget(contentBadge(in.kind, in.narrow, this), 0, Qt::AlignHCenter);

        title_ = new KitText(QString(), in.narrow ? TextRole::titleMedium : TextRole::titleLarge, this);
        title_->setObjectName(QStringLiteral("collectionTitle"));
        title_->setWeight(700);
        title_->setAlignment(Qt::AlignHCenter);
        title_->setMaxLines(2);
        if (in.kind == Content::error) title_->setColor([](const QWidget* w) { return ctx::colorScheme(w).error; });
        column->addWidget(title_);
        body_ = new KitText(QString(), TextRole::bodyMedium, this);
        body_->setObjectName(QStringLiteral("collectionMessage"));
        body_->setMaxLines(0);
        body_->setAlignment(Qt::AlignHCenter);
        body_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
        column->addWidget(body_);
        auto* amount = new SarPrice(in.amount, SarPrice::Style{in.narrow ? TextRole::headlineSmall : TextRole::headlineMedium, {}, 700, {}},
                                    {}, this);
        amount->setObjectName(QStringLiteral("collectionAmount"));
        column->addWidget(amount, 0, Qt::AlignHCenter);

        const double height = in.narrow ? 48 : 56;
        // The buttons depend on the kind. An approved card has none, because the pane moves on by
        // itself after its pause.
        if (in.kind == Content::cash) {
            confirm_ = new AppActionButton(QString(), in.onConfirm, styled(greenStyle(height)), this);
            confirm_->setObjectName(QStringLiteral("collectionConfirmCash"));
            column->addWidget(confirm_);
        }
        if (in.kind == Content::cardWaiting) {
            auto* pill = new QFrame(this);
            pill->setObjectName(QStringLiteral("collectionWaitingPill"));
            // Selecting by object name keeps the background and the rounded corners off the dots
            // and the text inside the pill. The colour is written with its alpha, which the plain
            // colour name would lose.
            pill->setStyleSheet(QStringLiteral("#collectionWaitingPill { background: %1; border-radius: 16px; }")
                                    .arg(withAlpha(kBlue, 0.1).name(QColor::HexArgb)));
            auto* row = new QHBoxLayout(pill);
            row->setContentsMargins(14, 6, 14, 6);
            row->setSpacing(8);
            row->addWidget(new DotLoader(pill));
            waiting_ = new KitText(QString(), TextRole::labelMedium, pill);
            waiting_->setObjectName(QStringLiteral("collectionWaitingText"));
            waiting_->setColor(kBlue);
            waiting_->setWeight(600);
            row->addWidget(waiting_);
            column->addWidget(pill, 0, Qt::AlignHCenter);
        }
        if ((in.kind == Content::cash || in.kind == Content::cardWaiting) && in.onCancel) {
            back_ = new AppActionButton(QString(), in.onCancel, styled(textStyle(), QStringLiteral("arrow-start")), this);
            back_->setObjectName(QStringLiteral("collectionBack"));
            column->addWidget(back_, 0, Qt::AlignHCenter);
        }
        if (in.kind == Content::error) {
            // Calling an empty std::function throws, so an empty lambda takes the place of a
            // missing handler. The button's enabled flag follows the real handler, which is
            // missing during the retry cooldown.
            retry_ = new AppActionButton(QString(), in.onRetry ? in.onRetry : [] {},
                                         styled(filledStyle([](const QWidget* w) { return ctx::colorScheme(w).primary; }, height),
                                                QStringLiteral("refresh"), bool(in.onRetry)),
                                         this);
            retry_->setObjectName(QStringLiteral("collectionRetry"));
            column->addWidget(retry_);
            cancel_ = new AppActionButton(QString(), in.onCancel ? in.onCancel : [] {}, styled(outlinedStyle(height)), this);
            cancel_->setObjectName(QStringLiteral("collectionCancel"));
            column->addWidget(cancel_);
        }
        column->addStretch();
        // Installed last, when all the labels and buttons that retranslate() fills have been made.
        ThemeFollower::install(this, [this] { retranslate(); });
    }

private:
    // Fills in the texts from the stored inputs, so a change of language needs no new view and
    // leaves the badge's animation running.
    void retranslate() {
        label_->setText(ctx::tr2(this, "Step ", "خطوة ") + QString::number(in_.step) + ctx::tr2(this, " of ", " من ") +
                        QString::number(in_.steps));
        QString titleText, bodyText;
        switch (in_.kind) {
        case Content::cash:
            titleText = ctx::tr2(this, "Collect Cash", "تحصيل النقد");
            bodyText = ctx::tr2(this, "Count the cash from the customer and confirm the amount is correct.",
                                "عد النقد من العميل وتأكد من صحة المبلغ.");
            break;
        case Content::cardWaiting:
            titleText = ctx::tr2(this, "Charge Card", "شحن البطاقة");
            bodyText = ctx::tr2(this, "Ask the customer to tap, insert, or swipe their card on the terminal now.",
                                "اطلب من العميل تمرير أو إدخال أو تقريب بطاقته على الجهاز الآن.");
            break;
        case Content::error:
            if (in_.terminalUnavailable) {
                titleText = ctx::tr2(this, "Failed to connect to NearPay terminal", "تعذر الاتصال بجهاز NearPay");
                // This exact message would only repeat the title, so advice in the current
                // language takes its place. Any other message is shown as it came.
                bodyText = in_.message == u"Failed to connect to NearPay terminal"
                               ? ctx::tr2(this, "Check the card terminal's connection, then retry or pay another way.",
                                          "تحقق من اتصال جهاز البطاقات، ثم أعد المحاولة أو ادفع بطريقة أخرى.")
                               : in_.message;
            } else {
                titleText = ctx::tr2(this, "Payment Declined", "تم رفض الدفع");
                bodyText = in_.message;
            }
            break;
        case Content::cardApproved:
            titleText = ctx::tr2(this, "Card Approved", "تمت الموافقة على البطاقة");
            bodyText = ctx::tr2(this, "Transaction authorized successfully", "تمت الموافقة على المعاملة بنجاح");
            break;
        default: break;
        }
        title_->setText(titleText);
        body_->setText(bodyText);
        if (confirm_) confirm_->setLabel(QStringLiteral("✓  ") + ctx::tr2(this, "Cash Received — Confirm", "تم استلام النقد — تأكيد"));
        if (waiting_) waiting_->setText(ctx::tr2(this, "Waiting for terminal", "في انتظار الجهاز"));
        if (back_) back_->setLabel(ctx::tr2(this, "Back", "العودة"));
        if (retry_) retry_->setLabel(ctx::tr2(this, "Retry", "إعادة المحاولة"));
        if (cancel_) cancel_->setLabel(ctx::tr2(this, "Cancel", "إلغاء"));
    }

    Inputs in_;
    KitText* label_ = nullptr;
    KitText* title_ = nullptr;
    KitText* body_ = nullptr;
    KitText* waiting_ = nullptr;
    AppActionButton* confirm_ = nullptr;
    AppActionButton* back_ = nullptr;
    AppActionButton* retry_ = nullptr;
    AppActionButton* cancel_ = nullptr;
};

// The wide layout's left side: the total due, the list of steps and the rest after this step.
class CollectionLeftPane : public QWidget {
public:
    explicit CollectionLeftPane(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("collectionLeftPane"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(32, 28, 32, 28);
        column->setSpacing(12);
        heading_ = new KitText(QString(), TextRole::labelLarge, this);
        heading_->setObjectName(QStringLiteral("collectionTotalDueLabel"));
        heading_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
        column->addWidget(heading_);
        // This row, the steps and the bottom row start empty. placeTotal() fills this one, and
        // setTab() the other two.
        totalHost_ = new QHBoxLayout;
        column->addLayout(totalHost_);
        steps_ = new QVBoxLayout;
        steps_->setSpacing(0);
        column->addLayout(steps_);
        column->addStretch();
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setObjectName(QStringLiteral("collectionLeftDivider"));
        column->addWidget(line);
        bottom_ = new QHBoxLayout;
        column->addLayout(bottom_);
    }

    // Called on each render of the wide layout, so it changes as little as it can: step widgets
    // are updated in place while the tender ids stay the same, and the total and the bottom row
    // are made again only when what they show changes.
    void setTab(const SectionState& tab, Money totalDue, Money remainingAfter, bool lastStep, bool allCollected) {
        heading_->setText(ctx::tr2(this, "Total due", "المبلغ المستحق"));
        total_ = amountText(totalDue);
        placeTotal();

        const auto& tenders = tab.payment.tenders;
        const int index = tab.payment.collectionIndex;
        std::vector<QString> ids;
        for (const auto& t : tenders) ids.push_back(t.id);
        // A single tender gets no list, as the right side already shows that step.
        const bool showList = tenders.size() > 1;
        // New, removed or reordered tenders all change the id list and clear the old widgets.
        // Without a list the stored ids are emptied too, so a second tender later leads to a full
        // build.
        if (ids != shownIds_ || !showList) {
            clearLayout(steps_);
            stepViews_.clear();
            connectors_.clear();
            shownIds_ = showList ? ids : std::vector<QString>{};
        }
        if (showList) {
            for (std::size_t i = 0; i < tenders.size(); ++i) {
                // With index 1 of three tenders, the first is done, the second active and the
                // third neither. Once everything is collected, all are done and none is active.
                const bool done = allCollected || int(i) < index;
                const bool active = !allCollected && int(i) == index;
                const QString amount = amountText(tenders[i].amount);
                // After a clear, the view for i doesn't exist yet and is made below. With
                // unchanged ids the views are all there and are only updated.
                if (i < stepViews_.size()) {
                    stepViews_[i]->setStep(tenders[i], active, done, amount);
                    // Connector i - 1 leads into step i, so there is one connector fewer than
                    // there are steps.
                    if (i > 0) connectors_[i - 1]->setReached(allCollected || int(i) <= index);
                    continue;
                }
                if (i > 0) {
                    auto* connector = new CollectionStepConnector(allCollected || int(i) <= index, this);
                    connectors_.push_back(connector);
                    steps_->addWidget(connector);
                }
                auto* step = new CollectionTenderStep(tenders[i], active, done, amount, std::nullopt, this);
                stepViews_.push_back(step);
                steps_->addWidget(step);
            }
        }

        QString label;
        QColor color = kGreen;
        // Tenders may add up to more than the total. With 100 due and 60 and 50 collected, the
        // rest would be -10 and is shown as zero.
        Money amount = remainingAfter < Money() ? Money() : remainingAfter;
        if (allCollected) {
            label = ctx::tr2(this, "All collected", "تم تحصيل الكل");
            amount = totalDue;
        } else if (lastStep) {
            label = ctx::tr2(this, "Final payment", "الدفعة الأخيرة");
        } else {
            label = ctx::tr2(this, "Remaining after this", "المتبقي بعد هذه الخطوة");
            color = kOrange;
        }
        // The label is part of the key, so a change of language also makes the row again.
        const QString key = label + amountText(amount) + color.name();
        if (key == shownBottom_) return;
        shownBottom_ = key;
        clearLayout(bottom_);
        auto* text = new KitText(label, TextRole::titleSmall, this);
        text->setObjectName(QStringLiteral("collectionBottomLabel"));
        text->setWeight(600);
        text->setColor([color](const QWidget* w) { return WcagContrast::readableOn(color, ctx::colorScheme(w).surface, 3.5); });
        bottom_->addWidget(text);
        bottom_->addStretch();
        auto* price = new SarPrice(amountText(amount), SarPrice::Style{TextRole::titleLarge, {}, 700, color}, {}, this);
        price->setObjectName(QStringLiteral("collectionBottomAmount"));
        bottom_->addWidget(price);
    }

    const std::vector<CollectionTenderStep*>& steps() const { return stepViews_; }
    const std::vector<CollectionStepConnector*>& connectors() const { return connectors_; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        placeTotal();
    }

private:
    // 48 high, smaller when the pane is too narrow for it in the language's face: made again when
    // the amount or its size changes.
    void placeTotal() {
        // A resize can come before the first setTab(), when there is no total to place yet.
        if (total_.isEmpty()) return;
        const double size = fitSize(total_);
        // The size belongs to the key: the same total must be made again when a new width changes
        // its fit, and is left alone when it doesn't.
        const QString shown = total_ + QLatin1Char('|') + QString::number(size);
        if (shown == shownTotal_) return;
        clearLayout(totalHost_);
        shownTotal_ = shown;
        auto* price = new SarPrice(total_, SarPrice::Style{TextRole::displaySmall, size, 800, {}}, {}, this);
        price->setObjectName(QStringLiteral("collectionTotalDue"));
        totalHost_->addWidget(price, 0, Qt::AlignLeading);
        totalHost_->addStretch();
    }
    // The 64 is the pane's left and right margins of 32 each. A pane 300 wide has room for 236; if
    // the text at 48, with 0.9 * 48 = 43.2 added, needs 295, the size becomes 48 * 236 / 295 =
    // 38.4. It never falls below 20, and the room never counts as less than 120.
    double fitSize(const QString& total) const {
        const double room = std::max(120, width() - 64);
        QFont f = ctx::font(this, TextRole::displaySmall, 800, 48);
        const double needed = QFontMetricsF(f).horizontalAdvance(total + QLatin1Char(' ')) + 0.9 * 48;
        return needed <= room ? 48 : std::max(20.0, 48 * room / needed);
    }

    KitText* heading_;
    QHBoxLayout* totalHost_;
    QVBoxLayout* steps_;
    QHBoxLayout* bottom_;
    QString total_;
    QString shownTotal_;
    std::vector<QString> shownIds_;
    std::vector<CollectionTenderStep*> stepViews_;
    std::vector<CollectionStepConnector*> connectors_;
    QString shownBottom_;
};

// Below 920: the progress dots over one card that holds the current step's content.
class CollectionNarrowView : public QWidget {
public:
    explicit CollectionNarrowView(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("collectionNarrowView"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(16);
        dots_ = new CollectionProgressDots(0, 0, this);
        column->addWidget(dots_, 0, Qt::AlignHCenter);
        card_ = new QFrame(this);
        card_->setObjectName(QStringLiteral("collectionNarrowCard"));
        cardLayout_ = new QVBoxLayout(card_);
        cardLayout_->setContentsMargins(0, 0, 0, 0);
        column->addWidget(card_, 1);
    }
    // The dots are hidden for a single tender. The current step counts from 0 here, unlike the
    // step label, which counts from 1.
    void setDots(int steps, int current) {
        dots_->setVisible(steps > 1);
        dots_->setSteps(steps, current);
    }
    // Replaces the card's content and takes the new widget as a child. Qt hides a widget when it
    // gets a new parent, hence the show() at the end.
    void setContent(QWidget* content) {
        clearLayout(cardLayout_);
        content->setParent(card_);
        cardLayout_->addWidget(content);
        content->show();
    }
    // The colours are written into the style sheet as fixed text, so render() calls this again to
    // follow a change of theme.
    void paintCard() {
        const ColorScheme& scheme = ctx::colorScheme(this);
        card_->setStyleSheet(QStringLiteral("#collectionNarrowCard { background: %1; border: 1px solid %2; border-radius: 16px; }")
                                 .arg(scheme.surfaceContainerLowest.name(), withAlpha(scheme.outlineVariant, 0.6).name(QColor::HexArgb)));
    }
    CollectionProgressDots* dots() const { return dots_; }

private:
    CollectionProgressDots* dots_;
    QFrame* card_;
    QVBoxLayout* cardLayout_;
};

// Figures worked out from the tab for a single render. They aren't kept, so they can't fall behind
// the cart.
struct PaymentCollectionPane::Derived {
    Money totalDue;
    Money collectedBefore;
    Money currentAmount;
    Money remainingAfter;
    bool lastStep = false;
    bool allCollected = false;
    std::optional<TenderEntity> current;
};

// Builds the wide, narrow and narrow success layouts once. render() only switches between them and
// fills in their content.
PaymentCollectionPane::PaymentCollectionPane(Dependencies dependencies, QWidget* parent)
    : QWidget(parent), deps_(std::move(dependencies)), clock_(Clock::required(deps_.clock, "PaymentCollectionPane")),
      orders_(deps_.orders), nearPay_(deps_.nearPay) {
    setObjectName(QStringLiteral("paymentCollectionPane"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    layouts_ = new QStackedWidget(this);
    root->addWidget(layouts_);

    wide_ = new QWidget(layouts_);
    auto* row = new QHBoxLayout(wide_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    left_ = new CollectionLeftPane(wide_);
    row->addWidget(left_, 1);
    divider_ = new QFrame(wide_);
    divider_->setObjectName(QStringLiteral("collectionDivider"));
    divider_->setFixedWidth(1);
    row->addWidget(divider_);
    right_ = new QWidget(wide_);
    right_->setObjectName(QStringLiteral("collectionRightPane"));
    rightLayout_ = new QVBoxLayout(right_);
    rightLayout_->setContentsMargins(0, 0, 0, 0);
    row->addWidget(right_);
    layouts_->addWidget(wide_);

    narrow_ = new CollectionNarrowView(layouts_);
    layouts_->addWidget(narrow_);
    narrowSuccess_ = new QWidget(layouts_);
    auto* successLayout = new QVBoxLayout(narrowSuccess_);
    successLayout->setContentsMargins(0, 0, 0, 0);
    layouts_->addWidget(narrowSuccess_);

    // Either bloc may be missing. Without the cart, activeTab() is empty and the pane stays
    // hidden; without the terminal's bloc, no terminal states are followed.
    if (orders_) connect(orders_, &BlocBase::stateChanged, this, [this] { render(); });
    if (nearPay_) {
        connect(nearPay_.data(), &BlocBase::stateChanged, this, [this] {
            // The state is copied before it is handled, as the handler adds events and the bloc
            // may move on while the values are still being read.
            const NearPayState state = nearPay_->state();
            onTerminalState(state);
        });
    }
    // The left pane's texts, the divider's and the narrow card's colours follow the language and
    // theme where the pane stands; the steps and the success pane follow on their own.
    ThemeFollower::install(this, [this] { render(); });
}

PaymentCollectionPane::~PaymentCollectionPane() = default;

// Returns a copy, so a method can go on reading its tab after adding events that change the cart.
std::optional<SectionState> PaymentCollectionPane::activeTab() const {
    if (!orders_ || !orders_->state().hasTabs()) return std::nullopt;
    return orders_->state().activeTab();
}

// A subtotal of 100 with no discount and 15 tax gives 115 due. With tenders of 50, 40 and 25 at
// index 1, 50 was collected before, 40 is the current amount and 25 remains after it.
PaymentCollectionPane::Derived PaymentCollectionPane::derive(const SectionState& tab) const {
    Derived d;
    const auto& tenders = tab.payment.tenders;
    const int index = tab.payment.collectionIndex;
    d.totalDue = tab.subtotal() - tab.discountTotal() + tab.taxTotal();
    for (int i = 0; i < index && i < int(tenders.size()); ++i) d.collectedBefore += tenders[std::size_t(i)].amount;
    // Stays empty when the index lies outside the list, and the current amount is then zero.
    if (index >= 0 && index < int(tenders.size())) d.current = tenders[std::size_t(index)];
    d.currentAmount = d.current ? d.current->amount : Money();
    d.remainingAfter = d.totalDue - d.collectedBefore - d.currentAmount;
    // The cast comes before the subtraction: for an empty list it gives -1, where the unsigned
    // size would wrap round to a huge number.
    d.lastStep = index >= int(tenders.size()) - 1;
    d.allCollected = tab.hasReceipt();
    return d;
}

// The order of the checks is their priority. A receipt outranks everything, and the approved view
// outranks an error, so an error can't replace the check mark during the pause.
PaymentCollectionPane::Content PaymentCollectionPane::contentFor(const SectionState& tab) const {
    if (tab.hasReceipt()) return Content::success;
    const auto& tenders = tab.payment.tenders;
    const int index = tab.payment.collectionIndex;
    if (index < 0 || index >= int(tenders.size())) return Content::progress;
    if (showCardSuccess_) return Content::cardApproved;
    if (tab.payment.collectionError) return Content::error;
    return tenders[std::size_t(index)].isCard() ? Content::cardWaiting : Content::cash;
}

// A builder from the dependencies replaces the usual pane. If the cart is gone, an empty widget is
// returned so that the caller still has something to put into its layout.
QWidget* PaymentCollectionPane::successPane(const SectionState& tab, bool narrow, QWidget* parent) {
    SuccessInputs inputs;
    inputs.receipt = tab.payment.completedReceiptData;
    inputs.pdf = receiptPdf_;
    inputs.orderId = QString::number(tab.order.id);
    // A pane made anew without the finalisation's result: the receipt carries the number.
    inputs.referenceNumber = referenceNumber_.isEmpty() && inputs.receipt ? inputs.receipt->invoiceNumber : referenceNumber_;
    inputs.narrow = narrow;
    if (deps_.successPane) return deps_.successPane(inputs, parent);
    if (!orders_) return new QWidget(parent);
    return new PaymentSuccessPane(*orders_, inputs.receipt, inputs.pdf, inputs.orderId, inputs.referenceNumber,
                                  inputs.narrow, nullptr, parent);
}

void PaymentCollectionPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The width decides between the layouts and sizes their parts; a change of height alone is
    // left to the layouts.
    if (event->size().width() != event->oldSize().width()) render();
}

// Draws the active tab and may be called at any time, since the step's view is replaced only when
// its key changes. It ends by queueing the start of the step it has drawn.
void PaymentCollectionPane::render() {
    const std::optional<SectionState> shown = activeTab();
    if (!shown) {
        layouts_->hide();
        content_ = Content::nothing;
        return;
    }
    layouts_->show();
    const SectionState& tab = *shown;
    // A finished tab whose sale this pane did not store (made anew, or finalised by an earlier pane):
    // the finaliser kept the reference number and the PDF.
    if (tab.hasReceipt() && resultTab_ != tab.order.id) {
        // Recorded before the lookup, so the finaliser is asked once per tab even when it has no
        // result. The old number and PDF are cleared first, or they would appear on this tab's
        // success pane.
        resultTab_ = tab.order.id;
        referenceNumber_.clear();
        receiptPdf_.reset();
        if (auto done = deps_.finalizer ? deps_.finalizer->completedResult(tab.order.id) : std::nullopt) {
            referenceNumber_ = done->referenceNumber;
            receiptPdf_ = done->pdf;
        }
    }
    const Derived d = derive(tab);
    const bool wide = isWideLayout();
    content_ = contentFor(tab);

    const bool cancelling = tab.payment.isCancelling;
    QPointer<PaymentCollectionPane> self(this);
    // The handlers hold the pane through a QPointer, so a late call does nothing once the pane is
    // gone.
    CollectionStepView::Inputs in;
    in.kind = content_;
    in.step = tab.payment.collectionIndex + 1;
    in.steps = int(tab.payment.tenders.size());
    in.amount = amountText(d.currentAmount);
    in.message = tab.payment.collectionError.value_or(QString());
    in.onConfirm = [self] { if (self) self->onCashConfirmed(); };
    // During the cooldown no handler is passed, which disables the retry button. While a
    // cancellation runs, the same is done for the cancel handler.
    if (!retryCooldown_) in.onRetry = [self] { if (self) self->onRetryCard(); };
    if (!cancelling) in.onCancel = [self] { if (self) self->onCancelCollection(); };
    in.narrow = !wide;
    in.terminalUnavailable =
        content_ == Content::error && nearPay_ && std::holds_alternative<NearPayInitFailed>(nearPay_->state());
    // Names what the step's view depends on. Comparing it keeps the view across renders that
    // change none of it, as a new view would restart the badge's animation each time the cart
    // changes.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                            .arg(int(content_))
                            .arg(in.terminalUnavailable)
                            .arg(wide)
                            .arg(tab.payment.collectionIndex)
                            .arg(in.message)
                            .arg(cancelling)
                            .arg(retryCooldown_)
                            .arg(tab.order.id)
                            .arg(d.current ? d.current->id : QString());

    if (wide) {
        layouts_->setCurrentWidget(wide_);
        const ColorScheme& scheme = ctx::colorScheme(this);
        divider_->setStyleSheet(QStringLiteral("background: %1;")
                                    .arg((scheme.primaryFixed.isValid() ? scheme.primaryFixed : scheme.primary).name()));
        // The share is taken from the screen's width and not the pane's: a screen 1280 wide gives
        // 512. The left side gets what remains.
        right_->setFixedWidth(std::max(1, int(ctx::deviceSizeWidth(this) * 0.4)));
        left_->setTab(tab, d.totalDue, d.remainingAfter, d.lastStep, d.allCollected);
        // One key serves the three places where content can stand. It contains the wide flag, so
        // crossing between the layouts always makes the content again where it is now shown.
        if (key != shownRightKey_) {
            shownRightKey_ = key;
            clearLayout(rightLayout_);
            shownRight_ = content_ == Content::success ? successPane(tab, false, right_) : new CollectionStepView(in, right_);
            rightLayout_->addWidget(shownRight_);
        }
    } else if (content_ == Content::success) {
        layouts_->setCurrentWidget(narrowSuccess_);
        if (key != shownRightKey_) {
            shownRightKey_ = key;
            clearLayout(narrowSuccess_->layout());
            shownRight_ = successPane(tab, true, narrowSuccess_);
            narrowSuccess_->layout()->addWidget(shownRight_);
        }
    } else {
        layouts_->setCurrentWidget(narrow_);
        narrow_->paintCard();
        narrow_->setDots(int(tab.payment.tenders.size()), tab.payment.collectionIndex);
        if (key != shownRightKey_) {
            shownRightKey_ = key;
            shownRight_ = new CollectionStepView(in, narrow_);
            narrow_->setContent(shownRight_);
        }
    }
    scheduleStart();
}

// Queued so that events aren't added to the cart from inside its own state change. Several renders
// before the event loop runs lead to one start, and the call is dropped if the pane is destroyed
// first.
void PaymentCollectionPane::scheduleStart() {
    if (startScheduled_) return;
    startScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before starting, so that a render caused by the start can queue the next
            // one.
            startScheduled_ = false;
            startIfDue();
        },
        Qt::QueuedConnection);
}

// Starts nothing unless the tab is in the collecting view with a valid step. An error or a running
// cancellation also holds the step back until the cashier or the cart clears it.
void PaymentCollectionPane::startIfDue() {
    const std::optional<SectionState> tab = activeTab();
    if (!tab || tab->hasReceipt() || tab->viewMode != PosViewMode::collecting) return;
    const int index = tab->payment.collectionIndex;
    if (index < 0 || index >= int(tab->payment.tenders.size())) return;
    if (tab->payment.collectionError || tab->payment.isCancelling) return;
    startCurrentStep();
}

// startedStepIndex_ holds the step that was started, or -1 when none counts as started. Setting it
// back to -1 is how the other methods allow the same step to start again at the next render.
void PaymentCollectionPane::startCurrentStep() {
    const std::optional<SectionState> tab = activeTab();
    if (!tab) return;
    const auto& tenders = tab->payment.tenders;
    const int index = tab->payment.collectionIndex;
    if (index < 0 || index >= int(tenders.size()) || index == startedStepIndex_) return;
    // An approved card's pause decides what follows. Its approval also reaches the cart as a status,
    // and taking that for a tender collected before a pause would skip the next step unseen.
    if (approvalPause_) return;
    startedStepIndex_ = index;
    showCardSuccess_ = false;
    const TenderEntity& tender = tenders[std::size_t(index)];
    if (tender.status == TenderStatus::approved) {
        // Collected before a pause: skipped without being shown.
        startedStepIndex_ = -1;
        advanceOrFinalize(*tab);
        return;
    }
    // Cash waits for onCashConfirmed() with no time limit, so the timeout below is for cards only.
    if (!tender.isCard()) return;
    // Set by onRetryCard(), which has already sent the retry. Sending the tender again from here
    // would ask the terminal for the same amount twice.
    if (retryPending_) {
        // The terminal's holder is retrying already.
        retryPending_ = false;
        startedStepIndex_ = -1;
    } else if (nearPay_) {
        const NearPayState state = nearPay_->state();
        // After one card of a split payment, its approval can still be the terminal's state when
        // the next card's turn comes, so it counts as ready too.
        if (std::holds_alternative<NearPayReady>(state) || std::holds_alternative<NearPayPurchaseApproved>(state)) {
            nearPay_->add(NearPayProcessTender{tender.id, tender.amount});
        } else {
            // In these states the terminal doesn't get ready by itself, so it is initialised anew.
            // In the remaining ones the step just waits.
            const bool restart = std::holds_alternative<NearPayUninitialized>(state) ||
                                 std::holds_alternative<NearPayInitFailed>(state) ||
                                 std::holds_alternative<NearPayReversalSucceeded>(state) ||
                                 std::holds_alternative<NearPayReversalFailed>(state) ||
                                 std::holds_alternative<NearPayReconciled>(state) ||
                                 std::holds_alternative<NearPayReconcileFailed>(state);
            if (restart) nearPay_->add(NearPayReInitialize{});
            // The tender wasn't sent, so the step counts as not started. When the terminal reports
            // ready, onTerminalState() renders and the step is tried again. While a purchase is
            // being processed the index is kept, so nothing is sent on top of it.
            if (!std::holds_alternative<NearPayProcessing>(state)) startedStepIndex_ = -1;
        }
    }
    // Covers the wait for a terminal that isn't ready as well as the charge itself.
    startTimeout();
}

// With two tenders, index 0 advances and index 1 finalises. The advance returns as a state change
// of the cart, which renders and so starts the next step.
void PaymentCollectionPane::advanceOrFinalize(const SectionState& tab) {
    const bool last = tab.payment.collectionIndex >= int(tab.payment.tenders.size()) - 1;
    if (!last) {
        orders_->add(PosOrdersAdvanceCollectionStep{tab.order.id});
        return;
    }
    finalizeOrder();
}

void PaymentCollectionPane::startTimeout() {
    timeoutTimer_ = clock_.singleShot(kStepTimeout, [this] { onStepTimeout(); });
}

// Harmless when no timeout is running.
void PaymentCollectionPane::cancelTimeout() { timeoutTimer_.reset(); }

// The dismissal of the terminal races against a time limit, and whichever ends first puts the
// error into the cart. A tab that has finished or already shows an error is left alone.
void PaymentCollectionPane::onStepTimeout() {
    timeoutTimer_.reset();  // fired (safe inside its own callback)
    const std::optional<SectionState> tab = activeTab();
    if (!tab || tab->hasReceipt() || tab->payment.collectionError) return;
    // Kept for the report, so the error reaches the tab that timed out even if another one is
    // active by then.
    const qint64 tabId = tab->order.id;
    // Dismiss the terminal for at most 5 s, whatever it answers, then show the error.
    auto reported = std::make_shared<bool>(false);
    QPointer<PaymentCollectionPane> self(this);
    // The limit's timer and the finished dismissal each call a copy of this. The flag is shared
    // between the copies, so only the first call sets the error.
    auto report = [self, reported, tabId] {
        if (*reported) return;
        *reported = true;
        if (!self || !self->orders_) return;
        // Stops the limit's timer when the dismissal finished before it.
        self->dismissLimit_.reset();
        self->orders_->add(PosOrdersSetCollectionError{kNotResponding, tabId});
    };
    dismissLimit_ = clock_.singleShot(kDismissLimit, report);
    // This coroutine captures nothing and takes what it needs as parameters. Parameters are copied
    // into the coroutine's frame, while captures would be gone with the lambda once
    // onStepTimeout() returns.
    auto dismiss = [](std::shared_ptr<NearPayServiceContract> terminal, std::function<void()> then) -> QCoro::Task<> {
        co_await dismissTerminal(std::move(terminal));
        then();
    };
    detached(dismiss(deps_.terminal, report));
}

// Applies a terminal state to the current step. Purchase results carry a tender id and are ignored
// when it isn't the current tender's, so a late answer can't settle another step.
void PaymentCollectionPane::onTerminalState(const NearPayState& state) {
    const std::optional<SectionState> tab = activeTab();
    if (!tab || tab->hasReceipt()) return;
    const auto& tenders = tab->payment.tenders;
    const int index = tab->payment.collectionIndex;
    if (index < 0 || index >= int(tenders.size())) return;
    const TenderEntity& current = tenders[std::size_t(index)];
    if (std::holds_alternative<NearPayReady>(state)) {
        // An error holds the step back in startIfDue(), so it is cleared once the terminal is
        // ready again.
        if (tab->payment.collectionError) orders_->add(PosOrdersSetCollectionError{std::nullopt, tab->order.id});
        startedStepIndex_ = -1;
        render();
    } else if (const auto* approved = std::get_if<NearPayPurchaseApproved>(&state)) {
        if (approved->tenderId == current.id) onCardApproved();
    } else if (const auto* failed = std::get_if<NearPayPurchaseFailed>(&state)) {
        if (failed->tenderId == current.id) onCardFailed(failed->message);
    } else if (const auto* initFailed = std::get_if<NearPayInitFailed>(&state)) {
        // A failed initialisation names no tender. It matters only while a card is due; a cash
        // step carries on without the terminal.
        if (current.isCard()) onCardFailed(initFailed->message);
    }
}

// Confirming only moves the collection on: to the next tender, or to finalising the sale after the
// last one.
void PaymentCollectionPane::onCashConfirmed() {
    const std::optional<SectionState> tab = activeTab();
    if (!tab || tab->hasReceipt()) return;
    advanceOrFinalize(*tab);
}

// The timeout ends first, so it can't report an error during the pause. The start queued by
// render() runs after this method returns and so finds approvalPause_ already set, which keeps the
// step from being started again.
void PaymentCollectionPane::onCardApproved() {
    cancelTimeout();
    showCardSuccess_ = true;
    render();
    approvalPause_ = clock_.singleShot(kApprovedPause, [this] { afterApprovalPause(); });
}

void PaymentCollectionPane::afterApprovalPause() {
    // Released first, because startCurrentStep() refuses to start anything while the pause is set.
    approvalPause_.reset();
    const std::optional<SectionState> tab = activeTab();
    if (!tab) return;
    const bool last = tab->payment.collectionIndex >= int(tab->payment.tenders.size()) - 1;
    if (!last) {
        // Cleared before the advance, or the next step would be drawn as an approved card.
        showCardSuccess_ = false;
        orders_->add(PosOrdersAdvanceCollectionStep{tab->order.id});
        return;
    }
    finalizeOrder();  // the approved view stays while the sale is stored
}

// The error goes into the cart and not straight to the screen. It comes back as a state change
// that shows the error view, and startIfDue() then leaves the step alone until a retry or a
// cancel.
void PaymentCollectionPane::onCardFailed(const QString& message) {
    cancelTimeout();
    const std::optional<SectionState> tab = activeTab();
    orders_->add(PosOrdersSetCollectionError{message, tab ? std::optional<qint64>(tab->order.id) : std::nullopt});
}

// Sends the current tender to the terminal again. The cooldown is set before any event is added,
// so the renders that follow already show the retry as disabled and a second tap returns at once.
void PaymentCollectionPane::onRetryCard() {
    if (retryCooldown_) return;
    const std::optional<SectionState> tab = activeTab();
    if (!tab) return;
    const int index = tab->payment.collectionIndex;
    if (index < 0 || index >= int(tab->payment.tenders.size())) return;
    const TenderEntity tender = tab->payment.tenders[std::size_t(index)];
    retryCooldown_ = true;
    // When the cooldown ends, the cleared key makes render() build a new view that has the retry
    // handler again.
    retryCooldownTimer_ = clock_.singleShot(kRetryCooldown, [this] {
        retryCooldownTimer_.reset();
        retryCooldown_ = false;
        shownRightKey_.clear();
        render();
    });
    // Clearing the error brings back the waiting view and lets startIfDue() pass again.
    orders_->add(PosOrdersSetCollectionError{std::nullopt, tab->order.id});
    startedStepIndex_ = -1;
    // Tells startCurrentStep() that the request below is already on its way. It must be set before
    // the queued start runs.
    retryPending_ = true;
    if (nearPay_) nearPay_->add(NearPayRetryTender{tender.id, tender.amount});
    startTimeout();
    render();
}

void PaymentCollectionPane::onCancelCollection() {
    // Stopped before asking, so the timeout can't put its error behind the open dialog.
    cancelTimeout();
    const std::optional<SectionState> tab = activeTab();
    if (!tab || tab->payment.isCancelling) return;
    // With locked payments the cashier has to choose in a dialog first; without them the
    // collection is cancelled straight away. A dialog from the dependencies takes the place of the
    // usual one.
    if (tab->hasLockedPayments()) {
        CancelDialog dialog = deps_.cancelDialog;
        if (!dialog) {
            const CancelPaymentServices services{orders_.data(), nearPay_.data(), deps_.terminal.get(), &clock_};
            dialog = [services](QWidget* context, SectionState shown) {
                return showCancelPaymentDialog(context, std::move(shown), services);
            };
        }
        // The dialog gets the tab as it is now, while its answer may come much later. The
        // coroutine therefore holds the pane through a QPointer and not through this.
        detached(runCancelDialog(QPointer<PaymentCollectionPane>(this), std::move(dialog), *tab));
        return;
    }
    startedStepIndex_ = -1;
    orders_->add(PosOrdersCancelCollection{});
}

QCoro::Task<> PaymentCollectionPane::runCancelDialog(QPointer<PaymentCollectionPane> pane, CancelDialog dialog,
                                                     SectionState tab) {
    // Read before the tab is moved into the dialog below.
    const qint64 tabId = tab.order.id;
    QWidget* context = pane.data();
    auto asking = dialog(context, std::move(tab));
    const std::optional<CancelDialogResult> choice = co_await std::move(asking);
    // The pane may have been destroyed while the dialog was open, and its answer then has no one
    // to act on it.
    if (!pane) co_return;
    pane->onCancelAnswer(tabId, choice);
}

// Closing the dialog without an answer counts as going on with the payment, and nothing changes.
void PaymentCollectionPane::onCancelAnswer(qint64 tabId, std::optional<CancelDialogResult> choice) {
    if (!choice || *choice == CancelDialogResult::continuePaying) return;
    // A step may have started its timeout again while the dialog was open.
    cancelTimeout();
    startedStepIndex_ = -1;
    // After a reversal, the collection is cancelled first and the tab removed second. The other
    // answer pauses instead: the tab stays, and tenders already approved are skipped when the
    // collection resumes.
    if (*choice == CancelDialogResult::reversed) {
        orders_->add(PosOrdersCancelCollection{});
        orders_->add(PosOrdersRemoveTab{QString::number(tabId)});
    } else {
        orders_->add(PosOrdersPauseCollection{});
    }
}

// Reached from the cash button, from the end of an approval pause and from a skipped last tender.
// The flag lets only one run go at a time, so a second tap on confirm can't store the sale twice;
// onFinalized() clears it.
void PaymentCollectionPane::finalizeOrder() {
    if (isFinalizing_ || !deps_.finalizer) return;
    const std::optional<SectionState> tab = activeTab();
    if (!tab) return;
    isFinalizing_ = true;
    detached(runFinalize(QPointer<PaymentCollectionPane>(this), deps_.finalizer, *tab));
}

QCoro::Task<> PaymentCollectionPane::runFinalize(QPointer<PaymentCollectionPane> pane,
                                                 std::shared_ptr<OrderFinalizer> finalizer, SectionState tab) {
    // The finaliser outlives the pane: the sale is stored and the tab completed either way.
    const qint64 tabId = tab.order.id;
    auto finalizing = finalizer->finalize(std::move(tab));
    const OrderFinalizer::FinalizeResult result = co_await std::move(finalizing);
    // With the pane gone, the result isn't lost: a new pane's render() asks the finaliser for it
    // through completedResult().
    if (!pane) co_return;
    pane->onFinalized(tabId, result);
}

// Clears the guard whatever the outcome, so a failed sale can be finalised again.
void PaymentCollectionPane::onFinalized(qint64 tabId, const OrderFinalizer::FinalizeResult& result) {
    isFinalizing_ = false;
    if (result.outcome == OrderFinalizer::Outcome::completed) {
        // Marks the result as this tab's, so render() keeps it and doesn't ask the finaliser
        // again.
        resultTab_ = tabId;
        referenceNumber_ = result.referenceNumber;
        receiptPdf_ = result.pdf;
        // The receipt may already have reached the cart and been drawn before this result came.
        // Clearing the key makes the success pane again with this number and PDF.
        shownRightKey_.clear();
    } else if (result.outcome == OrderFinalizer::Outcome::failed) {
        // The approved view was left standing while the sale was being stored, and a failure takes
        // it down.
        showCardSuccess_ = false;
    }
    // Shown whatever the outcome, so a completed sale can carry a message as well.
    if (result.message) showCustomSnackBarOverlay(this, ctx::tr2(this, result.message->en, result.message->ar), true);
    render();
}
