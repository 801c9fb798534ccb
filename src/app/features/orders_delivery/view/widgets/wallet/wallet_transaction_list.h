#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <vector>

#include "features/orders_delivery/domain/entities/wallet.h"

class AppSpinner;

namespace delivery {

// The texts of one history row in one language: a credit is an order payment ("Order #57
// payment", "+ 25.00" in teal), anything else a hand-over ("Transfered to Store 3", " 25.00"
// in deep orange). Order ids and amounts are left-to-right runs.
struct TransactionRowText {
    bool credit = false;
    QString title;
    QString subtitle;
    QString amount;
    QString date;  // MM-dd-yyyy

    static TransactionRowText of(const Transaction& transaction, bool arabic);
    bool operator==(const TransactionRowText&) const = default;
};

// The history rows, their texts made once per row, and a trailing progress row while more
// pages can be loaded. A list that extends the shown one is appended, not rebuilt.
class WalletTransactionModel : public QAbstractListModel {
public:
    explicit WalletTransactionModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setTransactions(const QList<Transaction>& items, bool more, bool arabic);
    int transactionCount() const { return int(rows_.size()); }
    bool hasMoreRow() const { return more_; }
    bool isMoreRow(int row) const { return more_ && row == transactionCount(); }
    const TransactionRowText& rowText(int row) const { return rows_[std::size_t(row)]; }

private:
    std::vector<TransactionRowText> rows_;
    QList<Transaction> shown_;
    bool more_ = false;
    bool arabic_ = false;
};

// The history list: a view over the model, its rows painted (icon circle, title and subtitle at
// the start, amount and date at the end), a spinner on the progress row.
class WalletTransactionList : public QListView {
public:
    static constexpr int kRowHeight = 72;

    explicit WalletTransactionList(QWidget* parent = nullptr);

    void setTransactions(const QList<Transaction>& items, bool more);
    WalletTransactionModel* rows() const { return model_; }
    AppSpinner* moreSpinner() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void placeSpinner();

    WalletTransactionModel* model_;
    QList<Transaction> items_;
    bool more_ = false;
    QPointer<AppSpinner> spinner_;
};

}  // namespace delivery
