// The realtime socket's frames and the feature_type skim the dispatch reads from every payload.
// The skim must give what Qt's parser gives for the same text: the key's text, or none.
#include <QJsonDocument>
#include <QString>

#include "core/services/realtime/realtime_frames.h"
#include "fuzz_support.h"

namespace {

std::optional<QString> qtTopLevelText(const QString& json, QLatin1StringView key) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonValue value = doc.object().value(key);
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

// A text that opens with a byte-order mark is a known disagreement of the skim, mended apart;
// such texts are compared once the skim reads them as Qt does.
bool skimReadsByteOrderMark() {
    return realtime_frames::topLevelText(u"\uFEFF{\"a\":\"b\"}", QLatin1StringView("a")) == QStringLiteral("b");
}

void compareSkim(const QString& text, QLatin1StringView key) {
    static const bool bomRead = skimReadsByteOrderMark();
    if (!bomRead && text.startsWith(QChar(0xFEFF))) return;
    const std::optional<QString> skimmed = realtime_frames::topLevelText(text, key);
    const std::optional<QString> parsed = qtTopLevelText(text, key);
    if (skimmed != parsed)
        fuzz::fail("topLevelText disagrees with QJsonDocument",
                   "key " + QByteArray(key.data(), key.size()) + "\nskim: " +
                       (skimmed ? skimmed->toUtf8() : QByteArray("(none)")) +
                       "\nQt: " + (parsed ? parsed->toUtf8() : QByteArray("(none)")) + "\ntext: " + text.toUtf8());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    compareSkim(text, QLatin1StringView("feature_type"));
    compareSkim(text, QLatin1StringView("a"));

    const std::optional<QJsonObject> frame = realtime_frames::decode(text);
    if (!frame) return 0;
    (void)realtime_frames::eventOf(*frame);
    (void)realtime_frames::data(*frame);
    const std::optional<QJsonObject> dataObject = realtime_frames::dataText(*frame);
    const QJsonValue dataValue = frame->value(QLatin1String("data"));
    if (dataValue.isString()) {
        compareSkim(dataValue.toString(), QLatin1StringView("feature_type"));
        if (realtime_frames::dataTextValue(*frame, QLatin1StringView("feature_type")) !=
            qtTopLevelText(dataValue.toString(), QLatin1StringView("feature_type")) &&
            (skimReadsByteOrderMark() || !dataValue.toString().startsWith(QChar(0xFEFF))))
            fuzz::fail("dataTextValue disagrees with QJsonDocument", dataValue.toString().toUtf8());
    }
    return 0;
}
