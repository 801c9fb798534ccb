#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "core/helpers/money.h"
#include "core/helpers/result.h"

// The e-invoice QR payload: five tag-length-value records (seller, VAT number, time stamp, total,
// VAT), each a tag byte, a byte with the value's UTF-8 length and those bytes, Base64 with padding.
struct ZatcaTlvEncoder {
    static constexpr int kMaxValueBytes = 255;

    // Fails when a value takes more than 255 UTF-8 bytes; nothing is cut.
    static Result<QString> encode(const QString& sellerName, const QDateTime& timeStamp, const QString& vatNumber,
                                  Money total, Money vat);

    // 2025-03-01T14:05:09.123 for a local time, with a final Z for UTC.
    static QString timeStampText(const QDateTime& timeStamp);

private:
    static bool addTag(QByteArray& buffer, int tag, const QByteArray& value);
};
