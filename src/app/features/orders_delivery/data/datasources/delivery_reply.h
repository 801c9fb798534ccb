#pragma once

#include <QJsonObject>
#include <optional>
#include <stdexcept>

#include "core/networking/http_types.h"

namespace delivery {

// A success answer that is not a JSON object or does not decode as the expected reply. It keeps
// the answer's status (the server did act) and the decoder's text (keys, never values).
class DeliveryReplyError : public std::runtime_error {
public:
    DeliveryReplyError(const std::string& what, std::optional<int> statusCode)
        : std::runtime_error(what), statusCode(statusCode) {}
    std::optional<int> statusCode;
};

// The answer's JSON object through `decode`; any other answer, and any decoding error, raise
// DeliveryReplyError.
template <class Decode>
auto decodeReply(const HttpResponse& response, Decode decode) {
    if (!response.dataIsJson || !response.data.isObject())
        throw DeliveryReplyError("the answer is not a JSON object", response.statusCode);
    try {
        return decode(response.data.toObject());
    } catch (const std::exception& error) {
        throw DeliveryReplyError(error.what(), response.statusCode);
    }
}

// A large answer kept as its text (RestCallOptions::keepLargeJsonBytes): read by `fromText` where it
// can, else parsed as the HTTP client parses a body and read through decodeReply, so both give the
// same value or the same DeliveryReplyError.
template <class FromText, class Decode>
auto decodeReplyText(const QByteArray& text, int statusCode, FromText fromText, Decode decode) {
    try {
        if (auto read = fromText(text)) return std::move(*read);
    } catch (const std::exception& error) {
        throw DeliveryReplyError(error.what(), statusCode);
    }
    HttpResponse response;
    response.statusCode = statusCode;
    decodeBody(text, response);
    return decodeReply(response, decode);
}

}  // namespace delivery
