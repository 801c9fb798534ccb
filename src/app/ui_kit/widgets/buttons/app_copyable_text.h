#pragma once

#include <QWidget>
#include <optional>

class KitText;
class KitIconButton;

// A value with a copy glyph: the glyph puts the value (never the shown text) on the clipboard
// and says "Copied" for a second.
class AppCopyableText : public QWidget {
public:
    AppCopyableText(const QString& value, const QString& displayText = {}, bool wrap = false, QWidget* parent = nullptr);
    QString value() const { return value_; }
    KitText* text() const { return text_; }
    KitIconButton* copyButton() const { return copy_; }
    void copy();

private:
    QString value_;
    KitText* text_;
    KitIconButton* copy_;
};
