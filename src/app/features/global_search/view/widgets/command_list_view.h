#pragma once

#include <QWidget>
#include <memory>

#include "features/global_search/view/state/global_search_state.h"

class GlobalSearchBloc;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// The palette's first step: the filter field, the commands grouped by section with the focused
// row marked, or "No commands found".
class CommandListView : public QWidget {
    Q_OBJECT
public:
    CommandListView(std::shared_ptr<GlobalSearchBloc> bloc, QWidget* parent = nullptr);
    void render(const GlobalSearchState& state);
    QLineEdit* field() const { return field_; }
    QSize sizeHint() const override;
    static QColor sectionColor(const QString& section, const QWidget* context);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSubmit();
    void retranslate();
    void rebuildRows(const CommandListStep& step);
    // Shows only the built rows of the step's commands, when they stand in its order; false
    // when the rows must be built again.
    bool showOnly(const CommandListStep& step);
    void selectById(const QString& id);
    void fitRows();

    std::shared_ptr<GlobalSearchBloc> bloc_;
    QLineEdit* field_;
    QScrollArea* scroll_;
    QWidget* rows_;
    QVBoxLayout* rowsLayout_;
    QLabel* empty_;
    QWidget* bar_ = nullptr;
    std::vector<SearchCommand> shown_;
    struct BuiltRow {
        class CommandRow* row;
        QString id;
        QString section;
        QString texts;  // what the row and its header show, to build again when they change
    };
    std::vector<BuiltRow> built_;                           // in the layout's order
    std::vector<std::pair<QString, QWidget*>> headers_;     // by section
    int focused_ = -1;
};
