/*
 * Builds the order, line and tender rows of a sale, hands them to the outbox in one call, and
 * gives access to stored orders and customers. createOrder settles on one instant and passes it to
 * the three static row builders, so the rows of a sale bear the same time. Computed figures stay
 * exact until each is rounded for its own column. Reads go to the local data source; customer
 * creation goes through the outbox and customer search through the customer repository.
 */
#include "features/point_of_sale/data/repositories/pos_order_repository_impl.h"

#include <QJsonArray>
#include <QJsonObject>

#include "core/helpers/ordered_json.h"
#include "core/networking/result_of.h"
#include "core/sync/repositories/customer_repository.h"
#include "core/sync/repositories/pos_order_repository.h"
#include "features/point_of_sale/data/mappers/pos_mappers.h"

PosOrderRepositoryImpl::PosOrderRepositoryImpl(std::shared_ptr<PosOrderLocalDataSource> local,
                                               std::shared_ptr<PosOrderRepository> outbox,
                                               std::shared_ptr<CustomerRepository> customers, TrustedNow trustedNow)
    : local_(std::move(local)), outbox_(std::move(outbox)), customers_(std::move(customers)),
      trustedNow_(std::move(trustedNow)) {}

// The discount comes off before tax. With a gross of 30.00, a discount of 2.00 and a rate of 15,
// the taxable amount is 28.00, the tax 4.20 and the row total with tax 32.20.
db::OrderItemsCompanion PosOrderRepositoryImpl::lineValues(const PosCartLineEntity& line, const QDateTime& at) {
    const Money price = line.unitPrice;
    const Money gross = line.gross();
    const ExactMoney discount = line.lineDiscount();
    const ExactMoney taxable = gross - discount;
    const ExactMoney tax = taxable.timesPercent(line.taxRate);
    auto values = db::OrderItemsCompanion::insert(line.quantity);
    values.itemId = line.itemId;
    values.name = line.name;
    values.price = price.toDouble();
    values.taxPercent = line.taxRate.toDouble();
    // Tax on the undiscounted unit price: 10.00 at 15 percent gives 11.50, whatever the line
    // discount is.
    values.priceInclTax = (price + price.timesPercent(line.taxRate)).round().toDouble();
    values.subtotal = gross.round().toDouble();
    values.discountAmount = discount.round().toDouble();
    values.taxableAmount = taxable.round().toDouble();
    // Same figure as taxableAmount: the line after discount and before tax.
    values.rowTotal = taxable.round().toDouble();
    values.taxAmount = tax.round().toDouble();
    // Rounded from the exact sum, not added from the rounded columns, so it may differ from them
    // by 0.01. A taxable 3.334 at 10 percent has tax 0.3334 and gives 3.67 here, while the columns
    // show 3.33 and 0.33.
    values.rowTotalInclTax = (taxable + tax).round().toDouble();
    values.createdAt = at;
    values.updatedAt = at;
    return values;
}

db::OrderTendersCompanion PosOrderRepositoryImpl::tenderValues(const TenderEntity& tender, const QDateTime& at) {
    // A terminal may hand back the full card number; only its last four digits are kept.
    const std::optional<QString> receipt = pos_mappers::maskCardNumbers(tender.receiptData);
    const QString status = pos_mappers::tenderStatusName(tender.status);
    // The order has no id yet when its tenders are built. The 0 only fills the required argument,
    // and the next line replaces it with an absent value so that it is not taken for a real order
    // id.
    auto values = db::OrderTendersCompanion::insert(0, tender.method, tender.amount.toDouble(), status);
    values.orderId = db::Value<qint64>::absent();
    values.transactionUuid = tender.transactionUuid;
    values.approvalCode = tender.approvalCode;
    values.cardScheme = tender.cardScheme;
    values.receiptData = receipt;
    // Repeats some of the columns as one JSON text. It must use the masked receipt, as the column
    // does; tender.receiptData here would put the full card number into the row after all.
    OrderedJsonObject meta;
    meta.insert(QStringLiteral("transaction_uuid"), ordered_json::orNull(tender.transactionUuid))
        .insert(QStringLiteral("approval_code"), ordered_json::orNull(tender.approvalCode))
        .insert(QStringLiteral("status"), status)
        .insert(QStringLiteral("receipt_data"), ordered_json::orNull(receipt));
    values.meta = QString::fromUtf8(meta.toJson());
    values.createdAt = at;
    return values;
}

db::OrdersCompanion PosOrderRepositoryImpl::orderValues(const CreateOrderParams& params, const QDateTime& at) {
    db::OrdersCompanion values;
    // Fixed for each order built here. The tenders' states and amounts are not compared with the
    // total, so the caller must pass a sale that is already paid.
    values.status = QStringLiteral("completed");
    values.source = QStringLiteral("pos");
    values.sendToPos = true;
    values.referenceNumber = params.referenceNumber;
    values.paymentMethod = params.paymentMethod;
    // The totals come from the params and are not added up from the line rows. Those are rounded
    // one by one, so their sum can differ from these by a few cents.
    values.subtotal = params.subtotal.round().toDouble();
    values.taxAmount = params.taxAmount.round().toDouble();
    values.discountAmount = params.discountAmount.round().toDouble();
    values.totalPrice = params.totalPrice.round().toDouble();
    values.totalDue = params.totalDue.round().toDouble();
    // Added before rounding, for the same reason as the row total with tax in lineValues.
    values.subtotalInclTax = (params.subtotal + params.taxAmount).round().toDouble();
    values.qrCodeData = params.qrCodeData;
    values.customerId = params.customerId;
    values.posSessionId = params.posSessionId;
    values.createdAt = at;
    values.updatedAt = at;
    return values;
}

QCoro::Task<Result<qint64>> PosOrderRepositoryImpl::createOrder(CreateOrderParams params, std::optional<QDateTime> at) {
    // Only absence is tested, and before the clock is read or a row is built.
    if (!params.qrCodeData) {
        co_return std::unexpected(Failure::of(QStringLiteral("an order needs its QR code data"),
                                              QStringLiteral("يحتاج الطلب إلى بيانات رمز الاستجابة السريعة")));
    }
    // A given instant wins and the clock is then not called. Otherwise trustedNow_ must hold a
    // function, since calling an empty std::function throws std::bad_function_call.
    const QDateTime instant = at ? *at : trustedNow_();
    std::vector<db::OrderTendersCompanion> tenders;
    tenders.reserve(params.tenders.size());
    for (const auto& tender : params.tenders) tenders.push_back(tenderValues(tender, instant));
    std::vector<db::OrderItemsCompanion> lines;
    lines.reserve(params.cartLines.size());
    for (const auto& line : params.cartLines) lines.push_back(lineValues(line, instant));
    const db::OrdersCompanion order = orderValues(params, instant);
    // Order, lines and tenders travel in a single call, so the outbox receives the sale as a
    // whole. Its id or failure is returned unchanged.
    co_return co_await outbox_->createOrder(order, std::move(lines), std::move(tenders));
}

// The watch methods add nothing to the callbacks: the data source's callback types already carry
// domain entities, so no mapping is needed here. The subscription is handed to the caller and not
// kept.
db::WatchSubscription PosOrderRepositoryImpl::watchAllOrders(
    QObject* context, PosOrderLocalDataSource::OnValue<std::vector<PosOrderEntity>> onValue,
    PosOrderLocalDataSource::OnError onError) {
    return local_->watchAllOrders(context, std::move(onValue), std::move(onError));
}

// The callback takes an optional, so a watcher has to handle the case of no order.
db::WatchSubscription PosOrderRepositoryImpl::watchOrderById(
    qint64 orderId, QObject* context, PosOrderLocalDataSource::OnValue<std::optional<PosOrderEntity>> onValue,
    PosOrderLocalDataSource::OnError onError) {
    return local_->watchOrderById(orderId, context, std::move(onValue), std::move(onError));
}

db::WatchSubscription PosOrderRepositoryImpl::watchOrderItems(
    qint64 orderId, QObject* context, PosOrderLocalDataSource::OnValue<std::vector<PosOrderDetailsEntity>> onValue,
    PosOrderLocalDataSource::OnError onError) {
    return local_->watchOrderItems(orderId, context, std::move(onValue), std::move(onError));
}

db::WatchSubscription PosOrderRepositoryImpl::watchOrderTenders(
    qint64 orderId, QObject* context, PosOrderLocalDataSource::OnValue<std::vector<TenderEntity>> onValue,
    PosOrderLocalDataSource::OnError onError) {
    return local_->watchOrderTenders(orderId, context, std::move(onValue), std::move(onError));
}

db::WatchSubscription PosOrderRepositoryImpl::watchCustomers(QObject* context, OnCustomers onValue, OnError onError) {
    return local_->watchCustomers(context, std::move(onValue), std::move(onError));
}

// Not a coroutine itself: the data source's task goes to resultOf, and the task that gives back is
// returned without being awaited here.
QCoro::Task<Result<std::optional<qint64>>> PosOrderRepositoryImpl::serverIdFor(qint64 localOrderId) {
    return resultOf(local_->serverIdFor(localOrderId));
}

QCoro::Task<Result<bool>> PosOrderRepositoryImpl::referenceTaken(QString referenceNumber) {
    return resultOf(local_->referenceTaken(std::move(referenceNumber)));
}

QCoro::Task<Result<PosCustomerEntity>> PosOrderRepositoryImpl::createCustomer(QString phoneNumber, QString firstName,
                                                                              QString lastName,
                                                                              std::optional<QString> email) {
    // The copy lives in the coroutine frame and keeps the outbox alive across the await, even if
    // this repository is destroyed meanwhile. No member is used after that point.
    const auto outbox = outbox_;
    const Result<db::Customer> row = co_await outbox->createCustomer(email, firstName, lastName, phoneNumber);
    if (!row) co_return std::unexpected(row.error());
    co_return pos_mappers::toCustomerEntity(*row);
}

QCoro::Task<Result<std::vector<PosCustomerEntity>>> PosOrderRepositoryImpl::searchCustomersRemote(QString query) {
    // Copied for the same reason as the outbox in createCustomer.
    const auto source = customers_;
    const Result<QJsonArray> found = co_await source->searchCustomersRemote(query);
    if (!found) co_return std::unexpected(found.error());
    std::vector<PosCustomerEntity> customers;
    for (const QJsonValue& element : *found) {
        // A stray element is passed over and does not fail the search. If nothing usable is left,
        // the result is an empty list, which still counts as success.
        if (!element.isObject()) continue;
        // An element without an integer id cannot be picked; the others still can.
        if (auto customer = PosCustomerEntity::fromJson(element.toObject())) customers.push_back(std::move(*customer));
    }
    co_return customers;
}
