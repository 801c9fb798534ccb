#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "features/global_search/view/state/global_search_state.h"

class GlobalSearchBloc;
class QLabel;
class QLineEdit;
class VerifyingStrip;

// The palette's second step: the chosen command as a breadcrumb, the query input and the
// check's progress. A success navigates and then closes the palette; a failure shows a toast.
class CommandInputView : public QWidget {
    Q_OBJECT
public:
    CommandInputView(std::shared_ptr<GlobalSearchBloc> bloc, QPointer<QWidget> context, std::function<void()> close,
                     QWidget* parent = nullptr);
    void render(const GlobalSearchState& state);
    QLineEdit* field() const { return field_; }
    // "No results for \"…\"", the failure's message, or the generic text.
    static QString failureMessage(const SubmitFailure& failure, const QString& input, bool arabic);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void submit();
    void retranslate();

    std::shared_ptr<GlobalSearchBloc> bloc_;
    QPointer<QWidget> context_;
    std::function<void()> close_;
    QLabel* chip_;
    QLabel* slash_;
    QLineEdit* field_;
    VerifyingStrip* strip_;
    SubmitState shownSubmit_;
    QString commandId_;
};
