/*
 * Keeps a plain text editor and a text controller in step and sizes the editor to its line count.
 * Typing goes to the controller and then out as edited(); a controller change is copied in with
 * syncing_ set, so it is not written back or reported as typing.
 */
#include "ui_kit/widgets/inputs/growing_text_edit.h"

#include <QTextDocument>
#include <algorithm>

#include "ui_kit/widgets/inputs/text_controller.h"

// The maximum is raised to the minimum if smaller, as std::clamp in fit() needs ordered bounds: 3
// and 1 become 3 and 3.
GrowingTextEdit::GrowingTextEdit(TextController* controller, int minLines, int maxLines, QWidget* parent)
    : QPlainTextEdit(parent), controller_(controller), minLines_(minLines), maxLines_(std::max(minLines, maxLines)) {
    setFrameShape(QFrame::NoFrame);
    // No padding either: the application's sheet pads framed editors, which would leave this one
    // no room for its lines.
    setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; border: none; padding: 0; }"));
    setPlainText(controller_->text());
    fit();
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { fit(); });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (syncing_) return;
        controller_->setText(toPlainText());
        Q_EMIT edited(controller_->text());
    });
    connect(controller_, &TextController::changed, this, [this](const QString& text) {
        // Typing comes back through this signal with equal text; returning here spares a
        // setPlainText that would reset cursor and undo history.
        if (toPlainText() == text) return;
        syncing_ = true;
        setPlainText(text);
        syncing_ = false;
    });
}

void GrowingTextEdit::setTextFont(const QFont& font) {
    setFont(font);
    fit();
}

// With bounds 2 and 5, one block gets the height of 2 lines, and seven get 5 plus a scroll bar
// when needed.
void GrowingTextEdit::fit() {
    const int blocks = document()->blockCount();
    const int lines = std::clamp(blocks, minLines_, maxLines_);
    setFixedHeight(QFontMetrics(font()).lineSpacing() * lines + 2 * int(document()->documentMargin()) + 2 * frameWidth() + 6);
    setVerticalScrollBarPolicy(blocks > maxLines_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void GrowingTextEdit::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) fit();
}
