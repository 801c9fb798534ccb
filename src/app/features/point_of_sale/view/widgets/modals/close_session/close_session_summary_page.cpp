/*
 * Draws the first step of closing a session: the session's figures, the counted cash and card, the
 * closing note and the footer that leads on. The figures sit in data_; an edit of a count or the
 * note runs publish, which works out the differences and writes them to the shared
 * CloseSessionValues, whose change signals bring renderFooter and through it renderFigures. Two
 * live watches add the unsent and the failed orders, and a count that falls to zero fetches the
 * figures again. The widgets must be built before the first render or publish, because those
 * methods use them without a null check. Refreshing and reporting run as coroutines that check
 * that the page still exists after they wait.
 */
#include "features/point_of_sale/view/widgets/modals/close_session/close_session_summary_page.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVariantAnimation>

#include "core/constant/app_localizations.h"
#include "core/constant/count_text.h"
#include "core/helpers/detached.h"
#include "features/point_of_sale/application/close_session_use_case.h"
#include "features/point_of_sale/view/close_session/close_session_figures.h"
#include "features/point_of_sale/application/daily_sales_report.h"
#include "features/point_of_sale/view/widgets/modals/close_session/close_session_widgets.h"
#include "features/point_of_sale/view/widgets/modals/pos_dialog_modal_sheet.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/framed_field_box.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/display/missing_value.h"

using namespace close_session_figures;

namespace {

// Measured with ctx::deviceSizeWidth: at 920 the three footer buttons stand in one row, at 919
// they stack in a column.
constexpr int kWideButtons = 920;
// Compared with QString::size, which counts UTF-16 units, so a character outside the basic plane,
// such as most emoji, uses two of the 255.
constexpr int kNoteLimit = 255;

// The colour helpers return a function of the widget, not a colour. The theme is read when that
// function is called, so a paint after a theme change gets the new colour.
ThemeColor neutral() {
    return [](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; };
}
ThemeColor green() {
    return [](const QWidget* w) { return ctx::colors(w).success; };
}
ThemeColor red() {
    return [](const QWidget* w) { return ctx::colorScheme(w).error; };
}
ThemeColor primary() {
    return [](const QWidget* w) { return ctx::colorScheme(w).primary; };
}

// The same text goes into the labels and into the two count fields, from where countedAmount reads
// it back. A change of format here therefore also reaches the computed differences.
QString amount(Money value) { return value.text(2); }

// A difference row: a check below a cent, an up arrow for a surplus, a down arrow for a shortage.
void showDifference(CloseSessionRow* row, Money difference) {
    // The size is tested before the sign, so a negative remainder too small to count still gets
    // the neutral check. Counted 95.00 against an expected 100.00 gives -5.00: a difference,
    // negative, so a red down arrow.
    const bool any = isDifference(difference);
    const ThemeColor color = !any ? neutral() : difference.isNegative() ? red() : green();
    row->setGlyph(!any ? QStringLiteral("check") : difference.isNegative() ? QStringLiteral("arrow-down")
                                                                             : QStringLiteral("arrow-up"),
                  color);
    row->setValue(bidi::ltr(fmtDiff(difference)), color);
}

// A rounded tile with a small label over a value.
QWidget* infoCell(const QString& label, const QString& value, const QString& objectName, QWidget* parent) {
    auto* cell = new QWidget(parent);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* caption = new KitText(label, TextRole::labelSmall, cell);
    caption->setColor(neutral());
    column->addWidget(caption);
    auto* text = new KitText(value, TextRole::bodyMedium, cell);
    // The name goes on the value's label and not on the cell, so buildBody can look up the opening
    // time's label by it and fix its width.
    text->setObjectName(objectName);
    text->setWeight(600);
    column->addWidget(text);
    return cell;
}

// A block's title with its total and the riyal sign.
KitText* blockTitle(QBoxLayout* column, const QString& title, QWidget* parent) {
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* name = new KitText(title, TextRole::titleSmall, parent);
    name->setWeight(700);
    row->addWidget(name, 1);
    // Starts empty and is handed back to the caller, which keeps it so that renderFigures can fill
    // in the amount. The title's stretch of 1 pushes the total and the sign to the far end.
    auto* total = new KitText(QString(), TextRole::titleSmall, parent);
    total->setWeight(700);
    row->addWidget(total);
    row->addWidget(new SarIcon(14, std::nullopt, parent));
    column->addLayout(row);
    return total;
}

// A panel drawn as a rounded card in the container colour.
class Card : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& scheme = ctx::colorScheme(this);
        QPainterPath path;
        // The half-pixel inset puts the middle of the 1-pixel outline on pixel centres. In a card
        // 100 wide the path runs from 0.5 to 99.5, so the stroke fills the first and last pixel
        // columns and is not clipped at the edge.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        painter.fillPath(path, scheme.surfaceContainerLowest);
        painter.setPen(QPen(scheme.outlineVariant, 1));
        painter.drawPath(path);
    }
};

// A tinted bar: red-toned with a difference, green-toned without one (also the sync banner).
class TintedBar : public QWidget {
public:
    explicit TintedBar(QWidget* parent) : QWidget(parent) {}
    // Keeps the colour source rather than a colour, so paintEvent asks for it with each paint.
    // Until the first call the bar paints nothing and only its children show.
    void setTint(ThemeColor tint) {
        tint_ = std::move(tint);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!tint_) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // One tint gives both tones: 12 % opacity for the fill and 40 % for the outline, so the
        // page's own background shows through in either state.
        QColor fill = tint_(this);
        QColor border = fill;
        fill.setAlphaF(0.12);
        border.setAlphaF(0.4);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.fillPath(path, fill);
        painter.setPen(QPen(border, 1));
        painter.drawPath(path);
    }

private:
    ThemeColor tint_;
};

// The "Cash In / Out" row: a chevron that turns a quarter in 200 ms when it opens.
class Chevron : public QWidget {
public:
    explicit Chevron(QWidget* parent) : QWidget(parent), turn_(new QVariantAnimation(this)) {
        setFixedSize(16, 16);
        // The animation only moves angle_; the drawing happens in paintEvent, so each new value
        // has to ask for a repaint.
        connect(turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            angle_ = v.toDouble();
            update();
        });
    }
    void setOpen(bool open) {
        // Stopping first leaves angle_ where the chevron stands at that moment, and the new run
        // starts from there. A tap while it is opening at 40 degrees turns it back from 40 to 0
        // without a jump.
        turn_->stop();
        // A double like angle_, because QVariantAnimation interpolates only between two values of
        // the same type.
        const double target = open ? 90 : 0;
        const int ms = int(AppMotion::fromContext(this, std::chrono::milliseconds(200)).count());
        // With no duration to run, the chevron goes straight to its end position and the animation
        // is not started.
        if (ms <= 0) {
            angle_ = target;
            update();
            return;
        }
        turn_->setStartValue(angle_);
        turn_->setEndValue(target);
        turn_->setDuration(ms);
        turn_->start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The origin moves to the centre so that the turn is about the middle of the icon, which
        // is then drawn from -8 to 8 on both axes.
        painter.translate(width() / 2.0, height() / 2.0);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Both directions must end pointing down. A right chevron gets there by +90 degrees,
        // clockwise in Qt, and the left chevron used in right-to-left layouts by -90.
        painter.rotate(rtl ? -angle_ : angle_);
        KitIcons::paint(painter, QRectF(-8, -8, 16, 16),
                        rtl ? QStringLiteral("chevron-left") : QStringLiteral("chevron-right"),
                        ctx::colorScheme(this).onSurfaceVariant, 2);
    }

private:
    QVariantAnimation* turn_;
    double angle_ = 0;
};

// The body's scroll area asks for the body's whole height, so the sheet grows as far as the
// window allows before it scrolls.
class BodyScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // The height is worked out for the body's preferred width, not taken from QScrollArea's own
    // hint, which is capped at a fixed size.
    QSize sizeHint() const override {
        const QSize inner = widget() ? widget()->sizeHint() : QSize();
        return QSize(inner.width(), heightForWidth(inner.width()));
    }
    // Without this the page's layout would not call heightForWidth and would go by the hint alone,
    // which is wrong as soon as text wraps at another width.
    bool hasHeightForWidth() const override { return widget() != nullptr; }
    // The body's own relayouts reach the page's layout, which caches this area's hint.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // QScrollArea::setWidget already installs the area as an event filter on the body, so no
        // extra installation is needed. The event still goes on to the base class, which needs it
        // to resize the body.
        if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
    int heightForWidth(int width) const override {
        if (!widget()) return 0;
        // The frame is taken off the width before the body is asked and added back to the height.
        // The result is never below the body's own hint: with no frame, a body that needs 500 at
        // this width but hints 620 gets 620.
        const int inner = width - 2 * frameWidth();
        const int body = widget()->hasHeightForWidth() ? widget()->heightForWidth(inner) : widget()->sizeHint().height();
        return std::max(body, widget()->sizeHint().height()) + 2 * frameWidth();
    }
};

}  // namespace

// The order matters. Header, body and footer exist before the signals are connected, since publish
// can set off renderFooter at once. The watches start last, so even an immediate first callback
// finds a complete page. The values object is held by reference and must outlive the page.
CloseSessionSummaryPage::CloseSessionSummaryPage(CloseSessionValues& values, CloseSessionData data,
                                                 CloseSessionServices services, QWidget* parent)
    : QWidget(parent), values_(values), data_(std::move(data)), services_(std::move(services)) {
    setObjectName(QStringLiteral("closeSessionSummaryPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    auto* scroll = new BodyScroll(this);
    scroll->setObjectName(QStringLiteral("closeSessionBody"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body is always as wide as the viewport, so its texts have to wrap or shrink; only the
    // height scrolls.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    QWidget* body = buildBody();
    body->setAutoFillBackground(false);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    column->addWidget(buildFooter());

    // renderFooter reads its whole state again from the values object, so it doesn't matter which
    // signal called it or how often. The braced list compiles only while these signals share one
    // signature.
    for (auto signal : {&CloseSessionValues::hasDifferenceChanged, &CloseSessionValues::allowDifferenceChanged,
                        &CloseSessionValues::totalDifferenceChanged, &CloseSessionValues::pendingOrdersChanged,
                        &CloseSessionValues::closingNoteChanged})
        connect(&values_, signal, this, &CloseSessionSummaryPage::renderFooter);
    connect(&values_, &CloseSessionValues::pendingOrdersChanged, this, &CloseSessionSummaryPage::renderBanner);

    // The first drawing is done by direct calls, so it does not depend on the setters in publish
    // raising a signal. renderFooter comes after publish because it shows what publish has just
    // stored.
    renderFigures();
    publish();
    renderBanner();
    renderFooter();
    // Without the session service the page still shows the figures it was given, but there are no
    // live counts, and retryFailed and refreshFigures return at once.
    if (services_.session) {
        QPointer<CloseSessionSummaryPage> self(this);
        pending_ = services_.session->watchPendingOrders(data_.sessionId, this, [self](const qint64& count) {
            if (self) self->pendingChanged(count);
        });
        failedWatch_ = services_.session->watchFailedOrders(
            data_.sessionId, this, [self](const std::vector<SyncDao::FailedOrder>& failed) {
                if (self) self->failedChanged(failed);
            });
    }
}

CloseSessionSummaryPage::~CloseSessionSummaryPage() = default;

// An opening balance of 200.00 and cash payments of 1350.50 give 1550.50. The block's total, the
// prefilled count and the difference all take it from here, so they cannot drift apart.
Money CloseSessionSummaryPage::expectedCash() const { return data_.openingCashAmount + data_.cashPaymentsTotal; }

QAbstractButton* CloseSessionSummaryPage::closeButton() const { return close_; }
QAbstractButton* CloseSessionSummaryPage::dailySalesButton() const { return daily_; }
// Asks isHidden and not isVisible: isVisible is also false while the page itself is not on screen,
// and the text would then be lost although the banner is switched on.
QString CloseSessionSummaryPage::syncBannerText() const { return banner_->isHidden() ? QString() : bannerText_->text(); }
// The bar stays in the footer in both states, so with matching counts this gives the all-match
// text and not an empty string.
QString CloseSessionSummaryPage::differenceBarText() const { return diffText_->text(); }

QWidget* CloseSessionSummaryPage::buildHeader() {
    PosStickyHeaderConfig config;
    config.isDestructive = true;
    config.title = ctx::tr2(this, QStringLiteral("Close Session"), QStringLiteral("إغلاق نقطة البيع"));
    config.icon = QStringLiteral("logout");
    auto* header = new PosStickyModalHeader(config, this);
    header->setObjectName(QStringLiteral("closeSessionHeader"));
    // The orders and gross sales stand before the close button.
    auto* row = static_cast<QHBoxLayout*>(header->layout());
    auto* summary = new QWidget(header);
    auto* line = new QHBoxLayout(summary);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    headerSummary_ = new KitText(QString(), TextRole::bodySmall, summary);
    headerSummary_->setObjectName(QStringLiteral("closeSessionHeaderSummary"));
    headerSummary_->setColor(neutral());
    line->addWidget(headerSummary_);
    line->addWidget(new SarIcon(12, std::nullopt, summary));
    // Inserting at count minus one puts the summary before the last item. With four items it takes
    // index 3 and the close button moves to 4. This relies on the header having a QHBoxLayout that
    // ends with that button.
    row->insertWidget(row->count() - 1, summary);
    return header;
}

// Listens to textEdited, which setText does not raise. Prefilled or refreshed amounts therefore
// don't count as typed, and correcting the text inside the handler does not call it again. The
// handler compares with cashField_ only when it runs, by which time buildBody has assigned the
// member.
CloseSessionField* CloseSessionSummaryPage::countField(QWidget* parent, const QString& objectName) {
    auto* field = new CloseSessionField(parent);
    BareLineEdit* edit = field->edit();
    edit->setObjectName(objectName);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // What is typed keeps its leading amount: digits, one point, two decimals.
    connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& text) {
        const QString kept = countFieldText(text);
        if (kept != text) {
            // The position is read before setText, which moves the cursor to the end, and is
            // limited to the shorter text. Typing a third decimal to get 12.345 leaves 12.34, and
            // the cursor goes from 6 to 5.
            const int cursor = std::min<int>(edit->cursorPosition(), kept.size());
            edit->setText(kept);
            edit->setCursorPosition(cursor);
        }
        (edit == cashField_ ? cashEdited_ : cardEdited_) = true;
        // The rows are redrawn at once from the fields. When publish then raises a change signal,
        // renderFooter calls renderFigures again, so the note's star and error follow the new
        // difference state.
        renderFigures();
        publish();
    });
    return field;
}

// Builds the scrolling part from top to bottom. Most labels that depend on figures or state start
// empty and are filled by the render methods, so a later setData can replace them without
// rebuilding anything.
QWidget* CloseSessionSummaryPage::buildBody() {
    const AppLocalizations& loc = AppLocalizations::of(this);
    auto* body = new QWidget(this);  // under the page from the start, so it reads the window's theme
    body->setObjectName(QStringLiteral("closeSessionSummaryBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    // Session, cashier and opening time.
    auto* info = new Card(body);
    auto* infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(14, 10, 14, 10);
    infoRow->setSpacing(12);
    // The English locale keeps Latin digits and AM/PM in Arabic as well, and the time is converted
    // to the till's local time. An invalid time shows the missing-value mark.
    QString opened = data_.openedAt.isValid()
                         ? QLocale(QLocale::English).toString(data_.openedAt.toLocalTime(),
                                                              QStringLiteral("dd/MM/yyyy  hh:mm AP"))
                         : missing_value::text();
    // The stamp is a left-to-right run, so in Arabic too it reads date, time, AM/PM.
    if (data_.openedAt.isValid()) opened = bidi::ltr(opened);
    infoRow->addWidget(infoCell(ctx::tr2(this, QStringLiteral("SESSION"), QStringLiteral("الجلسة")),
                                bidi::ltr(u'#' + QString::number(data_.sessionId)), QStringLiteral("closeSessionId"), info));
    infoRow->addWidget(infoCell(ctx::tr2(this, QStringLiteral("CASHIER"), QStringLiteral("الكاشير")),
                                cashierText(data_.cashierName, data_.cashierEmployeeId),
                                QStringLiteral("closeSessionCashier"), info),
                       1);
    QWidget* openedCell = infoCell(ctx::tr2(this, QStringLiteral("OPENED"), QStringLiteral("وقت الفتح")), opened,
                                   QStringLiteral("closeSessionOpenedAt"), info);
    // The session id and the opening time keep their widths; the cashier's name takes the rest.
    if (auto* value = openedCell->findChild<KitText*>(QStringLiteral("closeSessionOpenedAt")))
        value->setMinimumWidth(value->sizeHint().width());
    infoRow->addWidget(openedCell);
    column->addWidget(info);

    // The sync banner, hidden until the first count.
    auto* banner = new TintedBar(body);
    // The member has a more general type because TintedBar is local to this source. renderBanner
    // casts it back without a check, so what is stored here has to be a TintedBar; the same holds
    // for diffBar_ in the footer.
    banner_ = banner;
    banner_->setObjectName(QStringLiteral("closeSessionSyncBanner"));
    auto* bannerRow = new QHBoxLayout(banner_);
    bannerRow->setContentsMargins(12, 8, 12, 8);
    bannerRow->setSpacing(8);
    bannerCheck_ = new CloseSessionGlyph(QStringLiteral("circle-check"), 18, green(), banner_);
    bannerRow->addWidget(bannerCheck_);
    bannerSpinner_ = new AppButtonSpinner(banner_);
    bannerSpinner_->setColorSource([this] { return ctx::colors(this).warning; });
    bannerRow->addWidget(bannerSpinner_);
    bannerText_ = new KitText(QString(), TextRole::bodySmall, banner_);
    bannerText_->setObjectName(QStringLiteral("closeSessionSyncText"));
    bannerText_->setWeight(600);
    bannerRow->addWidget(bannerText_, 1);
    column->addWidget(banner_);

    // The orders whose last send failed, each with its error, and one Retry for them all.
    auto* failed = new Card(body);
    failedBox_ = failed;
    failedBox_->setObjectName(QStringLiteral("closeSessionFailedOrders"));
    auto* failedColumn = new QVBoxLayout(failedBox_);
    failedColumn->setContentsMargins(14, 10, 14, 10);
    failedColumn->setSpacing(6);
    auto* failedHead = new QHBoxLayout();
    failedTitle_ = new KitText(QString(), TextRole::titleSmall, failedBox_);
    failedTitle_->setWeight(700);
    failedTitle_->setColor(ThemeColor([](const QWidget* w) { return ctx::colorScheme(w).error; }));
    failedHead->addWidget(failedTitle_, 1);
    retry_ = new CloseSessionFooterButton(CloseSessionFooterButton::Look::outlined, QStringLiteral("refresh"),
                                          loc.cs_retry(), failedBox_);
    retry_->setObjectName(QStringLiteral("closeSessionRetry"));
    connect(retry_, &QAbstractButton::clicked, this, [this] { retryFailed(); });
    failedHead->addWidget(retry_);
    failedColumn->addLayout(failedHead);
    // The rows have a layout of their own, so failedChanged can empty it completely without
    // touching the title or the Retry button.
    failedRows_ = new QVBoxLayout();
    failedRows_->setSpacing(4);
    failedColumn->addLayout(failedRows_);
    // Stays hidden until failedChanged delivers a list that is not empty.
    failedBox_->hide();
    column->addWidget(failedBox_);

    // Cash.
    auto* cash = new Card(body);
    auto* cashColumn = new QVBoxLayout(cash);
    cashColumn->setContentsMargins(14, 12, 14, 12);
    cashColumn->setSpacing(6);
    expectedCash_ = blockTitle(cashColumn, ctx::tr2(this, QStringLiteral("Cash"), QStringLiteral("نقدي")), cash);
    expectedCash_->setObjectName(QStringLiteral("closeSessionExpectedCash"));
    openingRow_ = new CloseSessionRow(
        ctx::tr2(this, QStringLiteral("Opening Balance"), QStringLiteral("الرصيد الافتتاحي")), neutral(), cash);
    cashPaymentsRow_ = new CloseSessionRow(
        ctx::tr2(this, QStringLiteral("Payments in Cash"), QStringLiteral("المدفوعات نقداً")), neutral(), cash);
    auto* inOut = new CloseSessionRow(ctx::tr2(this, QStringLiteral("Cash In / Out"), QStringLiteral("إدخال / إخراج نقدي")),
                                      neutral(), cash);
    inOut->setObjectName(QStringLiteral("closeSessionCashInOutRow"));
    inOut->setValue(QStringLiteral("+ 0.00"), green());
    inOut->setCursor(Qt::PointingHandCursor);
    auto* chevron = new Chevron(inOut);
    // The chevron goes to the front of the row's existing content; the cast requires
    // CloseSessionRow to use a QHBoxLayout.
    static_cast<QHBoxLayout*>(inOut->layout())->insertWidget(0, chevron);
    cashInOutDetail_ = new QWidget(cash);
    cashInOutDetail_->setObjectName(QStringLiteral("closeSessionCashInOutDetail"));
    auto* detailRow = new QHBoxLayout(cashInOutDetail_);
    detailRow->setContentsMargins(32, 2, 12, 2);
    detailRow->setSpacing(8);
    auto* dash = new KitText(missing_value::text(), TextRole::bodySmall, cashInOutDetail_);
    dash->setColor(neutral());
    detailRow->addWidget(dash);
    auto* none = new KitText(ctx::tr2(this, QStringLiteral("No cash in/out operations"),
                                      QStringLiteral("لا توجد عمليات إدخال أو إخراج")),
                             TextRole::bodySmall, cashInOutDetail_);
    none->setColor(neutral());
    detailRow->addWidget(none, 1);
    cashInOutDetail_->hide();
    // The row opens and closes its detail line on a tap.
    class Tap : public QObject {
    public:
        Tap(QWidget* detail, Chevron* chevron, QObject* parent) : QObject(parent), detail_(detail), chevron_(chevron) {}
        // Only the release of a mouse button toggles the line, and it is consumed. Other events
        // return false and reach the row as usual.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() != QEvent::MouseButtonRelease) return false;
            // isHidden reflects the line's own switch whatever its ancestors do, so the toggle
            // flips reliably. The chevron is set from the state after the flip, which keeps the
            // two in step.
            detail_->setVisible(detail_->isHidden());
            chevron_->setOpen(!detail_->isHidden());
            return true;
        }

    private:
        QWidget* detail_;
        Chevron* chevron_;
    };
    // installEventFilter takes no ownership; the row as parent deletes the filter.
    inOut->installEventFilter(new Tap(cashInOutDetail_, chevron, inOut));
    cashCountedRow_ = new CloseSessionRow(loc.cs_counted(), green(), cash);
    cashDiffRow_ = new CloseSessionRow(loc.cs_difference(), green(), cash);
    cashDiffRow_->setObjectName(QStringLiteral("closeSessionCashDifference"));
    for (QWidget* w : std::initializer_list<QWidget*>{openingRow_, cashPaymentsRow_, inOut, cashInOutDetail_,
                                                     cashCountedRow_, cashDiffRow_})
        cashColumn->addWidget(w);
    column->addWidget(cash);

    // Card.
    auto* card = new Card(body);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(14, 12, 14, 12);
    cardColumn->setSpacing(6);
    cardTotal_ = blockTitle(cardColumn, ctx::tr2(this, QStringLiteral("Card"), QStringLiteral("شبكة")), card);
    cardTotal_->setObjectName(QStringLiteral("closeSessionCardTotal"));
    cardCountedRow_ = new CloseSessionRow(loc.cs_counted(), primary(), card);
    cardDiffRow_ = new CloseSessionRow(loc.cs_difference(), primary(), card);
    cardDiffRow_->setObjectName(QStringLiteral("closeSessionCardDifference"));
    cardColumn->addWidget(cardCountedRow_);
    cardColumn->addWidget(cardDiffRow_);
    column->addWidget(card);

    // The two counts side by side.
    auto* counts = new QHBoxLayout;
    counts->setSpacing(12);
    // The object name decides which member each field becomes: the one ending in CashCount goes to
    // cashField_, the other to cardField_. Renaming the cash field's object without changing that
    // test would leave cashField_ unset.
    for (const auto& [label, name] : {std::pair{loc.cs_cash_count(), QStringLiteral("closeSessionCashCount")},
                                      std::pair{loc.cs_card_count(), QStringLiteral("closeSessionCardCount")}}) {
        auto* group = new QVBoxLayout;
        group->setSpacing(6);
        auto* caption = new KitText(label, TextRole::labelLarge, body);
        caption->setWeight(600);
        group->addWidget(caption);
        CloseSessionField* field = countField(body, name);
        group->addWidget(field);
        (name.endsWith(QStringLiteral("CashCount")) ? cashField_ : cardField_) = field->edit();
        counts->addLayout(group, 1);
    }
    column->addLayout(counts);
    // Both counts start at the expected amounts, so the page opens without a difference: 1550.50
    // less 1550.50 is zero. setText leaves cashEdited_ and cardEdited_ false, so setData may still
    // replace these amounts.
    cashField_->setText(amount(expectedCash()));
    cardField_->setText(amount(data_.cardPaymentsTotal));

    // The closing note.
    noteLabel_ = new KitText(QString(), TextRole::labelLarge, body);
    noteLabel_->setObjectName(QStringLiteral("closeSessionNoteLabel"));
    noteLabel_->setWeight(600);
    column->addWidget(noteLabel_);
    auto* noteBox = new FramedFieldBox(outlinedInputDecoration(this), body);
    noteBox->setObjectName(QStringLiteral("closeSessionNoteBox"));
    auto* noteRow = new QHBoxLayout(noteBox);
    noteRow->setContentsMargins(8, 4, 8, 4);
    // The editor must stay a direct child of the framed box, because renderFigures reaches the box
    // through parentWidget and casts it to FramedFieldBox.
    note_ = new QPlainTextEdit(noteBox);
    note_->setObjectName(QStringLiteral("closeSessionNote"));
    note_->setFrameShape(QFrame::NoFrame);
    note_->viewport()->setAutoFillBackground(false);
    note_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: none; padding: 0px; margin: 0px; }"));
    note_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    note_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control and is not inserted into the note.
    note_->setTabChangesFocus(true);
    // Two lines of text.
    note_->setFont(ctx::font(this, TextRole::bodyMedium));
    // Taken after setFont, since the height depends on the font in use. With a line spacing of 20
    // and a document margin of 4, the box becomes 40 + 8 + 6 = 54 high.
    const int lineHeight = QFontMetrics(note_->font()).lineSpacing();
    note_->setFixedHeight(2 * lineHeight + 2 * int(note_->document()->documentMargin()) + 6);
    noteRow->addWidget(note_);
    connect(note_, &QPlainTextEdit::textChanged, this, [this] {
        // At most 255 characters; no counter.
        if (note_->toPlainText().size() > kNoteLimit) {
            // setPlainText raises textChanged, which would run this handler again from inside
            // itself. With the signal blocked, the publish below runs once with the shortened
            // text. setPlainText also sends the cursor to the start, so it is moved back to the
            // end.
            const QSignalBlocker block(note_);
            note_->setPlainText(note_->toPlainText().left(kNoteLimit));
            note_->moveCursor(QTextCursor::End);
        }
        // Publishing first lets renderFigures read the new state. The direct redraw is there
        // because an edit that changes only outer spaces leaves the trimmed note as it was, so no
        // change signal can be counted on.
        publish();
        renderFigures();
    });
    column->addWidget(noteBox);
    column->addStretch(1);
    return body;
}

// Builds the difference bar and the three buttons. The buttons belong to the footer and get their
// places only in placeButtons, which must therefore run after all three and buttons_ exist.
QWidget* CloseSessionSummaryPage::buildFooter() {
    const AppLocalizations& loc = AppLocalizations::of(this);
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("closeSessionFooter"));
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(16, 10, 16, 16);
    column->setSpacing(10);

    auto* bar = new TintedBar(footer);
    diffBar_ = bar;
    diffBar_->setObjectName(QStringLiteral("closeSessionDifferenceBar"));
    auto* barRow = new QHBoxLayout(diffBar_);
    barRow->setContentsMargins(12, 8, 12, 8);
    barRow->setSpacing(8);
    diffIcon_ = new CloseSessionGlyph(QStringLiteral("circle-check"), 18, green(), diffBar_);
    barRow->addWidget(diffIcon_);
    diffText_ = new KitText(QString(), TextRole::bodySmall, diffBar_);
    diffText_->setObjectName(QStringLiteral("closeSessionDifferenceText"));
    diffText_->setWeight(600);
    diffText_->setMaxLines(2);
    barRow->addWidget(diffText_);
    diffSign_ = new SarIcon(12, std::nullopt, diffBar_);
    barRow->addWidget(diffSign_);
    barRow->addStretch(1);
    allow_ = new QCheckBox(loc.allow_difference(), diffBar_);
    allow_->setObjectName(QStringLiteral("closeSessionAllowDifference"));
    connect(allow_, &QCheckBox::toggled, &values_, &CloseSessionValues::setAllowDifference);
    barRow->addWidget(allow_);
    column->addWidget(diffBar_);

    close_ = new CloseSessionFooterButton(CloseSessionFooterButton::Look::destructive, QStringLiteral("logout"),
                                          loc.pos_close_session(), footer);
    close_->setObjectName(QStringLiteral("closeSessionClose"));
    connect(close_, &QAbstractButton::clicked, this, [this] {
        // The rule is asked again at the click and not inferred from the button's state. The page
        // closes nothing itself; whoever receives closeRequested takes the next step.
        if (values_.closeEnabled()) Q_EMIT closeRequested();
    });
    cashInOut_ = new CloseSessionFooterButton(CloseSessionFooterButton::Look::outlined, QStringLiteral("plus"),
                                              loc.cs_cash_in_out(), footer);
    cashInOut_->setObjectName(QStringLiteral("closeSessionCashInOut"));
    connect(cashInOut_, &QAbstractButton::clicked, this,
            [this] { showCustomSnackBarOverlay(this, AppLocalizations::of(this).pos_coming_soon()); });
    daily_ = new CloseSessionFooterButton(CloseSessionFooterButton::Look::inverse, QStringLiteral("download"),
                                          loc.cs_daily_sales(), footer);
    daily_->setObjectName(QStringLiteral("closeSessionDailySales"));
    // Without a report service there is nothing to generate, and generateReport makes the same
    // check before it starts.
    daily_->setEnabled(services_.report != nullptr);
    connect(daily_, &QAbstractButton::clicked, this, &CloseSessionSummaryPage::generateReport);
    buttons_ = new QBoxLayout(QBoxLayout::TopToBottom);
    buttons_->setSpacing(10);
    column->addLayout(buttons_);
    placeButtons();
    return footer;
}

// Can be called again at any time. Deleting the layout items removes the old stretch but not the
// buttons, which belong to the footer and are simply added again in the new order. wideButtons_
// records the choice for resizeEvent to compare with.
void CloseSessionSummaryPage::placeButtons() {
    wideButtons_ = ctx::deviceSizeWidth(this) >= kWideButtons;
    while (buttons_->count() > 0) delete buttons_->takeAt(0);
    if (wideButtons_) {
        // One row: Close at the start, the other two at the end.
        buttons_->setDirection(QBoxLayout::LeftToRight);
        buttons_->addWidget(close_);
        buttons_->addStretch(1);
        buttons_->addWidget(cashInOut_);
        buttons_->addWidget(daily_);
    } else {
        buttons_->setDirection(QBoxLayout::TopToBottom);
        for (QWidget* b : std::initializer_list<QWidget*>{close_, cashInOut_, daily_}) buttons_->addWidget(b);
    }
}

void CloseSessionSummaryPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The row is rebuilt only when the width crosses the limit: from 900 to 930 it changes, from
    // 930 to 1000 it does not.
    if ((ctx::deviceSizeWidth(this) >= kWideButtons) != wideButtons_) placeButtons();
}

void CloseSessionSummaryPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) update();
}

// The only place where the page writes its counts and note to the shared values. It reads the
// fields afresh, so it can be called after any change, whether typed or set by setData.
void CloseSessionSummaryPage::publish() {
    const Money cashDifference = countedAmount(cashField_->text()) - expectedCash();
    const Money cardDifference = countedAmount(cardField_->text()) - data_.cardPaymentsTotal;
    // Each difference is tested on its own and not the sum. Cash 10.00 short and card 10.00 over
    // add up to 0.00, yet the session still has a difference that needs a reason.
    values_.setHasDifference(isDifference(cashDifference) || isDifference(cardDifference));
    values_.setTotalDifference(cashDifference + cardDifference);
    // The cash count is passed on as an amount; the card count leaves the page only as part of the
    // difference.
    values_.setCountedCash(countedAmount(cashField_->text()));
    values_.setClosingNote(note_->toPlainText().trimmed());
}

// Redraws the labels from data_, the two fields and the last published difference state. It writes
// nothing to the shared values, so renderFooter can call it from a change signal without starting
// a loop.
void CloseSessionSummaryPage::renderFigures() {
    const AppLocalizations& loc = AppLocalizations::of(this);
    headerSummary_->setText(countText(data_.totalSalesCount, count_nouns::lowerOrders, ctx::isAr(this)) +
                            QStringLiteral(" · ") + amount(data_.grossSalesAmount));
    expectedCash_->setText(amount(expectedCash()));
    openingRow_->setValue(amount(data_.openingCashAmount));
    cashPaymentsRow_->setValue(amount(data_.cashPaymentsTotal));
    const Money countedCash = countedAmount(cashField_->text());
    const Money countedCard = countedAmount(cardField_->text());
    cashCountedRow_->setValue(amount(countedCash));
    showDifference(cashDiffRow_, countedCash - expectedCash());
    cardTotal_->setText(amount(data_.cardPaymentsTotal));
    cardCountedRow_->setValue(amount(countedCard));
    showDifference(cardDiffRow_, countedCard - data_.cardPaymentsTotal);

    // Comes from the last publish and is not worked out here. It drives the star, the placeholder
    // and the error frame together.
    const bool difference = values_.hasDifference();
    noteLabel_->setText(loc.cs_closing_note() + (difference ? QStringLiteral(" *") : QString()));
    note_->setPlaceholderText(difference ? loc.cs_diff_reason_hint() : loc.cs_closing_note_hint());
    // The frame turns to its error state only while there is a difference and the note is blank; a
    // note of spaces counts as blank because it is trimmed first.
    if (auto* box = qobject_cast<QWidget*>(note_->parentWidget()))
        static_cast<FramedFieldBox*>(box)->setError(difference && note_->toPlainText().trimmed().isEmpty());
}

void CloseSessionSummaryPage::renderBanner() {
    // A negative number means that no count has arrived yet, and the banner stays hidden. Zero
    // shows the check with the all-synced text, anything above it the spinner with the number of
    // orders.
    const qint64 count = values_.pendingOrders();
    banner_->setVisible(count >= 0);
    if (count < 0) return;
    const AppLocalizations& loc = AppLocalizations::of(this);
    const bool synced = count == 0;
    static_cast<TintedBar*>(banner_)->setTint(synced ? green() : ThemeColor([](const QWidget* w) { return ctx::colors(w).warning; }));
    bannerCheck_->setVisible(synced);
    bannerSpinner_->setVisible(!synced);
    bannerText_->setText(synced ? loc.cs_all_synced() : loc.cs_syncing_orders(int(count)));
}

// Brings the bar, the checkbox and the Close button in line with the shared values, then redraws
// the figures, whose star and error depend on the same difference state.
void CloseSessionSummaryPage::renderFooter() {
    const AppLocalizations& loc = AppLocalizations::of(this);
    const bool difference = values_.hasDifference();
    static_cast<TintedBar*>(diffBar_)->setTint(difference ? red() : green());
    static_cast<CloseSessionGlyph*>(diffIcon_)
        ->setGlyph(difference ? QStringLiteral("alert-triangle") : QStringLiteral("circle-check"),
                   difference ? red() : green());
    // In Arabic the amount is embedded left to right, so its sign stays before its digits.
    const QString shown = bidi::ltr(fmtDiff(values_.totalDifference()));
    diffText_->setText(difference ? loc.cs_has_difference(shown) : loc.cs_all_match());
    diffText_->setColor(difference ? red() : green());
    diffSign_->setVisible(difference);
    allow_->setVisible(difference);
    // The checkbox is written only when it disagrees, and with its signal blocked, so a change
    // that came from the shared values is not sent back to them as if the cashier had ticked it.
    if (allow_->isChecked() != values_.allowDifference()) {
        const QSignalBlocker block(allow_);
        allow_->setChecked(values_.allowDifference());
    }
    // The rule for closing lives in the values object; the button only mirrors it. That is why
    // each signal that can affect it has to lead here.
    close_->setEnabled(values_.closeEnabled());
    renderFigures();
}

// Each delivery is the complete list and replaces the one before, so an order that has since been
// sent disappears. The full list is kept in failed_ for retryFailed even though only part of it is
// shown.
void CloseSessionSummaryPage::failedChanged(const std::vector<SyncDao::FailedOrder>& failed) {
    failed_ = failed;
    // takeAt hands over the layout item but not its widget, so both are deleted here, the widget
    // first while the item can still name it.
    while (QLayoutItem* item = failedRows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Eight failed orders give five rows and a +3 line, while the title still counts all 8.
    constexpr std::size_t kShown = 5;
    for (std::size_t i = 0; i < failed_.size() && i < kShown; ++i) {
        const SyncDao::FailedOrder& order = failed_[i];
        auto* row = new KitText(bidi::ltr(order.reference) + QStringLiteral(" · ") + order.error, TextRole::bodySmall,
                                failedBox_);
        row->setObjectName(QStringLiteral("closeSessionFailedOrder"));
        row->setMaxLines(2);
        failedRows_->addWidget(row);
    }
    if (failed_.size() > kShown) {
        auto* more = new KitText(QStringLiteral("+") + QString::number(failed_.size() - kShown), TextRole::bodySmall,
                                 failedBox_);
        failedRows_->addWidget(more);
    }
    failedTitle_->setText(AppLocalizations::of(this).cs_not_sent() + QStringLiteral(" (") +
                          QString::number(failed_.size()) + QStringLiteral(")"));
    // The busy state set by retryFailed ends when the next list arrives, not when the retry call
    // returns. Until then a further tap does nothing, so the same orders are not sent twice.
    retry_->setBusy(false);
    failedBox_->setVisible(!failed_.empty());
}

void CloseSessionSummaryPage::retryFailed() {
    if (failed_.empty() || !services_.session || retry_->isBusy()) return;
    std::vector<qint64> ids;
    // Takes the ids from the full list, so orders hidden behind the +N line are retried too.
    for (const SyncDao::FailedOrder& order : failed_) ids.push_back(order.outboxId);
    retry_->setBusy(true);
    // Nothing waits for the result here; the outcome reaches the page through the failed-orders
    // watch.
    detached(services_.session->retry(std::move(ids)));
}

QAbstractButton* CloseSessionSummaryPage::retryButton() const { return retry_; }

void CloseSessionSummaryPage::pendingChanged(qint64 count) {
    // Read before the new count overwrites it, since the refresh depends on the step. From 3 to 0
    // refreshes; a first count of 0, coming from a negative start, does not, and neither does 0
    // after 0.
    const qint64 before = values_.pendingOrders();
    values_.setPendingOrders(count);
    // Figures read while orders were still unsent lack them: read them again once all are sent.
    if (count == 0 && before > 0) refreshFigures();
}

// Swaps in new figures without losing what the cashier typed. If card payments rise from 800.00 to
// 850.00, an untouched field follows to 850.00, while a typed 820.00 stays and now shows -30.00.
// setText does not reach the edit handler, so rendering and publishing are called here;
// dataChanged comes last, when the shared values are up to date.
void CloseSessionSummaryPage::setData(CloseSessionData data) {
    data_ = std::move(data);
    if (!cashEdited_) cashField_->setText(amount(expectedCash()));
    if (!cardEdited_) cardField_->setText(amount(data_.cardPaymentsTotal));
    renderFigures();
    publish();
    renderFooter();
    Q_EMIT dataChanged();
}

void CloseSessionSummaryPage::refreshFigures() {
    // One refresh at a time: a request during a running one is dropped, not queued.
    if (refreshing_ || !services_.session) return;
    refreshing_ = true;
    QPointer<CloseSessionSummaryPage> self(this);
    // The page and the service are passed as arguments because parameters are kept in the
    // coroutine's own frame, while captures would vanish with the temporary lambda at the first
    // wait. The shared pointer keeps the use case alive even if the page goes.
    detached([](QPointer<CloseSessionSummaryPage> page, std::shared_ptr<CloseSessionUseCase> session) -> QCoro::Task<> {
        const Result<std::optional<CloseSessionData>> next = co_await session->figures();
        if (!page) co_return;
        // Cleared before the result is looked at, so a failed read does not block the next
        // refresh.
        page->refreshing_ = false;
        // A failure, another session or none leaves the sheet's figures as they are.
        if (next && *next && (*next)->sessionId == page->data_.sessionId) page->setData(**next);
    }(self, services_.session));
}

void CloseSessionSummaryPage::generateReport() {
    // A tap during a running report is ignored, so two reports cannot overlap.
    if (reporting_ || !services_.report) return;
    reporting_ = true;
    daily_->setBusy(true);
    QPointer<CloseSessionSummaryPage> self(this);
    // The figures are copied in at the tap. A setData that replaces data_ while the report is
    // being made does not change the report.
    detached([](QPointer<CloseSessionSummaryPage> page, std::shared_ptr<DailySalesReport> report,
                CloseSessionData data) -> QCoro::Task<> {
        // Read before the wait, while the page is still there to ask.
        const QString language = ctx::locale(page);
        std::optional<QString> failure = co_await report->generate(page, language, std::move(data));
        if (!page) co_return;
        // A value here is the error text; an empty optional means that the report went through and
        // needs no message.
        if (failure) {
            showCustomSnackBarOverlay(page, ctx::tr2(page, QStringLiteral("Failed to generate report: "),
                                                     QStringLiteral("فشل في إنشاء التقرير: ")) + *failure,
                                      true);
        }
        // Reached after success and failure alike, so the button can be used again in both cases.
        page->reporting_ = false;
        page->daily_->setBusy(false);
    }(self, services_.report, data_));
}
