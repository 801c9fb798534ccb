/*
 * Sorts an exception caught around a delivery call into a Failure. The dynamic_cast checks run in
 * order: REST exceptions keep their own handling, photo errors take one of the two bilingual
 * texts, and whatever is left counts as an answer that could not be read. Only that last group is
 * logged here.
 */
#include "features/orders_delivery/data/repositories/delivery_guard.h"

#include "core/networking/failure_from_exception.h"
#include "core/networking/rest_exceptions.h"
#include "core/services/logging/logger_logging.h"
#include "features/orders_delivery/data/datasources/delivery_reply.h"
#include "features/orders_delivery/domain/entities/driver_order_params.h"

namespace delivery {

namespace {
const BilingualMessage kPhotoUnreadable{QStringLiteral("The photo could not be read."),
                                        QStringLiteral("تعذّرت قراءة الصورة.")};
const BilingualMessage kPhotoTooLarge{QStringLiteral("The photo is larger than 20 MB."),
                                      QStringLiteral("الصورة أكبر من 20 ميغابايت.")};
}  // namespace

Failure deliveryFailureOf(const std::exception& error, const char* operation) {
    if (const auto* rest = dynamic_cast<const RestClientException*>(&error)) return failureFromException(*rest);
    if (const auto* photo = dynamic_cast<const PhotoUnreadableError*>(&error))
        return failureFromException(ClientException(photo->tooLarge ? kPhotoTooLarge : kPhotoUnreadable));
    // Stays empty unless the error is a DeliveryReplyError, so a plain decoding error is reported
    // without a status.
    std::optional<int> status;
    if (const auto* reply = dynamic_cast<const DeliveryReplyError*>(&error)) status = reply->statusCode;
    LoggerLogging::root().error(QStringLiteral("Delivery %1: the answer could not be read").arg(QLatin1String(operation)),
                                QString::fromUtf8(error.what()));
    return failureFromException(WrongResponseTypeException(getFailure(FailureStrings::SERVER_ERROR), status));
}

}  // namespace delivery
