/*
 * Takes a digit code through a tiny line edit and shows it in a row of painted boxes. Typed text
 * is cleaned and written to the controller, whose change signal then refreshes the boxes and runs
 * the callbacks. The controller is the source for the display: the boxes and the active index read
 * its text, not the field's. Focus changes also rebuild the boxes, but one turn of the event loop
 * later.
 */
#include "ui_kit/widgets/inputs/app_otp_input.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/inputs/otp_box.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/theme_follower.h"

AppOtpInput::AppOtpInput(TextController* controller, Options options, QWidget* parent)
    : QWidget(parent), controller_(controller), options_(std::move(options)) {
    setObjectName(QStringLiteral("appOtpInput"));
    // Fixed so that the first digit stays leftmost in a right-to-left interface too.
    setLayoutDirection(Qt::LeftToRight);
    setFixedHeight(64);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    boxesHost_ = new QWidget(this);
    boxes_ = new QHBoxLayout(boxesHost_);
    boxes_->setContentsMargins(0, 0, 0, 0);
    boxes_->setSpacing(12);

    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("otpField"));
    field_->setInputMethodHints(Qt::ImhDigitsOnly);
    field_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: transparent; "
                                         "selection-background-color: transparent; selection-color: transparent; }"));
    field_->setFrame(false);
    field_->setEnabled(options_.enabled);
    field_->setText(sanitize(controller_->text(), options_.length));
    field_->installEventFilter(this);
    // textEdited fires for the user's edits and not for setText, so putting the cleaned text back
    // does not re-enter this handler. With length 4, pasting "12a345" leaves "1234" in both field
    // and controller.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const QString clean = sanitize(typed, options_.length);
        if (clean != typed) field_->setText(clean);
        controller_->setText(clean);
    });
    // Return hands over a full code again, so onCompleted can run more than once for the same
    // digits.
    connect(field_, &QLineEdit::returnPressed, this, [this] {
        if (controller_->text().size() == options_.length && options_.onCompleted) options_.onCompleted(controller_->text());
    });
    connect(controller_, &TextController::changed, this, [this](const QString& t) { controllerChanged(t); });
    // The boxes take the accent of the theme where the input stands, again on each change.
    ThemeFollower::install(this, [this] { rebuildBoxes(); });
}

// Compares with ASCII 0 to 9, so digits of other scripts are dropped, unlike with QChar::isDigit.
// Characters past `length` are ignored rather than refused, which keeps the first digits of a long
// paste.
QString AppOtpInput::sanitize(const QString& text, int length) {
    QString digits;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < length) digits += c;
    return digits;
}

void AppOtpInput::controllerChanged(const QString& text) {
    // After typing, the field already holds this text; skipping setText then leaves its cursor
    // where it is. Text set on the controller by other code does get copied in.
    if (field_->text() != text) field_->setText(text);
    rebuildBoxes();
    if (options_.onChanged) options_.onChanged(text);
    if (text.size() == options_.length && options_.onCompleted) options_.onCompleted(text);
}

void AppOtpInput::setEnabledInput(bool enabled) {
    options_.enabled = enabled;
    field_->setEnabled(enabled);
    rebuildBoxes();
}

// The count of digits is the index of the next empty box: "12" of 4 gives 2, while "1234" gives -1
// because no box is left to fill.
int AppOtpInput::activeIndex() const {
    if (!field_->hasFocus()) return -1;
    const int at = int(controller_->text().size());
    return at < options_.length ? at : -1;
}

QString AppOtpInput::boxDigit(int index) const {
    const QString t = controller_->text();
    return index < t.size() ? t.mid(index, 1) : QString();
}

// Throws all boxes away and makes new ones from the controller's text. A layout item does not own
// its widget, so both are deleted. No pointer to a box may be kept across this call.
void AppOtpInput::rebuildBoxes() {
    while (QLayoutItem* item = boxes_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QColor accent = options_.activeColor.value_or(ctx::colorScheme(this).primary);
    const int active = activeIndex();
    for (int i = 0; i < options_.length; ++i) {
        auto* box = new OtpBox(boxDigit(i), i == active, accent, boxesHost_);
        box->setObjectName(QStringLiteral("otpBox%1").arg(i));
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Lets a press on a box fall through to this widget, whose mousePressEvent focuses the
        // field.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        boxes_->addWidget(box, 1);
        // A child added to a parent that is already visible starts hidden.
        box->show();
    }
    boxesHost_->lower();
}

bool AppOtpInput::eventFilter(QObject* watched, QEvent* event) {
    // Boxes are made anew after the event: a focus change may come while the window tears down.
    if (watched == field_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && !rebuildPending_) {
        // Merges several focus events into one rebuild, such as a loss and a gain in the same
        // turn. The timer is bound to this object, so nothing runs if the input is destroyed
        // first.
        rebuildPending_ = true;
        QTimer::singleShot(0, this, [this] {
            rebuildPending_ = false;
            rebuildBoxes();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void AppOtpInput::mousePressEvent(QMouseEvent* event) {
    if (options_.enabled) field_->setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void AppOtpInput::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Autofocus is spent on the first show where the input is enabled. A show while disabled
    // leaves focusDone_ false, so a later one can still take the focus.
    if (options_.autofocus && !focusDone_ && options_.enabled) {
        focusDone_ = true;
        field_->setFocus(Qt::OtherFocusReason);
    }
}

void AppOtpInput::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    boxesHost_->setGeometry(rect());
    // The field only takes the keys: a point in the corner, so its own caret never shows.
    field_->setGeometry(0, 0, 1, 1);
}
