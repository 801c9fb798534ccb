#pragma once

#include <QPointer>
#include "ui_kit/widgets/search/app_search_bar.h"
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class BareLineEdit;
class Clock;
class ClockTimer;
class KbdHint;
class KitIconButton;
class TextController;

// The main search field: a rounded single line with a search icon, a clear button, optional
// trailing widgets and key cap. A non-empty change is reported after `debounce` (on the
// clock), an emptied one at once; a submit or a clear drops the pending report.
class AppSearchBar : public QWidget {
public:
    // The placeholder of every search field that asks for no particular words: "Search…".
    static QString standardHint(const QWidget* context);

    struct Options {
        QString semanticLabel{};
        QString hintText{};
        std::function<void(const QString&)> onChanged{};
        std::function<void(const QString&)> onSubmitted{};
        std::function<void()> onCleared{};
        std::function<void()> onTap{};
        std::chrono::milliseconds debounce{0};
        bool autofocus = false;
        QWidget* leading = nullptr;  // replaces the search icon
        std::vector<QWidget*> trailing{};
        double height = 48;
        QString shortcutHint{};
        bool enabled = true;
        bool allowOnscreenKeyboard = true;
        bool showClearButton = true;
        std::optional<QColor> backgroundColor{};
        std::optional<QColor> focusedBorderColor{};
        std::optional<QColor> borderColor{};
        double borderRadius = 8;
        Clock* clock = nullptr;  // the window's clock when absent
    };
    AppSearchBar(TextController* controller, Options options, QWidget* parent = nullptr);
    ~AppSearchBar() override;

    BareLineEdit* field() const { return field_; }
    TextController* controller() const { return controller_; }
    // Moves the bar onto another controller; the last reported text is kept.
    void setController(TextController* controller);
    bool hasPendingReport() const { return bool(pending_); }
    QString lastReported() const { return lastReported_; }
    bool clearButtonShown() const;
    bool shortcutHintShown() const;
    QColor currentBackground() const;
    QColor currentBorder() const;
    // The clear button's action: drop the pending report, empty the text, report it, focus.
    void clear();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void edited(const QString& text);
    void submitted();
    void report(const QString& text, bool wasEmpty);
    void cancelPending();
    void syncClearButton();

    TextController* controller_;
    QPointer<TextController> watched_;
    Options options_;
    BareLineEdit* field_;
    KitIconButton* clearButton_;
    KbdHint* hint_ = nullptr;
    QWidget* leading_ = nullptr;
    std::unique_ptr<ClockTimer> pending_;
    QString lastReported_;
    bool hovered_ = false;
    bool focused_ = false;
    bool autofocusDone_ = false;
};
