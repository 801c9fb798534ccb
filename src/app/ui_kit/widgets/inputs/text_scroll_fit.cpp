/*
 * Switches an editor's vertical scroll bar between hidden and as needed by comparing its line
 * count with the lines that fit. The comparison runs at setup, whenever the document's size
 * changes, and on resize or font change.
 */
#include "ui_kit/widgets/inputs/text_scroll_fit.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPlainTextEdit>
#include <algorithm>

namespace {

void fit(QPlainTextEdit* editor) {
    // A plain-text layout measures its document in lines.
    const double lines = editor->document()->documentLayout()->documentSize().height();
    // Counts whole lines: a viewport 100 high with spacing 18 holds 5. The inner max prevents
    // division by zero.
    const int visible = std::max(1, editor->viewport()->height() / std::max(1, editor->fontMetrics().lineSpacing()));
    editor->setVerticalScrollBarPolicy(lines > visible ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

class ResizeFit final : public QObject {
public:
    explicit ResizeFit(QPlainTextEdit* editor) : QObject(editor), editor_(editor) { editor->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange) fit(editor_);
        // The event is only observed; the editor must still handle it.
        return false;
    }

private:
    QPlainTextEdit* editor_;
};

}  // namespace

void fitScrollBarToText(QPlainTextEdit* editor) {
    new ResizeFit(editor);
    // Bound to the document the editor has at this call.
    QObject::connect(editor->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, editor,
                     [editor] { fit(editor); });
    fit(editor);
}
