/*
 * Turns the card terminal's events and states into text. Each describe() passes its short name and
 * its fields to one of two local helpers, which put the family prefix in front and hand the result
 * to record(). The sign-in value and the admin PIN go through masked() where the other fields go
 * through of(), so a new secret field has to take the masked route too. The names are string
 * literals, so renaming a type does not change its text.
 */
#include "features/point_of_sale/view/near_pay_event.h"

#include "features/point_of_sale/domain/entities/pos_fields_text.h"

using namespace pos_text;

namespace {
// fromLatin1 reads one byte as one character, so names must stay plain ASCII. "dismiss" gives
// "NearPayEvent.dismiss" and an empty field list.
QString event(const char* name, const std::vector<Field>& fields = {}) {
    return record(QStringLiteral("NearPayEvent.") + QString::fromLatin1(name), fields);
}
QString state(const char* name, const std::vector<Field>& fields = {}) {
    return record(QStringLiteral("NearPayState.") + QString::fromLatin1(name), fields);
}
}  // namespace

// authValue is wrapped in an optional just to suit masked(); an empty value therefore still
// arrives as present, not as nullopt.
QString NearPayInitialize::describe() const {
    return event("initialize", {{"authType", of(authType)},
                                {"authValue", masked(std::optional<QString>(authValue))},
                                {"environment", of(environment)},
                                {"locale", of(locale)}});
}
QString NearPayReInitialize::describe() const { return event("reInitialize"); }
QString NearPayProcessTender::describe() const {
    return event("processTender", {{"tenderId", of(tenderId)}, {"amount", of(amount)}});
}
// Carries the same fields as processTender, so the name alone tells a retry from a first attempt.
QString NearPayRetryTender::describe() const {
    return event("retryTender", {{"tenderId", of(tenderId)}, {"amount", of(amount)}});
}
QString NearPayReverseTender::describe() const {
    return event("reverseTender", {{"tenderId", of(tenderId)}, {"transactionUuid", of(transactionUuid)}});
}
QString NearPayReconcile::describe() const {
    return event("reconcile", {{"adminPin", masked(std::optional<QString>(adminPin))}});
}
QString NearPayDismiss::describe() const { return event("dismiss"); }

QString NearPayUninitialized::describe() const { return state("uninitialized"); }
QString NearPayInitializing::describe() const { return state("initializing"); }
QString NearPayInitFailed::describe() const { return state("initFailed", {{"message", of(message)}}); }
QString NearPayReady::describe() const { return state("ready"); }
QString NearPayProcessing::describe() const { return state("processing", {{"tenderId", of(tenderId)}}); }
// An approval may come without a transaction id; the optional is passed on as it is, not replaced
// by an empty string.
QString NearPayPurchaseApproved::describe() const {
    return state("purchaseApproved", {{"tenderId", of(tenderId)}, {"transactionUuid", of(transactionUuid)}});
}
QString NearPayPurchaseFailed::describe() const {
    return state("purchaseFailed", {{"tenderId", of(tenderId)}, {"message", of(message)}, {"canRetry", of(canRetry)}});
}
QString NearPayReversalSucceeded::describe() const { return state("reversalSucceeded", {{"tenderId", of(tenderId)}}); }
QString NearPayReversalFailed::describe() const {
    return state("reversalFailed", {{"tenderId", of(tenderId)}, {"message", of(message)}});
}
QString NearPayReconciling::describe() const { return state("reconciling"); }
QString NearPayReconciled::describe() const { return state("reconciled"); }
QString NearPayReconcileFailed::describe() const { return state("reconcileFailed", {{"message", of(message)}}); }
