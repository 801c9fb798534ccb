#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QPointer>
#include <memory>

class GlobalSearchBloc;
class SearchVerifiers;
class QStackedWidget;
class QVariantAnimation;
class CommandListView;
class CommandInputView;

// What the palette runs on, handed over by the root that holds them.
struct GlobalSearchServices {
    std::shared_ptr<GlobalSearchBloc> bloc;
    std::shared_ptr<const SearchVerifiers> verifiers;  // none: no verified commands
};

// The command palette over the current screen: it resets the state holder with the commands the
// session allows and completes when it closes.
class GlobalSearchModal {
public:
    static QCoro::Task<> show(QWidget* context, GlobalSearchServices services);
    // Whether a palette is open (one at a time).
    static bool isOpen();
    // The open palette, if any.
    static QDialog* current();
};

// The palette's step views; a new one is made on each change of step, cross-faded over 200 ms.
class GlobalSearchView : public QWidget {
    Q_OBJECT
public:
    GlobalSearchView(std::shared_ptr<GlobalSearchBloc> bloc, QPointer<QWidget> context, std::function<void()> close,
                     QWidget* parent = nullptr);
    CommandListView* listView() const;
    CommandInputView* inputView() const;
    bool isFading() const;
    // The step switch, run by time or stepped by a test; the step going out while it runs.
    QVariantAnimation* stepSwitch() const { return fade_; }
    QWidget* outgoingStep() const { return outgoing_; }
    QSize sizeHint() const override { return current_ ? current_->sizeHint() : QWidget::sizeHint(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();
    void showSwitchAt(double t);
    void endSwitch();
    int liftedY() const;

    std::shared_ptr<GlobalSearchBloc> bloc_;
    QPointer<QWidget> context_;
    std::function<void()> close_;
    QWidget* current_ = nullptr;
    int kind_ = -1;
    QVariantAnimation* fade_;
    QPointer<QWidget> outgoing_;
    double lift_ = 0;  // the part of its 4 % the new step is still below its place
};

// The palette's window: the screen behind it blurred (sigma 3) under a black 18 % barrier, and
// the glass card 96 from the top, 40 from the sides, at most 600 wide.
class GlassDialogShell : public QDialog {
    Q_OBJECT
public:
    GlassDialogShell(QWidget* window, std::shared_ptr<GlobalSearchBloc> bloc, QPointer<QWidget> context);
    GlobalSearchView* view() const { return view_; }
    QWidget* card() const { return card_; }
    // Places the card for the current content.
    void placeCard();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void followLanguage();
    QImage backdrop_;
    QWidget* card_ = nullptr;
    GlobalSearchView* view_ = nullptr;
};
