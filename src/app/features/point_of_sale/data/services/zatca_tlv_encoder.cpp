/*
 * Turns the five invoice values into the Base64 text of the QR code. encode() converts each to
 * UTF-8 and has addTag() append it to one buffer, stopping at the first that does not fit.
 */
#include "features/point_of_sale/data/services/zatca_tlv_encoder.h"

QString ZatcaTlvEncoder::timeStampText(const QDateTime& timeStamp) {
    QString text = timeStamp.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (timeStamp.timeSpec() == Qt::UTC) text += u'Z';
    return text;
}

// The length has one byte, so the size is checked before anything is appended; a refused value
// leaves the buffer unchanged. "Ali" under tag 1 becomes 01 03 41 6C 69.
bool ZatcaTlvEncoder::addTag(QByteArray& buffer, int tag, const QByteArray& value) {
    if (value.size() > kMaxValueBytes) return false;
    buffer.append(static_cast<char>(tag));
    buffer.append(static_cast<char>(static_cast<unsigned char>(value.size())));
    buffer.append(value);
    return true;
}

Result<QString> ZatcaTlvEncoder::encode(const QString& sellerName, const QDateTime& timeStamp,
                                        const QString& vatNumber, Money total, Money vat) {
    // Position gives the tag, so the order is part of the format.
    const QByteArray values[] = {sellerName.toUtf8(), vatNumber.toUtf8(), timeStampText(timeStamp).toUtf8(),
                                 total.text().toUtf8(), vat.text().toUtf8()};
    QByteArray buffer;
    for (int tag = 1; tag <= 5; ++tag) {
        const QByteArray& value = values[tag - 1];
        if (!addTag(buffer, tag, value)) {
            const QString n = QString::number(value.size());
            return std::unexpected(Failure::of(
                QStringLiteral("E-invoice QR field %1 is %2 bytes; at most 255 fit.").arg(tag).arg(n),
                QStringLiteral("حقل رمز الفاتورة %1 طوله %2 بايت؛ الحد الأقصى 255.").arg(tag).arg(n)));
        }
    }
    return QString::fromLatin1(buffer.toBase64());
}
