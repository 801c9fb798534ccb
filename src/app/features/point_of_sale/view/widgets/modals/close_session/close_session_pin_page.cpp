/*
 * Collects an employee ID and a PIN and asks the session gate to close the session with them.
 * Edits and gate changes both lead to render(), which derives what is enabled from the gate's
 * state and the two fields. Submitting adds an event to the gate and sets a flag; the answer
 * arrives later through gateChanged(), which shows an error or emits closed(). The counted cash
 * and the note are read from the shared values at the moment of submitting, so that object must
 * outlive the page's use of it.
 */
#include "features/point_of_sale/view/widgets/modals/close_session/close_session_pin_page.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "features/point_of_sale/view/close_session/close_session_figures.h"
#include "features/point_of_sale/view/state/pos_session_gate_bloc.h"
#include "features/point_of_sale/view/widgets/modals/close_session/close_session_widgets.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"

namespace {

constexpr int kPinMaxLength = 6;
constexpr int kPinMinLength = 4;

// The gate's state is the one source for "busy"; the page keeps no loading flag of its own that
// could disagree with it.
bool isLoading(const PosSessionGateBloc& gate) { return std::holds_alternative<PosSessionGateLoading>(gate.state()); }

// The back button: an arrow (pointing back in reading order) in a square frame.
class BackButton : public KitIconButton {
public:
    // The direction is read once, at construction; a later change of layout direction does not
    // turn the arrow.
    BackButton(bool rtl, QWidget* parent)
        : KitIconButton(rtl ? QStringLiteral("arrow-right") : QStringLiteral("arrow-left"), 18, 36,
                        [](const QWidget* w) { return ctx::colorScheme(w).onSurface; }, parent) {}

protected:
    // The inner block ends the frame's painter before the base class paints, since a widget can
    // have just one active painter at a time.
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(ctx::colorScheme(this).outlineVariant, 1));
            // The half-pixel inset centres the 1 px line on whole pixels and keeps it inside the
            // widget.
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        }
        KitIconButton::paintEvent(event);
    }
};

}  // namespace

// Builds the widgets first and connects them afterwards; the closing render() touches both fields,
// the back button and the submit button, so it has to stay last.
CloseSessionPinPage::CloseSessionPinPage(std::shared_ptr<PosSessionGateBloc> gate, CloseSessionValues& values,
                                         QWidget* parent)
    : QWidget(parent), gate_(std::move(gate)), values_(values) {
    setObjectName(QStringLiteral("closeSessionPinPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(14);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    back_ = new BackButton(ctx::isRtl(this), this);
    back_->setObjectName(QStringLiteral("closeSessionPinBack"));
    // render() fades the button through this effect and casts it without a check, so it must be
    // installed before the first render and not be replaced by another kind.
    back_->setGraphicsEffect(new QGraphicsOpacityEffect(back_));
    connect(back_, &QAbstractButton::clicked, this, [this] {
        if (!isLoading(*gate_)) Q_EMIT backRequested();
    });
    top->addWidget(back_);
    title_ = new KitText(ctx::tr2(this, QStringLiteral("Close Session"), QStringLiteral("إغلاق الجلسة")),
                         TextRole::titleMedium, this);
    title_->setWeight(700);
    top->addWidget(title_, 1);
    column->addLayout(top);

    prompt_ = new KitText(ctx::tr2(this, QStringLiteral("Enter PIN to close session"),
                                   QStringLiteral("أدخل الرقم السري لإغلاق الجلسة")),
                          TextRole::bodyMedium, this);
    prompt_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    column->addWidget(prompt_);

    auto* employeeField = new CloseSessionField(this);
    employee_ = employeeField->edit();
    employee_->setObjectName(QStringLiteral("closeSessionEmployeeId"));
    employee_->setPlaceholderText(QStringLiteral("EMP-001"));
    // The pattern takes ASCII digits and also the empty text. An empty field therefore counts as
    // acceptable, and Return still works in it, which QLineEdit would otherwise hold back.
    employee_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), employee_));
    employee_->setInputMethodHints(Qt::ImhDigitsOnly);

    auto* pinField = new CloseSessionField(this);
    pin_ = pinField->edit();
    pin_->setObjectName(QStringLiteral("closeSessionPin"));
    pin_->setPlaceholderText(QStringLiteral("• • • • • •"));
    pin_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), pin_));
    // Typing stops at 6 digits, while 4 are enough to submit.
    pin_->setMaxLength(kPinMaxLength);
    pin_->setEchoMode(QLineEdit::Password);
    pin_->setAlignment(Qt::AlignCenter);
    pin_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // A secret: no copy, cut, drag or menu (Qt's password mode already refuses copy and cut).
    pin_->setContextMenuPolicy(Qt::NoContextMenu);
    pin_->setDragEnabled(false);
    pin_->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));

    employeeError_ = new KitText(QString(), TextRole::bodySmall, this);
    employeeError_->setObjectName(QStringLiteral("closeSessionEmployeeError"));
    pinError_ = new KitText(QString(), TextRole::bodySmall, this);
    pinError_->setObjectName(QStringLiteral("closeSessionPinError"));
    auto* fields = new QHBoxLayout;
    fields->setSpacing(12);
    // fieldGroup() moves the field and its error label from the page into the new group, which
    // then owns them.
    fields->addWidget(fieldGroup(QStringLiteral("Employee ID"), QStringLiteral("رقم الموظف"), employeeField, employeeError_), 1);
    fields->addWidget(fieldGroup(QStringLiteral("PIN"), QStringLiteral("رمز PIN"), pinField, pinError_), 1);
    column->addLayout(fields);

    submit_ = new CloseSessionFooterButton(CloseSessionFooterButton::Look::destructive, QStringLiteral("logout"),
                                           ctx::tr2(this, QStringLiteral("Close Session"), QStringLiteral("إغلاق الجلسة")),
                                           this);
    submit_->setObjectName(QStringLiteral("closeSessionPinSubmit"));
    // The same guard as for Return in the PIN field, so both ways of submitting follow one rule
    // and a second request cannot start while the gate is loading.
    connect(submit_, &QAbstractButton::clicked, this, [this] {
        if (canSubmit() && !isLoading(*gate_)) submit();
    });
    column->addWidget(submit_);
    column->addStretch(1);

    // textEdited fires for the user's typing but not for text set by code. Each field clears just
    // its own error, so correcting the PIN leaves a message about the employee ID in place.
    connect(employee_, &QLineEdit::textEdited, this, [this] {
        employeeError_->setText(QString());
        render();
    });
    connect(pin_, &QLineEdit::textEdited, this, [this] {
        pinError_->setText(QString());
        render();
    });
    // textChanged also covers changes made by code, such as clear() in reset(), so the submit
    // button follows those too.
    connect(employee_, &QLineEdit::textChanged, this, &CloseSessionPinPage::render);
    connect(pin_, &QLineEdit::textChanged, this, &CloseSessionPinPage::render);
    connect(employee_, &QLineEdit::returnPressed, pin_, [this] { pin_->setFocus(); });
    connect(pin_, &QLineEdit::returnPressed, this, [this] {
        if (canSubmit() && !isLoading(*gate_)) submit();
    });
    // The page is the receiver, so the connection ends with it even though the gate may live on.
    connect(gate_.get(), &BlocBase::stateChanged, this, &CloseSessionPinPage::gateChanged);
    render();
}

// The body runs before the child widgets are deleted and the gate is released, so the render()
// calls set off by clearing the fields still find everything alive.
CloseSessionPinPage::~CloseSessionPinPage() { reset(); }

// Stacks a label with a red star, the field and its error text. The final stretch keeps the
// contents at the top, so the two groups side by side stay aligned when one error wraps to a
// second line.
QWidget* CloseSessionPinPage::fieldGroup(const QString& en, const QString& ar, QWidget* field, KitText* error) {
    auto* group = new QWidget(this);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* labelRow = new QHBoxLayout;
    labelRow->setSpacing(0);
    auto* label = new KitText(ctx::tr2(this, en, ar), TextRole::labelMedium, group);
    label->setUppercase(true);
    label->setWeight(700);
    labelRow->addWidget(label);
    auto* star = new KitText(QStringLiteral(" *"), TextRole::labelMedium, group);
    star->setColor([](const QWidget* w) { return ctx::colorScheme(w).error; });
    labelRow->addWidget(star);
    labelRow->addStretch(1);
    column->addLayout(labelRow);
    field->setParent(group);
    column->addWidget(field);
    error->setParent(group);
    error->setColor([](const QWidget* w) { return ctx::colorScheme(w).error; });
    error->setMaxLines(2);
    column->addWidget(error);
    column->addStretch(1);
    return group;
}

QString CloseSessionPinPage::employeeError() const { return employeeError_->text(); }
QString CloseSessionPinPage::pinError() const { return pinError_->text(); }

// The ID has to fit a signed 64-bit number: "12" with PIN "1234" passes, "12" with "123" does not,
// and a 20-digit ID fails because the conversion overflows.
bool CloseSessionPinPage::canSubmit() const {
    bool ok = false;
    const QString id = employee_->text();
    if (!id.isEmpty()) id.toLongLong(&ok);
    return ok && pin_->text().size() >= kPinMinLength;
}

// Clearing the fields fires textChanged, so the submit button is updated without a render() here.
void CloseSessionPinPage::reset() {
    employee_->clear();
    pin_->clear();
    employeeError_->setText(QString());
    pinError_->setText(QString());
}

// Checks the input again and names what is wrong. The button and Return test canSubmit() first, so
// the messages serve a call that skips that test. Both fields are checked before returning, so two
// errors can show at once.
void CloseSessionPinPage::submit() {
    bool idOk = false;
    const qint64 userId = employee_->text().isEmpty() ? 0 : employee_->text().toLongLong(&idOk);
    const bool pinOk = pin_->text().size() >= kPinMinLength;
    if (!idOk)
        employeeError_->setText(
            ctx::tr2(this, QStringLiteral("Enter a valid employee ID"), QStringLiteral("أدخل رقم موظف صحيح")));
    if (!pinOk)
        pinError_->setText(ctx::tr2(this, QStringLiteral("PIN must be at least 4 digits"),
                                    QStringLiteral("يجب أن يتكون رمز PIN من 4 أرقام على الأقل")));
    if (!idOk || !pinOk) {
        render();
        return;
    }
    employeeError_->setText(QString());
    pinError_->setText(QString());
    // Set before the event is added, so that a state change raised during add() is already taken
    // as the answer to this attempt.
    submitting_ = true;
    // A note of nothing but spaces is trimmed to empty and sent as no note at all.
    const QString note = values_.closingNote().trimmed();
    gate_->add(PosSessionGateCloseSession{userId, pin_->text(), values_.countedCash(),
                                          note.isEmpty() ? std::nullopt : std::optional<QString>(note)});
    render();
}

void CloseSessionPinPage::gateChanged() {
    // Rendering comes before the flag is tested, because loading started elsewhere must lock this
    // page too.
    render();
    // Without an attempt of its own the page ignores errors and ended sessions. While the gate is
    // loading neither branch below matches, so the flag stays set until the outcome comes.
    if (!submitting_) return;
    const PosSessionGateState& state = gate_->state();
    if (const auto* error = std::get_if<PosSessionGateError>(&state)) {
        submitting_ = false;
        // Whatever the cause, the gate's message goes under the PIN field. The typed ID and PIN
        // are kept, so the cashier can correct them and try again.
        pinError_->setText(ctx::locale(this) == QLatin1String("ar") ? error->message.ar : error->message.en);
        render();
    } else if (std::holds_alternative<PosSessionGateNoSession>(state)) {
        // Cleared before the signal, so a further state change cannot emit closed() a second time
        // for the same attempt.
        submitting_ = false;
        Q_EMIT closed();
    }
}

// Safe to call repeatedly, as it sets everything from the current state and changes no text. While
// loading, fields and back button are disabled and the arrow drops to 40 % opacity.
void CloseSessionPinPage::render() {
    const bool loading = isLoading(*gate_);
    employee_->setEnabled(!loading);
    pin_->setEnabled(!loading);
    back_->setEnabled(!loading);
    static_cast<QGraphicsOpacityEffect*>(back_->graphicsEffect())->setOpacity(loading ? 0.4 : 1.0);
    auto* button = static_cast<CloseSessionFooterButton*>(submit_);
    button->setBusy(loading);
    // During loading the button's look is left to setBusy(); afterwards it is enabled again only
    // if the fields still pass canSubmit().
    if (!loading) button->setEnabled(canSubmit());
}
