#pragma once

#include <QJsonObject>
#include <QObject>
#include <QCoroTask>
#include <QString>
#include <optional>

#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/helpers/money.h"
#include "features/point_of_sale/domain/entities/close_session_data.h"
#include "features/point_of_sale/domain/entities/pos_session_entity.h"

// The close-session sheet's figures and the rules that read them.
namespace close_session_figures {

using Cashier = PosCashier;

// The row's cashier JSON: "name", and "employee_id" else "id"; empty for anything unreadable.
Cashier cashierOf(const std::optional<QString>& cashierInfo);
// "Name (id)", the one that is known, else "—".
QString cashierText(const QString& name, const QString& employeeId);

// The sheet's figures: the server's summary where it gives a number, else the device's own.
CloseSessionData fill(const db::PosSession& row, const std::optional<QJsonObject>& summary,
                      const std::optional<SessionSalesSummary>& local, const TenderTotals& tenders);

// What a count field keeps of the typed text: digits, one point, at most two decimals.
QString countFieldText(const QString& input);
// The field's amount; 0 when empty or only a point.
Money countedAmount(const QString& fieldText);

// Compared in cents of the rounded amounts: 10.01 against 10.00 is a difference, 10.004 is not.
bool isDifference(Money difference);
// "0.00" below a cent, "+1.25" for a surplus, "-3.50" for a shortage.
QString fmtDiff(Money difference);

}  // namespace close_session_figures

// The values shared by the sheet's pages, owned by the sheet; each change is signalled.
class CloseSessionValues : public QObject {
    Q_OBJECT
public:
    explicit CloseSessionValues(Money expectedCash, QObject* parent = nullptr)
        : QObject(parent), countedCash_(expectedCash) {}

    Money countedCash() const { return countedCash_; }
    QString closingNote() const { return closingNote_; }
    bool hasDifference() const { return hasDifference_; }
    bool allowDifference() const { return allowDifference_; }
    Money totalDifference() const { return totalDifference_; }
    // -1 until the first count arrives.
    qint64 pendingOrders() const { return pendingOrders_; }

    void setCountedCash(Money value) { set(countedCash_, value, &CloseSessionValues::countedCashChanged); }
    void setClosingNote(const QString& value) { set(closingNote_, value, &CloseSessionValues::closingNoteChanged); }
    void setHasDifference(bool value) { set(hasDifference_, value, &CloseSessionValues::hasDifferenceChanged); }
    void setAllowDifference(bool value) { set(allowDifference_, value, &CloseSessionValues::allowDifferenceChanged); }
    void setTotalDifference(Money value) { set(totalDifference_, value, &CloseSessionValues::totalDifferenceChanged); }
    void setPendingOrders(qint64 value) { set(pendingOrders_, value, &CloseSessionValues::pendingOrdersChanged); }

    // Close waits for the pending orders, and with a difference for the box and a note.
    bool closeEnabled() const {
        if (pendingOrders_ > 0) return false;
        if (hasDifference_ && (!allowDifference_ || closingNote_.trimmed().isEmpty())) return false;
        return true;
    }

Q_SIGNALS:
    void countedCashChanged();
    void closingNoteChanged();
    void hasDifferenceChanged();
    void allowDifferenceChanged();
    void totalDifferenceChanged();
    void pendingOrdersChanged();

private:
    template <class T>
    void set(T& field, const T& value, void (CloseSessionValues::*changed)()) {
        if (field == value) return;
        field = value;
        Q_EMIT(this->*changed)();
    }

    Money countedCash_;
    QString closingNote_;
    bool hasDifference_ = false;
    bool allowDifference_ = false;
    Money totalDifference_;
    qint64 pendingOrders_ = -1;
};
