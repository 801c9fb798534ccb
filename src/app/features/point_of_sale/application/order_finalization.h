#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <algorithm>
#include <set>
#include <vector>

#include "core/helpers/failure.h"
#include "core/helpers/money.h"
#include "features/point_of_sale/domain/entities/pos_orders_state.h"
#include "core/services/printing/printable_document.h"
#include "features/point_of_sale/domain/entities/receipt_data.h"
#include "features/point_of_sale/domain/entities/tender_entity.h"

class CreateOrderUseCase;
class ReceiptDataBuilder;
class ReceiptPdfService;
class SessionDao;
class SessionSnapshotSource;

namespace order_finalization {

// The tenders as the sale stores them: walking in order against the rest of the total, cash is
// recorded with what it pays (never below zero, never the change); other tenders as they are.
inline std::vector<TenderEntity> recordedTenders(const std::vector<TenderEntity>& tenders, Money total) {
    std::vector<TenderEntity> recorded;
    recorded.reserve(tenders.size());
    Money rest = total;
    for (const TenderEntity& tender : tenders) {
        TenderEntity copy = tender;
        if (tender.method == QStringLiteral("Cash")) {
            Money pays = tender.amount < rest ? tender.amount : rest;
            if (pays < Money()) pays = Money();
            copy.amount = pays;
        }
        rest = rest - copy.amount;
        recorded.push_back(std::move(copy));
    }
    return recorded;
}

// The first tender's method in lower case; "cash" without tenders.
inline QString paymentMethodOf(const std::vector<TenderEntity>& tenders) {
    return tenders.empty() ? QStringLiteral("cash") : tenders.front().method.toLower();
}

// Card tenders alone exceed the total: the card cannot be given change, so payment is refused.
inline bool cardsExceedTotal(const std::vector<TenderEntity>& tenders, Money total) {
    Money cards;
    for (const TenderEntity& tender : tenders)
        if (tender.isCard()) cards = cards + tender.amount;
    return total < cards;
}

}  // namespace order_finalization

// Turns a fully collected tab into a stored sale: open session, QR payload, reference number,
// the order with its outbox entry, the receipt and its PDF, then the tab is completed. It is one
// object for the run, so a finalisation goes on to its end when the pane that started it goes away;
// the pane only shows the result. Once the sale is stored the tab always completes (without a PDF
// when the receipt fails); collecting a tab again after its sale was stored completes it without a
// second sale.
class OrderFinalizer {
public:
    using TrustedNow = std::function<QDateTime()>;
    // The receipt's PDF; throws on failure.
    using PdfMaker = std::function<QCoro::Task<PrintableDocument>(ReceiptData)>;
    using CompleteTab = std::function<void(qint64 tabId, std::shared_ptr<const ReceiptData> receipt)>;
    // Today's highest sequence under the location code's prefix.
    using LastSequence = std::function<QCoro::Task<qint64>(QDateTime now, std::optional<QString> locationCode)>;

    struct Dependencies {
        std::shared_ptr<SessionDao> sessions;
        std::shared_ptr<CreateOrderUseCase> createOrder;
        std::shared_ptr<const ReceiptDataBuilder> receipts;
        PdfMaker pdf;  // none: the sale has no PDF
        std::shared_ptr<const SessionSnapshotSource> snapshots;
        TrustedNow trustedNow;
        CompleteTab completeTab;
        LastSequence lastSequence;  // none: a number held by another sale fails the sale
    };

    enum class Outcome {
        completed,       // stored (or found stored) and the tab completed
        busy,            // this tab is being finalised already; nothing done
        noSession,       // no open POS session; nothing stored, the tab stays
        failed,          // nothing stored; the tab stays
    };
    struct FinalizeResult {
        Outcome outcome = Outcome::failed;
        QString referenceNumber;
        std::optional<PrintableDocument> pdf;
        std::shared_ptr<const ReceiptData> receipt;
        bool created = false;            // this run stored the sale
        std::optional<Failure> message;  // for an error toast
    };

    static constexpr std::size_t kKeptResults = 20;

    explicit OrderFinalizer(Dependencies dependencies);
    // The PDF of the receipt service (kept alive by the maker).
    static PdfMaker pdfOf(std::shared_ptr<ReceiptPdfService> service);

    QCoro::Task<FinalizeResult> finalize(SectionState tab);
    bool isFinalizing(qint64 tabId) const { return running_.contains(tabId); }
    // The result of the tab's completed finalisation, for a pane made anew over the finished tab.
    std::optional<FinalizeResult> completedResult(qint64 tabId) const;

    // Seller and VAT number of the active tenant: the Arabic company name, the English one only when
    // the Arabic one is missing; empty texts without a tenant.
    static QString sellerName(const SessionSnapshotSource* snapshots);
    static QString vatNumber(const SessionSnapshotSource* snapshots);

private:
    QCoro::Task<FinalizeResult> run(SectionState tab);
    // The receipt names the open session's cashier, as the shell's header does; the signed-in user
    // only when the session names none.
    ReceiptData receiptFor(const SectionState& tab, const QString& referenceNumber, const QString& qr,
                           const QDateTime& at, const QString& sessionCashier) const;

    Dependencies deps_;
    std::set<qint64> running_;
    std::map<qint64, QString> stored_;  // tab id -> reference number of the sale stored for it
    std::map<qint64, FinalizeResult> completed_;
};
