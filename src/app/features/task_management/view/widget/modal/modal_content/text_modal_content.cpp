/*
 * Edits a text in a box of limited height and sends it on a button press. Each change of the text
 * refreshes whether the button is enabled, and press reads the editor, lets the save function
 * build the request and passes it to the base class's send.
 */
#include "features/task_management/view/widget/modal/modal_content/text_modal_content.h"

#include <QPlainTextEdit>

#include "features/task_management/view/widget/task_button.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/theme_follower.h"

TextModalContent::TextModalContent(TasksBloc& bloc, const QString& title, const QString& initial, Save save,
                                   QWidget* parent)
    : ModificationContent(bloc, title, QStringLiteral("pencil"), parent), save_(std::move(save)) {
    setObjectName(QStringLiteral("textModalContent"));
    editor_ = new QPlainTextEdit;
    editor_->setObjectName(QStringLiteral("textEditor"));
    editor_->setPlainText(initial);
    editor_->setPlaceholderText(title.trimmed());
    editor_->setTabChangesFocus(true);
    const int lineHeight = editor_->fontMetrics().lineSpacing();
    // The box grows between three and seven lines, plus 16 px: with a line spacing of 20 that is
    // 76 to 156 px.
    editor_->setMinimumHeight(lineHeight * 3 + 16);
    editor_->setMaximumHeight(lineHeight * 7 + 16);
    // Connected after the initial text is set, because refreshButton uses send_, which does not
    // exist until the next statement.
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] { refreshButton(); });
    send_ = taskButton(true, [this] { press(); });
    send_->setObjectName(QStringLiteral("textSend"));
    setBody(editor_, send_);
    ThemeFollower::install(this, [this] { retranslate(); });
}

void TextModalContent::retranslate() {
    send_->setLabel(ctx::tr2(this, QStringLiteral("Send"), QStringLiteral("إرسال")));
    refreshButton();
}

void TextModalContent::refreshButton() { send_->setActionEnabled(!editor_->toPlainText().isEmpty()); }

void TextModalContent::press() {
    const QString text = editor_->toPlainText();
    // press is public and can be called without the button, so it tests for empty text itself.
    if (text.isEmpty() || isBusy() || !save_) return;
    send(save_(text));
}

void TextModalContent::onBusy(bool busy) { send_->setLoading(busy); }
