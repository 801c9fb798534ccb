#pragma once

#include <QMargins>
#include <QString>
#include <QWidget>
#include <functional>

class AppActionButton;
class AppInput;
class QHideEvent;
class QVBoxLayout;
class TextController;

namespace delivery {

// The typed-code form of the camera pages: one field and one button, enabled while the trimmed
// text is not empty; the button or the keyboard's action key (after the key's own handling)
// closes the enclosing sheet and passes the trimmed code on. The field keeps no code: it is
// emptied when the code goes, when its sheet closes and when the form goes.
class ManualCodeForm : public QWidget {
public:
    using Text = std::function<QString(const QWidget*)>;  // in the widget's language
    struct Look {
        QString name, inputName, buttonName;  // object names
        Text label, button;
        QMargins margins;
        int spacing = 12;
        bool dense = false;
        bool atTop = false;  // held at the top of a taller sheet
    };

    ManualCodeForm(Look look, std::function<void(const QString&)> onCode, QWidget* parent = nullptr);
    ~ManualCodeForm() override;

    TextController* code() const { return code_; }
    AppInput* input() const { return input_; }
    AppActionButton* button() const { return button_; }
    void submit();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void retranslate();

    Look look_;
    std::function<void(const QString&)> onCode_;
    TextController* code_;
    AppInput* input_ = nullptr;
    AppActionButton* button_ = nullptr;
    QVBoxLayout* inputSlot_ = nullptr;
};

}  // namespace delivery
