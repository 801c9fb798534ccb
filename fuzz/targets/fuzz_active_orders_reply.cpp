// The two readers of the driver's active-orders answer fed the same bytes: Qt's parser with the models
// read from its objects (as a small answer is read) and simdjson straight from the text (as a large
// one is). They must give the same reply, or fail with the same error.
#include <typeinfo>

#include "features/orders_delivery/data/datasources/delivery_reply.h"
#include "features/orders_delivery/data/models/delivery_models.h"
#include "fuzz_support.h"

using namespace delivery;

namespace {

struct Read {
    std::optional<OrderResponse> reply;
    QByteArray failure;
};

// The reply, or "<type>: <message> (<status>)"; any other exception escapes and fails the target.
template <class Decode>
Read readWith(Decode decode) {
    try {
        return {decode(), {}};
    } catch (const DeliveryReplyError& e) {
        return {std::nullopt, QByteArray(typeid(e).name()) + ": " + e.what() + " (" +
                                  QByteArray::number(e.statusCode.value_or(-1)) + ")"};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text = fuzz::bytes(data, size);
    const Read parsed = readWith([&] {
        HttpResponse response;
        response.statusCode = 200;
        decodeBody(text, response);
        return decodeReply(response, &OrderResponseMapper::fromMap);
    });
    // The parser's buffers kept from input to input, as the data source keeps them between answers.
    static const std::shared_ptr<simd_json::ParserCache> parsers = simd_json::makeParserCache();
    const auto textReader = [](QByteArrayView bytes) { return OrderResponseMapper::fromText(bytes, parsers); };
    const Read fromText =
        readWith([&] { return decodeReplyText(text, 200, textReader, &OrderResponseMapper::fromMap); });
    if (fromText.failure != parsed.failure)
        fuzz::fail("the two reply readers fail differently", fromText.failure + " / " + parsed.failure + "\n" + text);
    if (fromText.reply.has_value() != parsed.reply.has_value() || (fromText.reply && *fromText.reply != *parsed.reply))
        fuzz::fail("the two reply readers give different replies", text);
    return 0;
}
