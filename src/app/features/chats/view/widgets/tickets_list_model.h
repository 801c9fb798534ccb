#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include "features/chats/domain/entities/ticket.h"

// The rows of the tickets list: one per ticket, and a spinner row while more pages exist.
class TicketsListModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setTickets(const TicketList& tickets, bool hasMore);
    const TicketList& tickets() const { return tickets_; }
    bool hasMore() const { return hasMore_; }
    bool isSpinner(int row) const { return row >= tickets_.size(); }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(tickets_.size()) + (hasMore_ ? 1 : 0);
    }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    TicketList tickets_;
    bool hasMore_ = false;
};

// Paints a ticket row: the ticket avatar with its unread badge, the title (plain text), " ID: "
// and the id, the creation time, and the status chip in the status colour.
class TicketTileDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setIdLabel(QString label) { idLabel_ = std::move(label); }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QString idLabel_ = QStringLiteral(" ID: ");
};
