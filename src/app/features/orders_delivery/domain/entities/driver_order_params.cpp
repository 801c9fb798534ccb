/*
 * Builds the request bodies for completing an order, reporting an issue and uploading proof of
 * delivery, with log-style descriptions beside them. The upload checks the photo while the form is
 * built and throws PhotoUnreadableError before any file part is added.
 */
#include "features/orders_delivery/domain/entities/driver_order_params.h"

#include <QFileInfo>
#include <QMimeDatabase>

#include "core/helpers/secret_mask.h"

namespace delivery {

OrderedJsonObject CompleteOrderParams::toJson() const {
    OrderedJsonObject body;
    // Sent as a JSON number, while the issue request below carries its order id as text.
    body.insert(QStringLiteral("order_id"), QJsonValue(orderId));
    body.insert(QStringLiteral("customer_payment_method"), customerPaymentMethod);
    body.insert(QStringLiteral("otp"), otp);
    return body;
}

QString CompleteOrderParams::describe() const {
    return QStringLiteral("CompleteOrderParams(orderId: %1, customerPaymentMethod: %2, otp: %3)")
        .arg(orderId)
        .arg(customerPaymentMethod, maskSecret(otp));
}

OrderedJsonObject OrderIssueParam::toJson() const {
    OrderedJsonObject body;
    body.insert(QStringLiteral("order_id"), orderId);
    body.insert(QStringLiteral("issue"), issue);
    return body;
}

QString OrderIssueParam::describe() const {
    return QStringLiteral("OrderIssueParam(orderId: %1, issue: %2 chars)").arg(orderId).arg(issue.size());
}

MultipartForm OrderUploadPodParams::toJson(bool isSub) const {
    MultipartForm form;
    form.addField(isSub ? QStringLiteral("sub_order_id") : QStringLiteral("order_id"), QString::number(id));
    // Without a photo the form holds just the id field, and no error is raised.
    if (filePath.isEmpty()) return form;
    const QFileInfo file(filePath);
    if (!file.isFile() || !file.isReadable()) throw PhotoUnreadableError(false);
    // Exactly 20971520 bytes still passes; one byte more is refused as too large.
    if (file.size() > kMaxPhotoBytes) throw PhotoUnreadableError(true);
    // Matching by content ignores the extension, so plain text named photo.jpg is refused.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchContent);
    if (!type.name().startsWith(QLatin1String("image/"))) throw PhotoUnreadableError(false);
    MultipartFile part;
    part.field = QStringLiteral("file");
    part.fileName = file.fileName();
    part.filePath = file.absoluteFilePath();
    part.contentType = type.name();
    form.addFile(std::move(part));
    return form;
}

QString OrderUploadPodParams::describe() const {
    return QStringLiteral("OrderUploadPodParams(id: %1, file: %2)")
        .arg(id)
        .arg(filePath.isEmpty() ? QStringLiteral("none") : QFileInfo(filePath).fileName());
}

}  // namespace delivery
