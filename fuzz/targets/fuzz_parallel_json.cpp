// The parallel parser of large answers against Qt's own: whatever it reads must equal
// QJsonDocument::fromJson's value for the same text (it may decline, and the caller parses whole).
// The first byte picks the slice size, so small inputs are cut into many slices.
#include <QJsonDocument>

#include "core/helpers/parallel_json.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const qsizetype sliceBytes = 1 + data[0] % 64;
    const QByteArray text = fuzz::bytes(data + 1, size - 1);
    const std::optional<QJsonValue> parallel = parallel_json::parse(text, sliceBytes);
    if (!parallel) return 0;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        fuzz::fail("parallel_json read a text Qt refuses", text);
    const QJsonValue whole = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    if (*parallel != whole)
        fuzz::fail("parallel_json disagrees with QJsonDocument",
                   "parallel: " + fuzz::compact(*parallel) + "\nQt: " + fuzz::compact(whole) + "\ntext: " + text);
    return 0;
}
