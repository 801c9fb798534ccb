#pragma once

#include <functional>

#include "features/task_management/view/widget/modal/task_modification_modal.h"

class AppActionButton;
class QPlainTextEdit;

// A multi-line text (the description) and "Send", enabled while the text is not empty; the text
// goes as written.
class TextModalContent : public ModificationContent {
public:
    using Save = std::function<TaskEditRequest(const QString& text)>;
    TextModalContent(TasksBloc& bloc, const QString& title, const QString& initial, Save save, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return editor_; }
    AppActionButton* sendButton() const { return send_; }
    void press();

protected:
    void onBusy(bool busy) override;

private:
    void retranslate();
    void refreshButton();
    Save save_;
    QPlainTextEdit* editor_;
    AppActionButton* send_;
};
