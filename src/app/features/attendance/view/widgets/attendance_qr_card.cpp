/*
 * Shows a QR code of a short-lived attendance token and keeps it renewed. refresh() starts a
 * request, from the constructor, the button, the error link, the tick or a session change;
 * request() awaits the service and onAnswer() stores token_ or lastError_. refreshView() turns
 * token_, lastError_ and inFlight_ into the visible area, the button, the bar and the footer, so
 * it has to follow a change to them. inFlight_ keeps requests to one at a time. The shift in
 * history_ affects colour and wording, not the token.
 */
#include "features/attendance/view/widgets/attendance_qr_card.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <qrencode.h>

#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "features/attendance/application/attendance_qr_token_service.h"
#include "features/attendance/domain/entities/attendance_status.h"
#include "features/attendance/view/widgets/pulsing_dot.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "ui_kit/widgets/theme_follower.h"

namespace qr_card {

constexpr int kFrame = 116;
// The white margin around the code: 116 less 6 on both sides leaves 104 for the modules.
constexpr int kQuiet = 6;

// The error view: an icon, the message and a retry link, on the white square.
class QrErrorState final : public QWidget {
public:
    explicit QrErrorState(std::function<void()> retry, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("qrErrorState"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 8, 8, 8);
        column->setSpacing(4);
        icon_ = new QLabel(this);
        icon_->setAlignment(Qt::AlignCenter);
        message_ = new KitText(QString(), TextRole::labelSmall, this);
        message_->setObjectName(QStringLiteral("qrErrorMessage"));
        message_->setMaxLines(2);
        message_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        message_->setColor(QColor::fromRgba(0xDD000000));
        link_ = new LinkButton(std::move(retry), this);
        // This stretch and the one after the link share the spare height, which centres the
        // column.
        column->addStretch();
        column->addWidget(icon_);
        column->addWidget(message_);
        column->addWidget(link_, 0, Qt::AlignHCenter);
        column->addStretch();
        ThemeFollower::install(this, [this] { retranslate(); });
    }

    QAbstractButton* link() const { return link_; }

private:
    // The tappable "Refresh The Page".
    class LinkButton final : public QAbstractButton {
    public:
        LinkButton(std::function<void()> retry, QWidget* parent) : QAbstractButton(parent) {
            setObjectName(QStringLiteral("qrErrorRefresh"));
            setCursor(Qt::PointingHandCursor);
            // The function is called without a test, so it must not be empty.
            connect(this, &QAbstractButton::clicked, this, [retry = std::move(retry)] { retry(); });
        }
        QSize sizeHint() const override {
            const QFontMetrics metrics(font());
            // The 16 and 8 are the padding that paintEvent takes off again. The cap of 100 is the
            // frame's 116 less the column's margins of 8: a text 90 wide would ask for 106 and
            // gets 100.
            return QSize(std::min(metrics.horizontalAdvance(text()) + 16, 100), metrics.height() + 8);
        }

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            painter.setFont(font());
            painter.setPen(ctx::colorScheme(this).primary);
            painter.drawText(rect().adjusted(8, 4, -8, -4), Qt::AlignCenter, text());
        }
    };

    // Sets the icon, texts and link font, which the constructor leaves open because they depend on
    // theme and language.
    void retranslate() {
        icon_->setPixmap(KitIcons::pixmap(this, QStringLiteral("alert-circle"), 22, QColor::fromRgba(0xFFEF5350),
                                          devicePixelRatioF()));
        message_->setText(ctx::tr2(this, QStringLiteral("Something went wrong!"), QStringLiteral("حدث خطأ ما !")));
        link_->setFont(ctx::font(this, TextRole::labelSmall, 700));
        link_->setText(ctx::tr2(this, QStringLiteral("Refresh The Page"), QStringLiteral("تحديث الصفحة")));
        // The size hint comes from the text and font just set, so the layout has to ask for it
        // again.
        link_->updateGeometry();
    }

    QLabel* icon_;
    KitText* message_;
    LinkButton* link_;
};

// The white square holding the code, the progress indicator or the error view. The code is
// painted on whole device pixels without smoothing.
class CanvasFrame final : public QWidget {
public:
    CanvasFrame(std::function<void()> retry, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("qrCanvasFrame"));
        setProperty("galleryImage", true);  // a white square in both themes, for the scanner
        setFixedSize(kFrame, kFrame);
        setAccessibleName(QStringLiteral("Attendance QR code"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        spinner_ = new AppSpinner(22, 2, std::nullopt, this);
        error_ = new QrErrorState(std::move(retry), this);
        layout->addWidget(spinner_, 0, Qt::AlignCenter);
        layout->addWidget(error_);
    }

    void setAccent(std::function<QColor()> accent) { spinner_->setColorSource(std::move(accent)); }
    // Replaces the module grid. Empty text or a failed encoding leaves width_ at 0, and the frame
    // then paints as a plain white square. No repaint is asked for here; showArea() does that.
    void setCode(const QString& text) {
        modules_.clear();
        width_ = 0;
        if (text.isEmpty()) return;
        const QByteArray bytes = text.toUtf8();
        // Version 0 lets the library take the smallest symbol that fits at error correction level
        // M. The text goes in as 8-bit data with its case kept.
        QRcode* code = QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
        if (!code) return;
        width_ = code->width;
        modules_.resize(width_ * width_);
        // The library gives one byte per module, row by row, and its lowest bit says whether the
        // module is dark. A symbol 21 wide has 441 of them.
        for (int i = 0; i < width_ * width_; ++i) modules_[i] = code->data[i] & 1;
        // The library allocated the symbol, so its own function must free it; the grid above is a
        // copy.
        QRcode_free(code);
    }
    // The code has no widget of its own: with the spinner and the error view both hidden,
    // paintEvent draws it.
    void showArea(AttendanceQrCard::Area area) {
        area_ = area;
        spinner_->setVisible(area == AttendanceQrCard::Area::progress);
        error_->setVisible(area == AttendanceQrCard::Area::error);
        update();
    }
    int modules() const { return width_; }
    QrErrorState* errorState() const { return error_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        if (area_ != AttendanceQrCard::Area::code || width_ == 0) return;
        painter.setRenderHint(QPainter::Antialiasing, false);
        const qreal dpr = devicePixelRatioF();
        // Undoes the display scale, so one unit is one device pixel. At a ratio of 1.5 the origin
        // is 9 and the side 156.
        painter.scale(1 / dpr, 1 / dpr);
        const int origin = qRound(kQuiet * dpr);
        const int side = qRound((kFrame - 2 * kQuiet) * dpr);
        // Neighbours share the same rounded edge, so no gap or overlap appears. With 21 modules at
        // ratio 1 the edges run 6, 10, 15 and end at 110: modules are 4 or 5 pixels wide, and the
        // full 104 is used.
        auto edge = [&](int i) { return origin + i * side / width_; };
        for (int row = 0; row < width_; ++row) {
            const int top = edge(row);
            const int bottom = edge(row + 1);
            int col = 0;
            while (col < width_) {
                if (!modules_[row * width_ + col]) {
                    ++col;
                    continue;
                }
                // Dark modules in a row are gathered into one rectangle, from the first to the
                // edge after the last.
                const int start = col;
                while (col < width_ && modules_[row * width_ + col]) ++col;
                painter.fillRect(QRect(edge(start), top, edge(col) - edge(start), bottom - top), Qt::black);
            }
        }
    }

private:
    AppSpinner* spinner_;
    QrErrorState* error_;
    std::vector<bool> modules_;
    int width_ = 0;
    AttendanceQrCard::Area area_ = AttendanceQrCard::Area::progress;
};

// The small header button: a refresh glyph in a 26-square box.
class RefreshBtn final : public QAbstractButton {
public:
    explicit RefreshBtn(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("qrRefreshButton"));
        setFixedSize(26, 26);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& scheme = ctx::colorScheme(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(scheme.outlineVariant, 0.6));
        painter.setBrush(scheme.surfaceContainerHighest);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.3, 0.3, -0.3, -0.3), 6, 6);
        QColor glyph = scheme.onSurface;
        // The card disables the button while a request runs, and the pale glyph shows it.
        if (!isEnabled()) {
            glyph = scheme.outline;
            glyph.setAlphaF(0.4);
        }
        // Centres the glyph of 13 in the 26 box, 6.5 from each side.
        KitIcons::paint(painter, QRectF((width() - 13) / 2.0, (height() - 13) / 2.0, 13, 13), QStringLiteral("refresh"), glyph);
    }
};

// The expiry bar: 3 high, the share left in the accent colour.
class ExpiryBar final : public QWidget {
public:
    // The accent is a function asked at each paint, so the bar needs no call of its own to learn a
    // new colour, just a repaint.
    ExpiryBar(std::function<QColor()> accent, QWidget* parent) : QWidget(parent), accent_(std::move(accent)) {
        setObjectName(QStringLiteral("qrExpiryBar"));
        setFixedHeight(3);
    }
    void setFraction(double fraction) {
        // The card sets this on each refresh of the view; an unchanged share costs no repaint.
        if (fraction == fraction_) return;
        fraction_ = fraction;
        update();
    }
    double fraction() const { return fraction_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ctx::colorScheme(this).outlineVariant);
        painter.drawRoundedRect(QRectF(rect()), 2, 2);
        if (fraction_ <= 0) return;
        QRectF value(0, 0, width() * fraction_, height());
        // The remaining share sits at the reading side. In a bar 100 wide, a share of 0.25 covers
        // 0 to 25, or 75 to 100 from right to left.
        if (layoutDirection() == Qt::RightToLeft) value.moveRight(width());
        painter.setBrush(accent_());
        painter.drawRoundedRect(value, 2, 2);
    }

private:
    std::function<QColor()> accent_;
    double fraction_ = 0;
};

}  // namespace qr_card

using namespace qr_card;

AttendanceQrCard::AttendanceQrCard(std::shared_ptr<AttendanceQrTokenService> service, Clock& clock, QWidget* parent)
    : QWidget(parent), service_(std::move(service)), clock_(clock) {
    setObjectName(QStringLiteral("attendanceQrCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 10);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(7);
    dot_ = pulsing_dot::make(7, [this](const QWidget*) { return accent(); }, this);
    header_ = new KitText(QString(), TextRole::labelSmall, this);
    header_->setObjectName(QStringLiteral("qrHeader"));
    header_->setWeight(700);
    header_->setLetterSpacing(0.8);
    header_->setColor([this](const QWidget*) { return accent(); });
    refreshButton_ = new RefreshBtn(this);
    connect(refreshButton_, &QAbstractButton::clicked, this, [this] { refresh(); });
    header->addWidget(dot_);
    header->addWidget(header_, 1);
    header->addWidget(refreshButton_);
    column->addLayout(header);
    column->addSpacing(4);

    prompt_ = new KitText(QString(), TextRole::labelSmall, this);
    prompt_->setObjectName(QStringLiteral("qrPrompt"));
    prompt_->setMaxLines(2);
    prompt_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    column->addWidget(prompt_);
    column->addSpacing(6);

    // The retry link and the header button both end in refresh(), so its guard covers both.
    frame_ = new CanvasFrame([this] { refresh(); }, this);
    frame_->setAccent([this] { return accent(); });
    column->addWidget(frame_, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    bar_ = new ExpiryBar([this] { return accent(); }, this);
    column->addWidget(bar_);
    column->addSpacing(3);
    footer_ = new QLabel(this);
    footer_->setObjectName(QStringLiteral("qrFooter"));
    column->addWidget(footer_, 0, Qt::AlignTrailing);

    ThemeFollower::install(this, [this] { retranslate(); });
    // Comes after the widgets are made, because refresh() goes through refreshView(), which uses
    // the frame, button, bar and footer at once.
    refresh();
    tick_ = clock_.every(std::chrono::seconds(1), [this] { onTick(); });
}

AttendanceQrCard::~AttendanceQrCard() {
    // The tick's function holds a bare pointer to the card, so it must not run after this.
    if (tick_) tick_->stop();
}

// An open shift changes the accent, header and prompt, so the texts are set again; the code stays
// as it is.
void AttendanceQrCard::setHistory(std::optional<EmpAttendanceHist> history) {
    history_ = std::move(history);
    retranslate();
}

bool AttendanceQrCard::hasOpenShift() const { return history_ && history_->openShiftBaseAtt(clock_) != nullptr; }

QColor AttendanceQrCard::accent() const {
    return attendanceStatusColor(hasOpenShift() ? attendance_status::kAbsent : QStringLiteral("complete"),
                                 ctx::isDark(this), ctx::colorScheme(this).primary);
}

QString AttendanceQrCard::headerText() const {
    if (hasOpenShift())
        return ctx::tr2(this, QStringLiteral("ACTIVE"), QStringLiteral("نشط")) + QStringLiteral(" · ") +
               ctx::tr2(this, QStringLiteral("Attended"), QStringLiteral("حاضر"));
    return ctx::tr2(this, QStringLiteral("Ready"), QStringLiteral("جاهز")).toUpper();
}

QString AttendanceQrCard::promptText() const {
    if (hasOpenShift())
        return ctx::tr2(this, QStringLiteral("Scan the QR code to end Your attendance"),
                        QStringLiteral("امسح الباركود أدناه لإنهاء الحضور "));
    return ctx::tr2(this, QStringLiteral("Scan the QR code to register Your attendance"),
                    QStringLiteral("امسح الباركود أدناه لتسجيل الحضور "));
}

// Sets what depends on the language, the theme or the shift, then the token's view. The final
// update repaints the strip in the accent colour, which the card draws itself.
void AttendanceQrCard::retranslate() {
    header_->setText(headerText());
    prompt_->setText(promptText());
    QFont mono = ctx::font(this, TextRole::labelSmall, 600);
    mono.setFamilies({QStringLiteral("monospace")});
    mono.setStyleHint(QFont::TypeWriter);
    footer_->setFont(mono);
    QPalette palette = footer_->palette();
    palette.setColor(QPalette::WindowText, ctx::colorScheme(this).outline);
    footer_->setPalette(palette);
    refreshView();
    update();
}

// Age is taken from the clock's elapsed time, not its time of day. A token exactly kValidity old
// is no longer fresh.
bool AttendanceQrCard::codeFresh() const {
    return token_ && clock_.elapsed() - token_->issuedElapsed < AttendanceQrToken::kValidity;
}

// An error wins over a token that is still fresh, so a failed renewal hides the code until
// refresh() clears the error.
AttendanceQrCard::Area AttendanceQrCard::area() const {
    if (lastError_) return Area::error;
    return codeFresh() ? Area::code : Area::progress;
}

int AttendanceQrCard::footerSeconds() const {
    // Before the first token the footer shows the full validity, while the bar stays empty at 0.
    return token_ ? token_->remainingSeconds(token_->nowAt(clock_.elapsed())) : int(AttendanceQrToken::kValidity.count());
}

double AttendanceQrCard::barFraction() const {
    return token_ ? token_->remainingFraction(token_->nowAt(clock_.elapsed())) : 0.0;
}

std::optional<int> AttendanceQrCard::tokenLocation() const {
    return token_ ? std::optional<int>(token_->locationId) : std::nullopt;
}

// Reads the state and changes none of it, so it can be called at any time once the widgets exist.
void AttendanceQrCard::refreshView() {
    frame_->showArea(area());
    refreshButton_->setEnabled(!inFlight_);
    bar_->setFraction(barFraction());
    footer_->setText(bidi::ltr(QString::number(footerSeconds()) + u's'));
}

// Starts a request unless one is running. token_ is kept, so a code that is still fresh stays
// visible during its renewal; otherwise the spinner shows.
void AttendanceQrCard::refresh() {
    if (inFlight_) return;
    inFlight_ = true;
    lastError_.reset();
    refreshView();
    detached(request(QPointer<AttendanceQrCard>(this), service_));
}

// Works from its parameters alone, which live as long as the coroutine: the shared pointer keeps
// the service through the wait, and the QPointer turns null if the card is destroyed.
QCoro::Task<> AttendanceQrCard::request(QPointer<AttendanceQrCard> card, std::shared_ptr<AttendanceQrTokenService> service) {
    std::expected<AttendanceQrToken, AttendanceQrFailure> answer = co_await service->generate();
    if (card) card->onAnswer(std::move(answer));
}

void AttendanceQrCard::onAnswer(std::expected<AttendanceQrToken, AttendanceQrFailure> answer) {
    // Must come first, or the refresh() below would return at once and no new request would start.
    inFlight_ = false;
    if (!answer) {
        // token_ stays, so onTick() can try again once that token reaches kRenewAt.
        lastError_ = answer.error();
        refreshView();
        return;
    }
    // The binding may change while the request runs. A token for location 4 is dropped when 7 is
    // bound now, and another is asked for; with none bound, the card clears the code and shows the
    // error.
    const std::optional<int> bound = service_->boundLocation();
    if (bound != answer->locationId) {  // made for a location no longer bound
        if (bound) {
            refresh();
        } else {
            token_.reset();
            frame_->setCode({});
            lastError_ = AttendanceQrLocationMissing{};
            refreshView();
        }
        return;
    }
    token_ = std::move(*answer);
    // Reads the text from token_, as the answer was moved from on the line above.
    frame_->setCode(token_->token);
    refreshView();
}

void AttendanceQrCard::onTick() {
    // Without a token nothing counts down and nothing is retried here; the button, the error link
    // or a session change has to start the next request.
    if (!token_) return;
    // From this age on each tick tries to renew, also after a failure. While a request runs, the
    // tick falls through to the countdown instead.
    if (clock_.elapsed() - token_->issuedElapsed >= kRenewAt && !inFlight_) {
        refresh();
        return;
    }
    refreshView();
}

// Drops a token whose location is no longer the bound one, then asks for a new one or shows that
// no location is bound. With a request running, neither happens here: onAnswer() checks the
// binding when the answer comes.
void AttendanceQrCard::sessionChanged() {
    const std::optional<int> bound = service_->boundLocation();
    // Snapshots that keep the location leave the code alone.
    if (token_ && token_->locationId == bound) return;
    if (token_) {
        token_.reset();
        frame_->setCode({});
    }
    if (bound) {
        refresh();
    } else if (!inFlight_) {
        lastError_ = AttendanceQrLocationMissing{};
        refreshView();
    }
}

void AttendanceQrCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The scope is looked for on each show until one is found; the flag then prevents a second
    // connection, which would run sessionChanged() twice per snapshot.
    if (sessionFollowed_) return;
    if (AppSessionScope* scope = AppSessionScope::maybeOf(this)) {
        sessionFollowed_ = true;
        connect(scope, &AppSessionScope::snapshotChanged, this, [this] { sessionChanged(); });
    }
}

void AttendanceQrCard::paintEvent(QPaintEvent*) {
    const ColorScheme& scheme = ctx::colorScheme(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The column's margins of 20, 20, 20 and 10 less this inset leave 10 between the card's edge
    // and its content on all four sides.
    const QRectF card = QRectF(rect()).adjusted(10, 10, -10, 0);
    QPainterPath shape;
    shape.addRoundedRect(card.adjusted(0.15, 0.15, -0.15, -0.15), 14, 14);
    painter.fillPath(shape, scheme.surfaceContainer);
    painter.setPen(QPen(scheme.outlineVariant, 0.3));
    painter.drawPath(shape);
    // The clip lets the accent strip, 2 high, follow the rounded top corners.
    painter.setClipPath(shape);
    painter.fillRect(QRectF(card.left(), card.top(), card.width(), 2), accent());
}
