#pragma once

#include <QWidget>

class QTableView;
class GridRowModel;

// The row under a grid showing each column's footer text, aligned with its column.
class GridFooter : public QWidget {
public:
    GridFooter(QTableView* view, GridRowModel* model, QWidget* parent = nullptr);
    // The footer text under a column (empty without a footer renderer).
    QString textFor(const QString& field) const;
    bool hasAnyFooter() const;
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTableView* view_;
    GridRowModel* model_;
};
