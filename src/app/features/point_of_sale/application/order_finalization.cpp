/*
 * Turns a paid tab into a stored order, a receipt and, where a PDF maker is given, a PDF.
 * finalize() admits one run per tab at a time, and run() works in a fixed order: session, QR code,
 * reference number, order, receipt, PDF, completion of the tab. Up to the storing of the order a
 * failure ends the run with the tab left open; after it, a PDF failure only adds a message to a
 * completed result. Completed results and stored reference numbers are remembered by tab between
 * calls.
 */
#include "features/point_of_sale/application/order_finalization.h"

#include <exception>
#include <stdexcept>

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/components/database/daos/session_dao.h"
#include "core/helpers/exception_text.h"
#include "features/point_of_sale/application/create_order_use_case.h"
#include "features/point_of_sale/data/services/receipt_data_builder.h"
#include "features/point_of_sale/data/services/receipt_pdf_service.h"
#include "features/point_of_sale/data/services/reference_number_generator.h"
#include "features/point_of_sale/data/services/zatca_tlv_encoder.h"
#include "features/point_of_sale/domain/entities/pos_session_entity.h"

namespace {

// The reason goes unchanged into both languages; only the words before it are translated.
Failure orderFailed(const QString& why) {
    return Failure::of(QStringLiteral("Order failed: ") + why, QStringLiteral("فشل الطلب: ") + why);
}

Failure receiptFailed(const QString& why) {
    return Failure::of(QStringLiteral("Order saved; receipt failed: ") + why,
                       QStringLiteral("تم حفظ الطلب؛ تعذّر إنشاء الإيصال: ") + why);
}

// Clears the tab's running mark on every way out of a run.
struct RunningMark {
    // Refers to the finalizer's own set, so a mark must not outlive the finalizer.
    std::set<qint64>& running;
    qint64 tabId;
    ~RunningMark() { running.erase(tabId); }
};

}  // namespace

OrderFinalizer::OrderFinalizer(Dependencies dependencies) : deps_(std::move(dependencies)) {}

namespace {
// The service is a by-value parameter, so the coroutine's frame holds it until the document is
// made. That is why pdfOf() returns a plain lambda calling this: a lambda that was itself a
// coroutine would read its captures from the closure, which may be gone after a suspension.
QCoro::Task<PrintableDocument> generatePdf(std::shared_ptr<ReceiptPdfService> service, ReceiptData data) {
    auto generating = service->generate(std::move(data));
    co_return co_await std::move(generating);
}
}  // namespace

OrderFinalizer::PdfMaker OrderFinalizer::pdfOf(std::shared_ptr<ReceiptPdfService> service) {
    return [service](ReceiptData data) { return generatePdf(service, std::move(data)); };
}

// Empty without a snapshot or an active tenant. The Arabic name comes first, and the English one
// is used only where the Arabic is null.
QString OrderFinalizer::sellerName(const SessionSnapshotSource* snapshots) {
    const AppSessionSnapshotPtr snapshot = snapshots ? snapshots->currentSnapshot() : nullptr;
    if (!snapshot || !snapshot->activeTenant) return QString();
    const TenantEntity& tenant = *snapshot->activeTenant;
    return tenant.companyNameAr.isNull() ? tenant.companyNameEn : tenant.companyNameAr;
}

QString OrderFinalizer::vatNumber(const SessionSnapshotSource* snapshots) {
    const AppSessionSnapshotPtr snapshot = snapshots ? snapshots->currentSnapshot() : nullptr;
    if (!snapshot || !snapshot->activeTenant) return QString();
    return snapshot->activeTenant->vatNumber.value_or(QString());
}

std::optional<OrderFinalizer::FinalizeResult> OrderFinalizer::completedResult(qint64 tabId) const {
    // None for a tab that has not completed, and also for one whose result was dropped by the
    // limit in finalize().
    const auto found = completed_.find(tabId);
    if (found == completed_.end()) return std::nullopt;
    return found->second;
}

QCoro::Task<OrderFinalizer::FinalizeResult> OrderFinalizer::finalize(SectionState tab) {
    const qint64 tabId = tab.order.id;
    // Nothing suspends between this check and the insert, so of two overlapping calls for one tab
    // the second gets busy.
    if (running_.contains(tabId)) co_return FinalizeResult{Outcome::busy, {}, {}, {}, false, std::nullopt};
    running_.insert(tabId);
    const RunningMark mark{running_, tabId};
    auto running = run(std::move(tab));
    FinalizeResult result = co_await std::move(running);
    // Other outcomes are not remembered, and with the running mark gone the tab can be finalized
    // again.
    if (result.outcome == Outcome::completed) {
        completed_[tabId] = result;
        // Only open tabs can ask again; the oldest results (with their PDFs) go.
        while (completed_.size() > kKeptResults) completed_.erase(completed_.begin());
    }
    co_return result;
}

ReceiptData OrderFinalizer::receiptFor(const SectionState& tab, const QString& referenceNumber, const QString& qr,
                                       const QDateTime& at, const QString& sessionCashier) const {
    // The receipt shows the tenders as collected, so the change appears on it.
    const std::vector<TenderEntity>& collected = tab.payment.tenders;
    try {
        ReceiptData receipt = deps_.receipts->build(tab.order.items.values(), referenceNumber, qr, collected,
                                                    tab.discountTotal(), tab.subtotal(), tab.taxTotal(), tab.total(), at);
        // A cashier name from the open session replaces the one the builder set.
        if (!sessionCashier.isEmpty()) receipt.cashierName = sessionCashier;
        return receipt;
    } catch (const std::exception&) {
        // The sale is stored: the success pane still needs its figures.
        ReceiptData bare;
        bare.invoiceNumber = referenceNumber;
        bare.dateTime = at;
        for (const auto& line : tab.order.items.values()) bare.items.push_back(ReceiptDataBuilder::lineItem(line));
        bare.subtotal = tab.subtotal();
        bare.discount = tab.discountTotal();
        bare.taxableAmount = tab.afterDiscount();
        bare.vatAmount = tab.taxTotal();
        bare.total = tab.total();
        // Tenders and total must both be in place before the change, which is computed from them.
        bare.tenders = ReceiptDataBuilder::printedTenders(collected);
        bare.change = ReceiptDataBuilder::change(bare.tenders, bare.total);
        bare.qrData = qr;
        if (!sessionCashier.isEmpty()) bare.cashierName = sessionCashier;
        return bare;
    }
}

QCoro::Task<OrderFinalizer::FinalizeResult> OrderFinalizer::run(SectionState tab) {
    const qint64 tabId = tab.order.id;
    // One trusted instant serves the QR, the reference date, the order's times and the receipt.
    const QDateTime now = deps_.trustedNow();

    std::optional<db::PosSession> session;
    try {
        auto reading = deps_.sessions->getActiveSession();
        session = co_await std::move(reading);
    } catch (...) {
        // A failed read is kept apart from a read that finds no session, which has its own outcome
        // below.
        co_return FinalizeResult{Outcome::failed, {}, {}, {}, false, orderFailed(exceptionText(std::current_exception()))};
    }
    if (!session) {
        co_return FinalizeResult{Outcome::noSession, {}, {}, {}, false,
                         Failure::of(QStringLiteral("No open POS session."), QStringLiteral("لا توجد جلسة نقاط بيع مفتوحة."))};
    }

    const Money subtotal = tab.subtotal();
    const Money discount = tab.discountTotal();
    const Money tax = tab.taxTotal();
    // The discount comes off and the tax is added: 100 less 10 plus 13.5 gives 103.5. This one
    // figure goes into both the QR code and the order.
    const Money total = subtotal - discount + tax;
    const std::vector<TenderEntity>& collected = tab.payment.tenders;

    // Encoded before anything is stored, so an encoding error leaves no order behind.
    const Result<QString> qr =
        ZatcaTlvEncoder::encode(sellerName(deps_.snapshots.get()), now, vatNumber(deps_.snapshots.get()), total, tax);
    if (!qr) {
        // Not made with orderFailed(), which takes a single reason, because the encoder's error
        // has a text for each language.
        co_return FinalizeResult{Outcome::failed, {}, {}, {}, false,
                         Failure::of(QStringLiteral("Order failed: ") + qr.error().en,
                                     QStringLiteral("فشل الطلب: ") + qr.error().message(true))};
    }
    const std::optional<QString> code = ReferenceNumberGenerator::referenceCodeOf(deps_.snapshots.get());
    // The tab's id serves as the sequence of the first number tried.
    QString referenceNumber = ReferenceNumberGenerator::fromSequence(tabId, now, code);

    // Collected again after its sale was stored: the tab completes, nothing is stored twice.
    const auto known = stored_.find(tabId);
    const bool stored = known != stored_.end() && known->second == referenceNumber;
    FinalizeResult result{Outcome::completed, referenceNumber, {}, {}, false, std::nullopt};
    try {
        if (!stored) {
            // Tabs live only as long as the run, so a number the database holds but this run did not
            // store belongs to another sale (a sequence handed out again): the sale takes the next
            // free number rather than being lost.
            auto lookup = deps_.createOrder->repository().referenceTaken(referenceNumber);
            const Result<bool> taken = co_await std::move(lookup);
            if (!taken) co_return FinalizeResult{Outcome::failed, {}, {}, {}, false, orderFailed(taken.error().en)};
            if (*taken) {
                // The throw lands in the catch below and becomes a failed outcome, as does an
                // error while the last sequence is read.
                if (!deps_.lastSequence)
                    throw std::runtime_error("reference number " + referenceNumber.toStdString() + " is taken");
                auto reading = deps_.lastSequence(now, code);
                const qint64 last = co_await std::move(reading);
                // One past the higher of the two, so the sequence also moves off the tab's own:
                // last 41 with tab 7 gives 42, last 3 with tab 7 gives 8.
                referenceNumber = ReferenceNumberGenerator::fromSequence(std::max(last, tabId) + 1, now, code);
                result.referenceNumber = referenceNumber;
            }
            CreateOrderParams params;
            params.cartLines = tab.order.items.values();
            // The order takes tenders derived from the collected ones and the total, while the
            // receipt is given the collected ones.
            params.tenders = order_finalization::recordedTenders(collected, total);
            params.posSessionId = session->id;
            if (tab.order.selectedCustomer) params.customerId = tab.order.selectedCustomer->id;
            params.paymentMethod = order_finalization::paymentMethodOf(collected);
            params.subtotal = subtotal;
            params.taxAmount = tax;
            params.discountAmount = discount;
            params.totalPrice = total;
            params.totalDue = total;
            params.qrCodeData = *qr;
            params.referenceNumber = referenceNumber;
            const std::optional<QDateTime> at = now;
            auto storing = deps_.createOrder->call(std::move(params), at);
            const Result<qint64> created = co_await std::move(storing);
            if (!created) co_return FinalizeResult{Outcome::failed, {}, {}, {}, false, orderFailed(created.error().en)};
            result.created = true;
        }
    } catch (...) {
        co_return FinalizeResult{Outcome::failed, {}, {}, {}, false, orderFailed(exceptionText(std::current_exception()))};
    }
    // Reached only once the order is in the store, since each failure above has already returned.
    stored_[tabId] = referenceNumber;

    // From here on the sale exists: every path completes the tab.
    auto receipt = std::make_shared<const ReceiptData>(
        receiptFor(tab, referenceNumber, *qr, now, PosCashier::fromInfo(session->cashierInfo).name));
    result.receipt = receipt;
    if (deps_.pdf) {
        try {
            const ReceiptData data = *receipt;
            auto rendering = deps_.pdf(data);
            result.pdf = co_await std::move(rendering);
        } catch (...) {
            // The outcome stays completed and the PDF empty; the message says that the sale itself
            // was saved.
            result.message = receiptFailed(exceptionText(std::current_exception()));
        }
    }
    // Called whether or not the PDF step failed, with the same receipt object that the result
    // holds.
    if (deps_.completeTab) deps_.completeTab(tabId, receipt);
    co_return result;
}
