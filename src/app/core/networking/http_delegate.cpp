/*
 * Lets only a JSON object through to the decoders; any other answer throws ServerException with
 * its status code.
 */
#include "core/networking/http_delegate.h"

QJsonObject HttpDelegate::objectOf(const HttpResponse& response) {
    if (!response.dataIsJson || !response.data.isObject())
        throw ServerException(getFailure(FailureStrings::SERVER_ERROR), response.statusCode,
                              QStringLiteral("the answer is not a JSON object"));
    return response.data.toObject();
}
