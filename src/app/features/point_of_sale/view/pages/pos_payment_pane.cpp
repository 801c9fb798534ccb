/*
 * Lets the cashier split the active tab's total over cash and card tenders and then start
 * collecting them. The tenders, the selected one and the typed amount live in the orders bloc:
 * taps and keys add events to it, and its state changes come back through `render`, which redraws
 * from the current state. A wide and a narrow layout are both built in the constructor and share
 * the same handlers, but only the shown one is refreshed. Separately, `loadConfig` reads the open
 * POS session, which decides the methods on offer and whether validating is possible at all.
 */
#include "features/point_of_sale/view/pages/pos_payment_pane.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStyle>
#include <QUuid>
#include <QVBoxLayout>

#include "features/point_of_sale/application/active_pos_session_use_case.h"
#include "core/helpers/detached.h"
#include "core/services/logging/logger_logging.h"
#include "features/point_of_sale/application/order_finalization.h"
#include "features/point_of_sale/view/near_pay_bloc.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "features/point_of_sale/view/widgets/pos_keypad.h"
#include "features/point_of_sale/view/widgets/pos_paint.h"
#include "features/point_of_sale/view/widgets/price_slot.h"
#include "features/point_of_sale/view/widgets/tender_tile.h"
#include "core/constant/app_localizations.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

// A row without a stored configuration gives an entity with the default one; a stored
// configuration that cannot be parsed fails the whole conversion, so the caller can tell the two
// apart.
Result<PosSessionEntity> PosSessionToEntity::toEntity(const db::PosSession& row) {
    PosSessionEntity entity;
    entity.id = row.id;
    if (row.posConfiguration) {
        Result<PosConfigurationEntity> configuration = PosConfigurationEntity::fromJsonString(*row.posConfiguration);
        if (!configuration) return std::unexpected(configuration.error());
        entity.configuration = std::move(*configuration);
    }
    return entity;
}

namespace {

const QColor kIndigo(0xFF4F46E5);

// Validate presses of every payment pane: one at a time.
bool validating = false;

// A method button: the wide pane's outlined card with an icon and a label, or the narrow
// layout's tinted chip.
class MethodButton : public QAbstractButton {
public:
    // The accent decides the form as well as the colour: with one the button is a 48 px tinted
    // chip, without one a 64 px outlined card.
    MethodButton(QString icon, std::optional<QColor> accent, QWidget* parent)
        : QAbstractButton(parent), icon_(std::move(icon)), accent_(accent) {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(accent ? 48 : 64);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        const QFontMetricsF metrics(ctx::font(this, TextRole::titleSmall, 700));
        // The 72 is the 22 px icon, the 10 px gap and 40 px of side room, matching what
        // `paintEvent` draws: a 60 px label asks for 132 px.
        return {int(metrics.horizontalAdvance(text())) + 72, height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& scheme = ctx::colorScheme(this);
        const QColor ink = accent_ ? *accent_ : scheme.primary;
        // The half-pixel inset centres the 1 px outline on whole pixels; on the bare rectangle
        // half of the line would fall outside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (accent_) {
            p.setPen(QPen(withAlpha(ink, 0.35), 1));
            p.setBrush(withAlpha(ink, underMouse() ? 0.16 : 0.1));
        } else {
            p.setPen(QPen(scheme.outlineVariant, 1));
            p.setBrush(underMouse() ? scheme.surfaceContainerHigh : scheme.surfaceContainerLowest);
        }
        p.drawRoundedRect(box, 12, 12);
        const QFont font = ctx::font(this, TextRole::titleSmall, 700);
        const QFontMetricsF metrics(font);
        const double icon = 22;
        // Icon and label are centred as one group. In a 200 px button with a 60 px label the group
        // is 92 px and starts at 54: left to right the icon takes 54 to 76 and the label starts at
        // 86; right to left the label starts at 54 and the icon at 124.
        const double width = icon + 10 + metrics.horizontalAdvance(text());
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const double start = box.center().x() - width / 2;
        const QRectF iconBox(rtl ? start + width - icon : start, box.center().y() - icon / 2, icon, icon);
        KitIcons::paint(p, iconBox, icon_, ink, 1.8);
        p.setFont(font);
        p.setPen(accent_ ? ink : scheme.onSurface);
        p.drawText(QRectF(rtl ? start : start + icon + 10, box.top(), width - icon - 10, box.height()),
                   Qt::AlignVCenter | Qt::AlignHCenter, text());
    }
    // The hover look is read from `underMouse()` during painting, so entering and leaving must
    // each ask for a repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    QString icon_;
    std::optional<QColor> accent_;
};

// The primary filled button, in the colours of the theme where it stands.
void styleFilled(QPushButton* button) {
    const ColorScheme& scheme = ctx::colorScheme(button);
    // The maximum still carries the height `filledButton` fixed, whatever the style sheet does to
    // the minimum. It has to be read first, and fixing the height again at the end lets the next
    // theme change find it here too.
    const int height = button->maximumHeight();
    // Not the window sheet's tap-target minimum and padding, which leave the label a box shorter than its line.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 14px; "
                                         "min-height: 0px; padding: 0px 16px; }"
                                         "QPushButton:disabled { background: %3; color: %4; }")
                              .arg(scheme.primary.name(), scheme.onPrimary.name(),
                                   withAlpha(scheme.onSurface, 0.12).name(QColor::HexArgb),
                                   withAlpha(scheme.onSurface, 0.38).name(QColor::HexArgb)));
    // Polishing is forced now so that it cannot happen later and undo the height set on the next
    // line.
    button->ensurePolished();
    button->setFixedHeight(height);  // the style sheet's polish resets the minimum
}

// Leaves the button without its colours: `restyle` adds them through `styleFilled`, which relies
// on the height fixed here.
QPushButton* filledButton(int height, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setFixedHeight(height);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Said above Validate while no POS session is open.
KitText* noSessionNote(const QString& name, QWidget* parent) {
    // Starts empty and hidden; `render` gives it its text and shows it while `sessionMissing_` is
    // set.
    auto* note = new KitText(QString(), TextRole::titleSmall, parent);
    note->setObjectName(name);
    note->setColor(ThemeColor([](const QWidget* x) { return ctx::colorScheme(x).error; }));
    note->setAlignment(Qt::AlignCenter);
    note->setMaxLines(2);
    note->hide();
    return note;
}

// The narrow layout's total: a gradient strip, the label and the figure, shrunk to fit.
class TotalCard : public QWidget {
public:
    explicit TotalCard(QWidget* parent) : QWidget(parent) { setFixedHeight(96); }
    void setAmount(Money amount) {
        // The test for empty text matters for the first call: `amount_` starts as a default
        // `Money`, so a first total of zero would otherwise count as unchanged and leave the card
        // blank.
        if (amount == amount_ && !text_.isEmpty()) return;
        amount_ = amount;
        text_ = amount.text(2);
        update();
    }
    QString amountText() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setLayoutDirection(layoutDirection());
        const ColorScheme& scheme = ctx::colorScheme(this);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(scheme.outlineVariant, 1));
        p.setBrush(scheme.surfaceContainerLowest);
        p.drawRoundedRect(box, 14, 14);
        QLinearGradient strip(box.topLeft(), box.topRight());
        strip.setColorAt(0, scheme.primary);
        strip.setColorAt(1, scheme.tertiary);
        p.setPen(Qt::NoPen);
        p.setBrush(strip);
        p.drawRoundedRect(QRectF(box.left() + 14, box.top() + 1, box.width() - 28, 4), 2, 2);
        pos_paint::textLine(p, QRectF(16, 14, width() - 32, 20), ctx::loc(this).pos_total().toUpper(),
                            ctx::font(this, TextRole::labelMedium, 700), scheme.onSurfaceVariant);
        QFont figure = ctx::font(this, TextRole::displaySmall, 800);
        const double room = width() - 32;
        // Tries the font two pixels smaller each time until the figure fits: from 36 it goes 36,
        // 34, 32 and so on. The last size tried from there is 14, which is used even if the figure
        // is still too wide. A font set in points reports a pixel size of -1, skips the loop and
        // keeps its own size.
        for (int size = figure.pixelSize(); size > 12; size -= 2) {
            figure.setPixelSize(size);
            if (sar_amount::width(text_, figure) <= room) break;
        }
        const QRectF figureBox(16, 38, room, height() - 46);
        sar_amount::paint(p, figureBox, text_, figure, scheme.onSurface,
                         layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft, layoutDirection());
    }

private:
    Money amount_;
    QString text_;
};

// A narrow status strip: icon, text and the amount at the far end.
class StatusStrip : public QWidget {
public:
    // The values index the `tones` table in `paintEvent`, so their order and the table's rows must
    // change together.
    enum class Kind { change, remaining, complete };
    explicit StatusStrip(QWidget* parent) : QWidget(parent) { setFixedHeight(44); }
    // Also makes the strip visible again, since `render` hides it while the tab has no tenders.
    void display(Kind kind, const QString& text, const QString& amount) {
        kind_ = kind;
        text_ = text;
        amount_ = amount;
        setVisible(true);
        update();
    }
    QString text() const { return text_; }
    QString amount() const { return amount_; }

protected:
    void paintEvent(QPaintEvent*) override {
        struct Tone {
            QRgb background, accent, darkBackground, darkAccent;
            const char* icon;
        };
        // Rows in the order of `Kind`: change, remaining, complete. Each holds the light
        // background and accent, the dark pair, and the icon's name.
        static const Tone tones[] = {{0xFFDBEAFE, 0xFF3B82F6, 0xFF1E40AF, 0xFF60A5FA, "info-circle"},
                                     {0xFFFEF3C7, 0xFFF59E0B, 0xFF92400E, 0xFFFBBF24, "alert-triangle"},
                                     {0xFFD1FAE5, 0xFF059669, 0xFF065F46, 0xFF34D399, "circle-check"}};
        const Tone& tone = tones[int(kind_)];
        const bool dark = ctx::isDark(this);
        const QColor background = dark ? withAlpha(QColor::fromRgba(tone.darkBackground), 0.15) : QColor::fromRgba(tone.background);
        const QColor accent = QColor::fromRgba(dark ? tone.darkAccent : tone.accent);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setLayoutDirection(layoutDirection());
        p.setPen(Qt::NoPen);
        p.setBrush(background);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        const Qt::LayoutDirection dir = layoutDirection();
        // Positions below are written left to right and mirrored here for right-to-left text: in a
        // 300 px strip the 20 px icon at 12 moves to 268.
        auto visual = [&](QRectF r) { return QRectF(QStyle::visualRect(dir, rect(), r.toRect())); };
        KitIcons::paint(p, visual(QRectF(12, (height() - 20) / 2.0, 20, 20)), QString::fromLatin1(tone.icon), accent, 1.8);
        const QFont amountFont = ctx::font(this, TextRole::titleMedium, 800);
        // The amount is measured first because the text gets what it leaves. In a 300 px strip an
        // 80 px amount takes 208 to 288, and the text runs from 40 to 196, 12 px short of it.
        const double amountWidth = sar_amount::width(amount_, amountFont) + 2;
        sar_amount::paint(p, visual(QRectF(width() - 12 - amountWidth, 0, amountWidth, height())), amount_, amountFont, accent,
                          Qt::AlignLeft, dir);
        pos_paint::textLine(p, visual(QRectF(40, 0, width() - 64 - amountWidth, height())), text_,
                            ctx::font(this, TextRole::titleSmall, 700), accent);
    }

private:
    Kind kind_ = Kind::remaining;
    QString text_;
    QString amount_;
};

// The wide start and end panes' surfaces.
class Surface : public QWidget {
public:
    Surface(bool filled, QWidget* parent) : QWidget(parent), filled_(filled) {}

protected:
    void paintEvent(QPaintEvent*) override {
        // An unfilled surface paints nothing, so whatever lies behind it shows through.
        if (!filled_) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ctx::colorScheme(this).surfaceContainerHighest);
        p.drawRoundedRect(QRectF(rect()), 16, 16);
    }

private:
    bool filled_;
};

// Wraps the tile column in a vertical scroller that keeps it as wide as the viewport. The scroll
// area takes ownership of `tiles`, which is why `tileHost` can make it without a parent.
QScrollArea* tileScroller(QWidget* tiles, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // `setWidget` turns on background filling for the tile column, so the second selector makes
    // that column transparent as well as the scroll area itself.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setWidget(tiles);
    return scroll;
}

QWidget* tileHost(int spacing) {
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    // The stretch stays the last item and pushes the tiles to the top. `syncTiles` inserts in
    // front of it, so tile i is also layout item i.
    column->addStretch();
    return host;
}

}  // namespace

// Handles to the wide layout's widgets, which belong to their Qt parents and not to this struct.
// `tiles` follows the tenders by position whenever this layout is rendered.
struct PaymentPane::Wide {
    QWidget* root = nullptr;
    Surface* end = nullptr;
    QHBoxLayout* row = nullptr;
    QFrame* divider = nullptr;
    PriceSlot* total = nullptr;
    QWidget* tileHost = nullptr;
    std::vector<TenderTile*> tiles;
    KitText* remainingLabel = nullptr;
    PriceSlot* remaining = nullptr;
    MethodButton* card = nullptr;
    MethodButton* cash = nullptr;
    PosKeypad* keypad = nullptr;
    KitText* noSession = nullptr;
    QPushButton* validate = nullptr;
};

// The narrow counterpart of `Wide`, with the same ownership. `validate` is made after the other
// widgets `restyle` touches, so a non-null pointer there means that the layout is ready to be
// styled.
struct PaymentPane::Narrow {
    QWidget* root = nullptr;
    KitText* title = nullptr;
    QLabel* orderPill = nullptr;
    TotalCard* total = nullptr;
    KitText* breakdown = nullptr;
    QWidget* tileHost = nullptr;
    QScrollArea* tileScroll = nullptr;
    std::vector<TenderTile*> tiles;
    StatusStrip* strip = nullptr;
    QWidget* chips = nullptr;
    MethodButton* card = nullptr;
    MethodButton* cash = nullptr;
    QFrame* handle = nullptr;
    PosKeypad* keypad = nullptr;
    KitText* noSession = nullptr;
    QPushButton* validate = nullptr;
};

// `orders` is held by reference and must outlive the pane. `nearPay` and `session` may be null:
// without the first no terminal failures are reported, without the second no session is read and
// all methods stay on offer.
PaymentPane::PaymentPane(PosOrdersBloc& orders, NearPayBloc* nearPay, ActivePosSessionUseCase* session,
                         QWidget* parent)
    : QWidget(parent), orders_(orders), nearPay_(nearPay), session_(session), wide_(std::make_unique<Wide>()),
      narrow_(std::make_unique<Narrow>()) {
    setObjectName(QStringLiteral("paymentPane"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    // Both keypads get a copy of this handler, so a key does the same in either layout.
    auto keyTap = [this](const KeypadKey& key) { onKeyTap(key); };

    // Wide: the start pane with the total, the tenders and the remaining amount; the end pane with
    // the methods, the keypad and Validate.
    {
        Wide& w = *wide_;
        w.root = new QWidget(this);
        w.root->setObjectName(QStringLiteral("paymentWide"));
        w.row = new QHBoxLayout(w.root);
        w.row->setContentsMargins(16, 16, 16, 16);
        w.row->setSpacing(0);
        auto* start = new Surface(false, w.root);
        start->setObjectName(QStringLiteral("paymentStartPane"));
        auto* column = new QVBoxLayout(start);
        column->setContentsMargins(8, 8, 8, 8);
        column->setSpacing(10);
        w.total = new PriceSlot(SarPrice::Style{TextRole::headlineLarge, {}, 800, {}}, {}, start);
        w.total->setObjectName(QStringLiteral("paymentTotal"));
        column->addWidget(w.total, 0, Qt::AlignLeading);
        w.tileHost = tileHost(8);
        column->addWidget(tileScroller(w.tileHost, start), 1);
        w.divider = new QFrame(start);
        w.divider->setFixedHeight(1);
        column->addWidget(w.divider);
        auto* remainingRow = new QHBoxLayout;
        w.remainingLabel = new KitText(QString(), TextRole::titleLarge, start);
        w.remainingLabel->setObjectName(QStringLiteral("paymentRemainingLabel"));
        w.remainingLabel->setWeight(700);
        w.remaining = new PriceSlot(SarPrice::Style{TextRole::displaySmall, {}, 800, {}}, {}, start);
        w.remaining->setObjectName(QStringLiteral("paymentRemaining"));
        remainingRow->addWidget(w.remainingLabel);
        remainingRow->addStretch();
        remainingRow->addWidget(w.remaining);
        column->addLayout(remainingRow);
        w.row->addWidget(start, 1);
        // This spacer is item 1 of the row, and `chooseLayout` reaches it by that index to resize
        // it. Putting anything before it would make that lookup hit the wrong item.
        w.row->addSpacing(20);

        w.end = new Surface(true, w.root);
        w.end->setObjectName(QStringLiteral("paymentEndPane"));
        auto* endColumn = new QVBoxLayout(w.end);
        endColumn->setContentsMargins(14, 14, 14, 14);
        endColumn->setSpacing(10);
        w.card = new MethodButton(QStringLiteral("credit-card"), std::nullopt, w.end);
        w.card->setObjectName(QStringLiteral("paymentCardButton"));
        connect(w.card, &QAbstractButton::clicked, this, [this] { onCardTap(); });
        w.cash = new MethodButton(QStringLiteral("cash"), std::nullopt, w.end);
        w.cash->setObjectName(QStringLiteral("paymentCashButton"));
        connect(w.cash, &QAbstractButton::clicked, this, [this] { onCashTap(); });
        endColumn->addWidget(w.card);
        endColumn->addWidget(w.cash);
        w.keypad = new PosKeypad(KeypadKey::paymentKeypad(), keyTap, std::nullopt, w.end);
        w.keypad->setObjectName(QStringLiteral("paymentKeypad"));
        w.keypad->setMinimumHeight(4 * 52);
        endColumn->addWidget(w.keypad, 1);
        w.noSession = noSessionNote(QStringLiteral("paymentNoSession"), w.end);
        endColumn->addWidget(w.noSession);
        w.validate = filledButton(60, w.end);
        w.validate->setObjectName(QStringLiteral("paymentValidate"));
        connect(w.validate, &QPushButton::clicked, this, [this] { onValidate(); });
        endColumn->addWidget(w.validate);
        // Added without a stretch factor: `chooseLayout` gives this pane a fixed width and the
        // start pane takes the rest.
        w.row->addWidget(w.end);
        // The wide layout must be added first: `chooseLayout` uses stack index 0 for wide and 1
        // for narrow.
        stack_->addWidget(w.root);
    }

    // Narrow: one column from the title to Validate.
    {
        Narrow& n = *narrow_;
        n.root = new QWidget(this);
        n.root->setObjectName(QStringLiteral("paymentNarrow"));
        auto* column = new QVBoxLayout(n.root);
        column->setContentsMargins(12, 10, 12, 12);
        column->setSpacing(10);
        auto* subheader = new QHBoxLayout;
        n.title = new KitText(QString(), TextRole::titleLarge, n.root);
        n.title->setObjectName(QStringLiteral("paymentTitle"));
        n.title->setWeight(800);
        subheader->addWidget(n.title);
        subheader->addStretch();
        n.orderPill = new QLabel(n.root);
        n.orderPill->setObjectName(QStringLiteral("paymentOrderPill"));
        n.orderPill->setTextFormat(Qt::PlainText);
        subheader->addWidget(n.orderPill);
        column->addLayout(subheader);
        n.total = new TotalCard(n.root);
        n.total->setObjectName(QStringLiteral("paymentTotalCard"));
        column->addWidget(n.total);
        n.breakdown = new KitText(QString(), TextRole::labelMedium, n.root);
        n.breakdown->setObjectName(QStringLiteral("paymentBreakdownHeading"));
        n.breakdown->setWeight(700);
        n.breakdown->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
        column->addWidget(n.breakdown);
        n.tileHost = tileHost(6);
        n.tileScroll = tileScroller(n.tileHost, n.root);
        column->addWidget(n.tileScroll, 1);
        n.strip = new StatusStrip(n.root);
        n.strip->setObjectName(QStringLiteral("paymentStatusStrip"));
        column->addWidget(n.strip);
        // The chips have a host of their own so that `render` can hide the whole row when neither
        // method is offered.
        n.chips = new QWidget(n.root);
        auto* chipRow = new QHBoxLayout(n.chips);
        chipRow->setContentsMargins(0, 0, 0, 0);
        chipRow->setSpacing(10);
        n.card = new MethodButton(QStringLiteral("credit-card"), kIndigo, n.chips);
        n.card->setObjectName(QStringLiteral("paymentCardChip"));
        connect(n.card, &QAbstractButton::clicked, this, [this] { onCardTap(); });
        n.cash = new MethodButton(QStringLiteral("cash"), QColor(0xFF059669), n.chips);
        n.cash->setObjectName(QStringLiteral("paymentCashChip"));
        connect(n.cash, &QAbstractButton::clicked, this, [this] { onCashTap(); });
        chipRow->addWidget(n.card, 1);
        chipRow->addWidget(n.cash, 1);
        column->addWidget(n.chips);
        auto* sheet = new Surface(true, n.root);
        auto* sheetColumn = new QVBoxLayout(sheet);
        sheetColumn->setContentsMargins(10, 8, 10, 10);
        sheetColumn->setSpacing(8);
        n.handle = new QFrame(sheet);
        n.handle->setFixedSize(40, 4);
        sheetColumn->addWidget(n.handle, 0, Qt::AlignHCenter);
        n.keypad = new PosKeypad(KeypadKey::paymentKeypad(), keyTap, std::nullopt, sheet);
        n.keypad->setObjectName(QStringLiteral("paymentKeypadNarrow"));
        n.keypad->setFixedHeight(4 * 44);
        sheetColumn->addWidget(n.keypad);
        column->addWidget(sheet);
        n.noSession = noSessionNote(QStringLiteral("paymentNoSessionNarrow"), n.root);
        column->addWidget(n.noSession);
        n.validate = filledButton(52, n.root);
        n.validate->setObjectName(QStringLiteral("paymentValidateNarrow"));
        connect(n.validate, &QPushButton::clicked, this, [this] { onValidate(); });
        column->addWidget(n.validate);
        stack_->addWidget(n.root);
    }

    // Handlers that add events rely on this connection and do not call `render` themselves.
    connect(&orders_, &BlocBase::stateChanged, this, [this] { render(); });
    if (nearPay_) {
        connect(nearPay_, &BlocBase::stateChanged, this, [this] {
            // Failures that arrive while the pane is hidden are dropped, so no message pops up for
            // a screen the cashier has left.
            if (!nearPay_ || !isVisible()) return;
            if (const auto* failed = std::get_if<NearPayInitFailed>(&nearPay_->state()))
                showCustomSnackBarOverlay(this, failed->message, true);
        });
    }
    // Picks the layout once here, so the right one is in place before the first styling below;
    // later changes come through `resizeEvent`.
    chooseLayout();
    // Texts, fonts and token colours, now and on every change of language or theme where the pane
    // stands.
    ThemeFollower::install(this, [this] {
        // `render` belongs in this list because texts that depend on the tab, such as the
        // remaining or change label, are set there and not in `retranslate`.
        retranslate();
        restyle();
        render();
    });
    // Runs on its own, so the pane is usable before the session is known; until then
    // `isMethodEnabled` accepts each method.
    detached(loadConfig());
}

// Sets the texts that do not depend on the tab, in both layouts, so the hidden one is already in
// the right language when it is switched to.
void PaymentPane::retranslate() {
    const AppLocalizations& loc = ctx::loc(this);
    for (MethodButton* card : {wide_->card, narrow_->card}) card->setText(loc.pos_credit_card());
    for (MethodButton* cash : {wide_->cash, narrow_->cash}) cash->setText(loc.pos_cash());
    for (QPushButton* validate : {wide_->validate, narrow_->validate}) {
        validate->setText(loc.pos_validate());
        validate->setFont(ctx::font(this, TextRole::titleMedium, 700));
    }
    narrow_->title->setText(loc.pos_pay());
    narrow_->orderPill->setFont(ctx::font(this, TextRole::labelMedium, 700));
}

void PaymentPane::restyle() {
    // Palette and style events can reach `changeEvent` while the constructor is still running,
    // when these pointers are null.
    if (!wide_->validate || !narrow_->validate) return;  // still being built
    const ColorScheme& scheme = ctx::colorScheme(this);
    styleFilled(wide_->validate);
    styleFilled(narrow_->validate);
    wide_->divider->setStyleSheet(QStringLiteral("background: %1;").arg(scheme.outlineVariant.name()));
    narrow_->handle->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(scheme.outline.name()));
    narrow_->orderPill->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 11px; padding: 3px 12px; }")
                                          .arg(withAlpha(scheme.primary, 0.1).name(QColor::HexArgb), scheme.primary.name()));
}

void PaymentPane::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // `restyle` sets style sheets on child widgets only, and their style events go to those
    // children, so this does not call itself in a loop.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) restyle();
}

void PaymentPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Reads the session again each time the pane is shown, as it may have been opened or closed
    // meanwhile. The flag keeps a show that comes before the constructor's read has finished from
    // starting a second read.
    if (configurationLoaded_) detached(loadConfig());
}

// Defined here, where `Wide` and `Narrow` are complete types, because the unique pointers need
// that to delete them.
PaymentPane::~PaymentPane() = default;

// Reads the open session and then updates `sessionMissing_` and `configuration_` together. A
// failed read changes neither, so a passing error does not block validating.
QCoro::Task<> PaymentPane::loadConfig() {
    // The pane can be destroyed during the wait below, so this guard is tested before any member
    // is touched afterwards; the failure branch gets by without it because it only logs.
    QPointer<PaymentPane> self(this);
    ActivePosSessionUseCase* session = session_;
    if (!session) co_return;
    const Result<std::optional<db::PosSession>> read = co_await session->read();
    if (!read) {
        LoggerLogging::root().warning(
            QStringLiteral("Payment methods: the open session could not be read (%1); every method is offered.")
                .arg(read.error().message(false)));
        co_return;
    }
    if (!self) co_return;
    const std::optional<db::PosSession>& row = *read;
    // A successful read without a row means that no session is open. That is not the same as a
    // failed read: it disables Validate and shows the note.
    sessionMissing_ = !row.has_value();
    // Stays empty when there is no row or its configuration cannot be parsed, and replaces the
    // earlier value either way. An empty configuration means all methods are offered, so a damaged
    // one does not leave the cashier without a way to take payment.
    std::optional<PosConfigurationEntity> configuration;
    if (row) {
        Result<PosSessionEntity> session = PosSessionToEntity::toEntity(*row);
        if (session) configuration = session->configuration;
        else
            LoggerLogging::root().warning(QStringLiteral("Payment methods: the session configuration was not read (%1); every "
                                                         "method is offered.")
                                              .arg(session.error().message(false)));
    }
    configuration_ = std::move(configuration);
    configurationLoaded_ = true;
    render();
}

bool PaymentPane::isMethodEnabled(const QString& method) const {
    return !configuration_ || configuration_->offersPaymentMethod(method);
}

// The id is made on this side so that `addTender` can select the new tender in its next event
// without waiting for the bloc to report it.
QString PaymentPane::newTenderId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Used by `render` to enable the button and again by `onValidate` at the press, so both follow the
// same rule. It needs an open session, a tab that can be validated, and card tenders that do not
// exceed the total: with a total of 100, cards of 120 are refused.
bool PaymentPane::validateAllowed() const {
    if (sessionMissing_) return false;
    const PosOrdersState& state = orders_.state();
    if (!state.hasTabs()) return false;
    const SectionState& tab = state.activeTab();
    return tab.canValidate() && !order_finalization::cardsExceedTotal(tab.payment.tenders, tab.total());
}

// Selects a tender and loads its amount into the typing buffer. A positive amount goes in marked
// as pre-filled, so the next digit replaces it; for zero the buffer starts empty and unmarked, and
// digits simply build up.
void PaymentPane::selectTender(const QString& id, Money amount) {
    if (amount > Money()) orders_.add(PosOrdersUpdatePaymentInput{amount.text(2), id, true});
    else orders_.add(PosOrdersUpdatePaymentInput{QString(), id, false});
}

// A tab gets one cash tender from this button: when there already is one, the tap selects it for
// editing and adds nothing.
void PaymentPane::onCashTap() {
    const PosOrdersState& state = orders_.state();
    if (!state.hasTabs()) return;
    for (const TenderEntity& tender : state.activeTab().payment.tenders) {
        if (tender.method == QStringLiteral("Cash")) {
            selectTender(tender.id, tender.amount);
            return;
        }
    }
    addTender(QStringLiteral("Cash"));
}

// Unlike cash, several card tenders may be added, one per card, but not while a tender of the tab
// is pending.
void PaymentPane::onCardTap() {
    const PosOrdersState& state = orders_.state();
    if (!state.hasTabs() || state.activeTab().hasPendingTender()) return;
    addTender(QStringLiteral("Card"));
}

void PaymentPane::addTender(const QString& method) {
    // The new tender is offered what is still unpaid: with 60 of 100 covered it starts at 40. If
    // the tab is fully paid or overpaid it starts at zero, never below. Reads the active tab
    // unchecked, so callers must first make sure there is one.
    const Money remaining = orders_.state().activeTab().remaining();
    const QString id = newTenderId();
    const Money amount = remaining > Money() ? remaining : Money();
    orders_.add(PosOrdersAddTender{method, amount, id});
    // Must follow the add, as it refers to the tender by the id that event introduces.
    selectTender(id, amount);
}

// Copies the typed text into the tender's amount; text that does not parse as money counts as
// zero.
void PaymentPane::syncTenderAmount(PosOrdersBloc& orders, const QString& tenderId, const QString& text) {
    orders.add(PosOrdersUpdateTender{tenderId, Money::parse(text).value_or(Money())});
}

// Edits the selected tender's amount through a text buffer, so that half-typed input such as `7.`
// can exist. The key is ignored when no tender is selected or the selected id is no longer in the
// list.
void PaymentPane::onKeyTap(const KeypadKey& key) {
    const PosOrdersState& state = orders_.state();
    if (!state.hasTabs()) return;
    const PaymentState& payment = state.activeTab().payment;
    if (!payment.selectedTenderId) return;
    const QString id = *payment.selectedTenderId;
    const auto selected = std::ranges::find_if(payment.tenders, [&id](const TenderEntity& t) { return t.id == id; });
    if (selected == payment.tenders.end()) return;
    // A card's amount can be typed only while it is idle; in any other status it has to stay as it
    // is.
    if (selected->isCard() && selected->status != TenderStatus::idle) return;

    QString buffer = payment.amountBuffer;
    const bool preFilled = payment.isPreFilled;
    switch (key.type) {
    case KeypadKeyType::number: {
        // A pre-filled amount is a suggestion that the first digit replaces: `50.00` followed by 7
        // gives `7`, not `50.007`.
        if (preFilled) buffer.clear();
        const qsizetype dot = buffer.indexOf(QLatin1Char('.'));
        // Stops at two decimals: `7.2` has one digit after the dot and takes another, `7.25` has
        // two and the key is ignored.
        if (dot >= 0 && buffer.size() - dot - 1 >= 2) return;
        buffer += key.label;
        break;
    }
    case KeypadKeyType::dot:
        // A dot typed over a pre-filled amount starts a new one at `0.`; a second dot in the same
        // buffer is ignored.
        if (preFilled) buffer = QStringLiteral("0");
        if (buffer.contains(QLatin1Char('.'))) return;
        buffer += QLatin1Char('.');
        // Only the buffer is sent: the tender keeps its amount until a later key that also calls
        // `syncTenderAmount`.
        orders_.add(PosOrdersUpdatePaymentInput{buffer, id, false});
        return;
    case KeypadKeyType::backspace:
        // On a pre-filled amount one press clears all of it; otherwise it takes off the last
        // character, so `7.25` becomes `7.2`.
        if (preFilled) buffer.clear();
        else if (buffer.isEmpty()) return;
        else buffer.chop(1);
        break;
    // On this keypad the sign key works as a clear key: the buffer is emptied, and the sync below
    // takes the tender's amount down with it.
    case KeypadKeyType::toggleSign: buffer.clear(); break;
    case KeypadKeyType::selectField: return;
    case KeypadKeyType::quickAdd: {
        // Adds to the current amount even when it is pre-filled: `50.00` with a key worth 10 gives
        // `60.00`. The sum is marked as pre-filled in turn, so further quick keys keep adding
        // while a digit starts over.
        const Money sum = Money::parse(buffer).value_or(Money()) + key.value.value_or(Money());
        buffer = sum.text(2);
        orders_.add(PosOrdersUpdatePaymentInput{buffer, id, true});
        syncTenderAmount(orders_, id, buffer);
        return;
    }
    }
    orders_.add(PosOrdersUpdatePaymentInput{buffer, id, false});
    syncTenderAmount(orders_, id, buffer);
}

// Tapping the selected tender deselects it, after which `onKeyTap` ignores keys; tapping another
// one selects it with its amount pre-filled.
void PaymentPane::onTenderTap(const TenderEntity& tender) {
    const PosOrdersState& state = orders_.state();
    if (!state.hasTabs()) return;
    if (state.activeTab().payment.selectedTenderId == tender.id) {
        orders_.add(PosOrdersUpdatePaymentInput{QString(), std::nullopt, false});
        return;
    }
    selectTender(tender.id, tender.amount);
}

void PaymentPane::onRemove(const TenderEntity& tender) {
    // A card payment that is pending or approved has to stay in the list; idle cards and cash can
    // be taken out.
    if (tender.isCard() && (tender.status == TenderStatus::pending || tender.status == TenderStatus::approved)) return;
    const PosOrdersState& state = orders_.state();
    if (!state.hasTabs()) return;
    const PaymentState& payment = state.activeTab().payment;
    // The selection is dropped before the tender, so `selectedTenderId` does not go on naming one
    // that has been removed.
    if (payment.selectedTenderId == tender.id) orders_.add(PosOrdersUpdatePaymentInput{QString(), std::nullopt, false});
    // The remove event takes a position, so the tender is looked up by id in the current list.
    for (std::size_t i = 0; i < payment.tenders.size(); ++i) {
        if (payment.tenders[i].id == tender.id) {
            orders_.add(PosOrdersRemoveTender{int(i)});
            return;
        }
    }
}

void PaymentPane::onValidate() {
    // The flag is shared by all payment panes and covers only the time of this call: a press that
    // arrives while the event is being added is dropped.
    if (validating) return;
    validating = true;
    // Resets the flag on whatever path the method is left, an exception included; otherwise
    // Validate would stay dead in all panes.
    struct Clear {
        ~Clear() { validating = false; }
    } clear;
    // Cards alone above the total cannot be given change: validating is refused.
    if (validateAllowed()) orders_.add(PosOrdersBeginCollection{});
}

// Finds the tender a tile stands for at the moment of the tap, and gives null when there is no tab
// or the list has become shorter. The pointer goes into the bloc's state, so use it at once and do
// not store it.
const TenderEntity* PaymentPane::tenderAt(int index) const {
    const PosOrdersState& state = orders_.state();
    if (!state.hasTabs()) return nullptr;
    const auto& tenders = state.activeTab().payment.tenders;
    return index >= 0 && index < int(tenders.size()) ? &tenders[std::size_t(index)] : nullptr;
}

// Brings one layout's tiles in line with the tenders by position. Existing tiles are reused and
// only the difference in number is created or deleted: with three tiles and one tender the last
// two go, and the first is given that tender's data.
void PaymentPane::syncTiles(std::vector<TenderTile*>& tiles, QWidget* host, int height, bool compact) {
    const PosOrdersState& state = orders_.state();
    // A named empty list lets the choice below bind a reference without copying the tenders.
    static const std::vector<TenderEntity> none;
    const auto& tenders = state.hasTabs() ? state.activeTab().payment.tenders : none;
    const std::optional<QString> selected = state.hasTabs() ? state.activeTab().payment.selectedTenderId : std::nullopt;
    auto* column = static_cast<QVBoxLayout*>(host->layout());
    while (tiles.size() > tenders.size()) {
        delete tiles.back();
        tiles.pop_back();
    }
    while (tiles.size() < tenders.size()) {
        // The callbacks keep the position and not the tender, because after a removal the same
        // tile can show another one; `tenderAt` finds the current tender at each tap.
        const int index = int(tiles.size());
        auto* tile = new TenderTile(
            height, compact,
            [this, index] {
                if (const TenderEntity* t = tenderAt(index)) onTenderTap(*t);
            },
            [this, index] {
                if (const TenderEntity* t = tenderAt(index)) onRemove(*t);
            },
            host);
        column->insertWidget(index, tile);
        tiles.push_back(tile);
    }
    for (std::size_t i = 0; i < tenders.size(); ++i) {
        const TenderEntity& t = tenders[i];
        // With no selection the comparison is false for each tile, so none is highlighted.
        tiles[i]->setData({t.method, t.amount, selected == t.id, t.status, t.cardScheme});
    }
}

// Redraws the shown layout from the current state and leaves the hidden one stale; `chooseLayout`
// calls this again after a switch. Without a tab the amounts are zero and Validate is disabled.
void PaymentPane::render() {
    const PosOrdersState& state = orders_.state();
    const SectionState* tab = state.hasTabs() ? &state.activeTab() : nullptr;
    const Money total = tab ? tab->total() : Money();
    const Money remaining = tab ? tab->remaining() : Money();
    // A negative remainder means change is due: a total of 80 with 100 in cash leaves -20.
    const bool overpaid = remaining < Money();
    const bool allowed = validateAllowed();
    const AppLocalizations& loc = ctx::loc(this);
    if (layout_ == Layout::wide) {
        Wide& w = *wide_;
        w.total->setAmount(total);
        syncTiles(w.tiles, w.tileHost, 60, false);
        w.remainingLabel->setText(overpaid ? loc.pos_change() : loc.pos_remaining());
        w.remainingLabel->setColor(overpaid ? ThemeColor([](const QWidget* x) { return ctx::colors(x).success; })
                                            : ThemeColor([](const QWidget* x) { return ctx::colorScheme(x).error; }));
        w.remaining->setAmount(remaining);
        w.card->setVisible(hasCard());
        w.cash->setVisible(hasCash());
        w.noSession->setText(loc.pos_no_open_session());
        w.noSession->setVisible(sessionMissing_);
        w.validate->setEnabled(allowed);
        return;
    }
    Narrow& n = *narrow_;
    // `bidi::ltr` keeps the `#` in front of the number when the surrounding text runs right to
    // left.
    n.orderPill->setText(loc.pos_order() + QLatin1Char(' ') +
                         bidi::ltr(QLatin1Char('#') + (tab ? QString::number(tab->order.id) : QString())));
    n.total->setAmount(total);
    const std::size_t count = tab ? tab->payment.tenders.size() : 0;
    n.breakdown->setText(loc.pos_payment_breakdown().toUpper() + QStringLiteral(" (") + bidi::ltr(QString::number(count)) +
                         QStringLiteral(")"));
    n.breakdown->setVisible(count > 0);
    syncTiles(n.tiles, n.tileHost, 52, true);
    // For a total of 100: no tenders hides the strip, 60 tendered shows 40 remaining, 120 shows
    // change, and exactly 100 shows complete with a zero amount.
    if (count == 0) n.strip->setVisible(false);
    else if (overpaid) n.strip->display(StatusStrip::Kind::change, loc.pos_change(), remaining.text(2));
    else if (remaining > Money()) n.strip->display(StatusStrip::Kind::remaining, loc.pos_remaining(), remaining.text(2));
    else n.strip->display(StatusStrip::Kind::complete, loc.pos_payment_complete(), Money().text(2));
    n.card->setVisible(hasCard());
    n.cash->setVisible(hasCash());
    n.chips->setVisible(hasCard() || hasCash());
    n.noSession->setText(loc.pos_no_open_session());
    n.noSession->setVisible(sessionMissing_);
    n.validate->setEnabled(allowed);
}

// Follows the same rule as `chooseLayout`, and the two must be kept equal. The pane's own width
// picks the case, but the share is taken of the device width: on a 1200 px device a pane of 1180
// px or more gives 396, a narrower one 380. The narrow layout has no end pane and gives 0.
int PaymentPane::endPaneWidth() const {
    if (layout_ != Layout::wide) return 0;
    return width() >= 1180 ? int(0.33 * ctx::deviceSizeWidth(this)) : 380;
}

void PaymentPane::chooseLayout() {
    const Layout next = width() >= 920 ? Layout::wide : Layout::narrow;
    if (next == Layout::wide) {
        // Sizes are set before the early return below because they can change while the layout
        // stays wide.
        wide_->end->setFixedWidth(width() >= 1180 ? int(0.33 * ctx::deviceSizeWidth(this)) : 380);
        // Item 1 is the spacer between the two panes, 24 px on a 1200 px device. A layout does not
        // notice a changed spacer, hence the `invalidate`.
        wide_->row->itemAt(1)->spacerItem()->changeSize(int(0.02 * ctx::deviceSizeWidth(this)), 0);
        wide_->row->invalidate();
    }
    // The stack is checked as well because it starts on page 0, the first one added, whatever
    // `layout_` says; comparing `layout_` alone could leave the wrong page showing.
    if (next == layout_ && stack_->currentIndex() == (next == Layout::wide ? 0 : 1)) return;
    layout_ = next;
    stack_->setCurrentIndex(next == Layout::wide ? 0 : 1);
    // The layout that has just come up was not refreshed while hidden, so it must be filled now.
    render();
}

void PaymentPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    chooseLayout();
}

// This and the accessors after it answer for the layout that is showing, so what they return
// changes when the pane crosses the 920 px limit.
QAbstractButton* PaymentPane::validateButton() const {
    return layout_ == Layout::wide ? static_cast<QAbstractButton*>(wide_->validate) : narrow_->validate;
}
QAbstractButton* PaymentPane::cashButton() const {
    return layout_ == Layout::wide ? static_cast<QAbstractButton*>(wide_->cash) : narrow_->cash;
}
QAbstractButton* PaymentPane::cardButton() const {
    return layout_ == Layout::wide ? static_cast<QAbstractButton*>(wide_->card) : narrow_->card;
}
PosKeypad* PaymentPane::keypad() const { return layout_ == Layout::wide ? wide_->keypad : narrow_->keypad; }
// The list is a copy but the tiles are not: a later `syncTiles` may delete some of them, so do not
// keep the pointers.
std::vector<TenderTile*> PaymentPane::tiles() const { return layout_ == Layout::wide ? wide_->tiles : narrow_->tiles; }
QString PaymentPane::totalText() const {
    return layout_ == Layout::wide ? wide_->total->amountText() : narrow_->total->amountText();
}
QString PaymentPane::remainingLabel() const {
    if (layout_ == Layout::wide) return wide_->remainingLabel->text();
    // `isVisibleTo` asks whether the strip itself is hidden, whether or not the pane is on screen.
    // A hidden strip still holds its last text, so an empty string is returned in its place.
    return narrow_->strip->isVisibleTo(narrow_->root) ? narrow_->strip->text() : QString();
}
QString PaymentPane::remainingAmount() const {
    if (layout_ == Layout::wide) return wide_->remaining->amountText();
    return narrow_->strip->isVisibleTo(narrow_->root) ? narrow_->strip->amount() : QString();
}
