#pragma once

#include <QStyledItemDelegate>
#include <functional>

// A status cell: a filled circle (teal when the row is completed, amber otherwise), a gap and the text.
class PosStatusDelegate : public QStyledItemDelegate {
public:
    // Whether the cell's row counts as completed.
    PosStatusDelegate(std::function<bool(const QModelIndex&)> completed, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::function<bool(const QModelIndex&)> completed_;
};
