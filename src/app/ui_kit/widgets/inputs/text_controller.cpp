#include "ui_kit/widgets/inputs/text_controller.h"

#include <QLineEdit>
#include <QPointer>

void bindLineEdit(QLineEdit* edit, TextController* controller) {
    edit->setText(controller->text());
    // The edit's current text, not the signal's: a handler of textEdited may have changed it since.
    QObject::connect(edit, &QLineEdit::textChanged, controller, [edit, controller] { controller->setText(edit->text()); });
    QObject::connect(controller, &TextController::changed, edit, [edit](const QString& text) {
        if (edit->text() != text) edit->setText(text);
    });
}
