#pragma once

#include <QWidget>
#include <functional>

class BareLineEdit;
class KitIconButton;
class KitText;
class TextController;

// A search field that takes English letters, digits and white space only: a typed character
// of any other kind is removed at once and an error line says why.
class SearchComponent : public QWidget {
public:
    struct Options {
        QString hintText{};
        std::function<void(const QString&)> onChanged{};
        std::function<void(const QString&)> onSubmit{};
        std::function<void()> onClear{};
        std::function<void()> onTap{};
        bool hasInput = false;
        bool withOnscreenKeyboard = false;
    };
    SearchComponent(TextController* controller, Options options, QWidget* parent = nullptr);

    BareLineEdit* field() const { return field_; }
    bool hasInput() const { return hasInput_; }
    bool errorShown() const;
    QString errorText() const;

private:
    QString applyRule();
    void setHasInput(bool has);

    TextController* controller_;
    Options options_;
    BareLineEdit* field_;
    KitIconButton* clearButton_;
    KitText* error_;
    bool hasInput_;
};
