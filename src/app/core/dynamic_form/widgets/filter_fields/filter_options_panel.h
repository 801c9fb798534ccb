#pragma once

#include <QAbstractListModel>
#include <QFrame>
#include <QList>
#include <QStyledItemDelegate>
#include <functional>

#include "core/dynamic_form/widgets/filter_fields/panel_placement.h"

class AppActionButton;
class AppSearchBar;
class AppSpinner;
class QLabel;
class QListView;
class QPropertyAnimation;
class QStackedWidget;
class TextController;

// One row of an options panel.
struct OptionRow {
    QString caption;
    QString subtitle;
    bool selected = false;
    bool operator==(const OptionRow&) const = default;
};

class OptionRowModel final : public QAbstractListModel {
public:
    enum Role { SubtitleRole = Qt::UserRole + 1, SelectedRole };
    using QAbstractListModel::QAbstractListModel;
    void setRows(QList<OptionRow> rows);
    const QList<OptionRow>& rows() const { return rows_; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<OptionRow> rows_;
};

// Paints an option row: a check box in multiple choice, the caption (bold when chosen) with its
// subtitle below, a check mark at the end of a chosen single-choice row.
class OptionRowDelegate final : public QStyledItemDelegate {
public:
    OptionRowDelegate(bool multiple, QWidget* owner);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool multiple_;
    QWidget* owner_;
};

// The drop-down panel of a select field: a frameless card raised inside the field's window,
// with an optional search box, the options list (a list view over a model) and, for remote
// options, a spinner, an error with a retry, a thin progress bar and a footer.
class FilterOptionsPanel final : public QFrame {
public:
    enum class Body { list, loading, error, empty };
    enum class Footer { none, loadMore, loadingMore, retry };

    struct Callbacks {
        std::function<void(int)> onRowTapped;
        std::function<void(const QString&)> onSearch;
        std::function<void()> onRetry;
        std::function<void()> onLoadMore;
        std::function<void()> onNearEnd;  // scrolled to within 240 of the list's end
    };

    FilterOptionsPanel(QWidget* window, bool multiple, bool searchable, Callbacks callbacks);

    void setRows(QList<OptionRow> rows);
    void setBody(Body body);
    void setFooter(Footer footer);
    void setThinProgress(bool shown);
    // Places the panel by the rule and raises it.
    void place(const PanelPlacement& placement);

    Body body() const { return body_; }
    Footer footer() const { return footer_; }
    QListView* list() const { return list_; }
    OptionRowModel* model() const { return model_; }
    AppSearchBar* searchBar() const { return search_; }
    TextController* searchController() const { return controller_; }
    QWidget* footerButton() const;
    bool thinProgressShown() const;

    // The height its content asks, before the placement's maximum.
    int contentHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();

    bool multiple_;
    Callbacks callbacks_;
    TextController* controller_ = nullptr;
    AppSearchBar* search_ = nullptr;
    QWidget* progress_;
    QStackedWidget* stack_;
    QListView* list_;
    OptionRowModel* model_;
    AppSpinner* spinner_;
    QLabel* errorText_;
    AppActionButton* retry_;
    QLabel* emptyText_;
    QStackedWidget* footerStack_;
    AppActionButton* loadMore_;
    AppActionButton* retryMore_;
    AppSpinner* moreSpinner_;
    Body body_ = Body::list;
    Footer footer_ = Footer::none;
    PanelPlacement placement_;
    QPropertyAnimation* shapeChange_ = nullptr;
};
