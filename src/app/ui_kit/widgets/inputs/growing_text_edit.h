#pragma once

#include <QPlainTextEdit>

class TextController;

// A frameless multi-line editor over a text controller: it grows with its lines from the
// minimum to the maximum, then scrolls. Typing writes the controller; a change of the
// controller shows here. It never owns the controller.
class GrowingTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    GrowingTextEdit(TextController* controller, int minLines, int maxLines, QWidget* parent = nullptr);
    // The text's font; the height follows it.
    void setTextFont(const QFont& font);
    int maxLines() const { return maxLines_; }

Q_SIGNALS:
    // The user changed the text (not a change that came from the controller).
    void edited(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void fit();

    TextController* controller_;
    int minLines_;
    int maxLines_;
    bool syncing_ = false;
};
