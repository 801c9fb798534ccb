#pragma once

#include <QLineEdit>
#include <optional>

#include "ui_kit/theme/text_theme.h"
#include "ui_kit/widgets/display/kit_text.h"

// A line edit without a frame or fill of its own, for fields whose frame is painted around it.
// Text and hint take a text role and theme colours, read again on every theme change. It
// reports each press on it (also while focused) and its focus changes.
class BareLineEdit : public QLineEdit {
    Q_OBJECT
public:
    struct Look {
        TextRole role = TextRole::labelLarge;
        int weight = 0;
        ThemeColor textColor{};
        ThemeColor hintColor{};
        ThemeColor cursorColor{};
    };
    explicit BareLineEdit(Look look, QWidget* parent = nullptr);
    void setLook(Look look);
    // Draws the hint in its own text role (elided at its end) instead of the text's.
    void setHintRole(std::optional<TextRole> role);

Q_SIGNALS:
    void tapped();
    void focusChanged(bool focused);
    void escapePressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();
    void hideOwnHint();
    Look look_;
    std::optional<TextRole> hintRole_;
    bool restyling_ = false;
};
