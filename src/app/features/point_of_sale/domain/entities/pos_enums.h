#pragma once

#include <QString>

// What a cart tab shows: the order (catalog and lines), tender entry, step-by-step collection.
enum class PosViewMode { order, payment, collecting };
// Which field of the selected line the order keypad edits.
enum class KeypadMode { qty, price, discount };
// The state of one tender.
enum class TenderStatus { idle, pending, approved, declined, failed };
// The status of a tab's payment; only idle is used.
enum class PaymentStatus { idle };

QString describe(PosViewMode mode);
QString describe(KeypadMode mode);
QString describe(TenderStatus status);
QString describe(PaymentStatus status);
