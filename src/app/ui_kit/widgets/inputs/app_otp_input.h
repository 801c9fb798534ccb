#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;
class QLineEdit;
class TextController;

// A row of digit boxes over one hidden numeric field, always left to right. Only digits go
// in, at most `length` of them, also from a paste.
class AppOtpInput : public QWidget {
public:
    struct Options {
        int length = 4;
        bool autofocus = true;
        bool enabled = true;
        std::function<void(const QString&)> onChanged{};
        std::function<void(const QString&)> onCompleted{};
        std::optional<QColor> activeColor{};
    };
    AppOtpInput(TextController* controller, Options options, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    void setEnabledInput(bool enabled);
    bool inputEnabled() const { return options_.enabled; }
    // The box shown active (the next one to fill) while the field has focus, else -1.
    int activeIndex() const;
    QString boxDigit(int index) const;
    // Digits only, at most `length`.
    static QString sanitize(const QString& text, int length);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildBoxes();
    void controllerChanged(const QString& text);

    TextController* controller_;
    Options options_;
    QLineEdit* field_;
    QWidget* boxesHost_;
    QHBoxLayout* boxes_;
    bool focusDone_ = false;
    bool rebuildPending_ = false;
};
