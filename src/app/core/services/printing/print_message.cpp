/*
 * Translates print messages by their English text. Fixed sentences are looked up whole; those that
 * hold a printer's name are matched by their beginning and end, and the name is carried over into
 * the Arabic form.
 */
#include "core/services/printing/print_message.h"

#include "core/constant/wire_label.h"

namespace {

// The first text is also the one PrintResult::notConfigured() produces; rewording it in one place
// alone would leave it untranslated.
constexpr WireLabel kMessages[] = {
    {u"No printer configured", u"No printer configured", u"لم يتم إعداد طابعة"},
    {u"The printer did not answer in 10 s; the receipt may still print.",
     u"The printer did not answer in 10 s; the receipt may still print.",
     u"لم تستجب الطابعة خلال 10 ثوانٍ؛ قد يُطبع الإيصال لاحقًا."},
};

// "<prefix><name><suffix>" messages that carry the printer's name or address.
struct NamedMessage {
    const char16_t* prefix;
    const char16_t* suffix;
    const char16_t* arPrefix;
    const char16_t* arSuffix;
};

constexpr NamedMessage kNamed[] = {
    {u"Printer address ", u" is not valid", u"عنوان الطابعة ", u" غير صالح"},
    {u"Printer ", u" is not available", u"الطابعة ", u" غير متاحة"},
};

}  // namespace

QString printMessageText(const QString& message, bool arabic) {
    if (!arabic) return message;
    if (isKnownWire(kMessages, message)) return wireLabel(kMessages, message, arabic);
    for (const NamedMessage& named : kNamed) {
        const QStringView prefix(named.prefix), suffix(named.suffix);
        // The strict comparison demands a name of at least one character and keeps prefix and
        // suffix from overlapping. "Printer Till 1 is not available" has 31 characters; less 8 and
        // 17, the name is the 6 of "Till 1".
        if (message.size() > prefix.size() + suffix.size() && message.startsWith(prefix) && message.endsWith(suffix)) {
            const QString name = message.mid(prefix.size(), message.size() - prefix.size() - suffix.size());
            // The name keeps its own direction inside the Arabic sentence.
            return QString::fromUtf16(named.arPrefix) + QChar(0x2068) + name + QChar(0x2069) + QString::fromUtf16(named.arSuffix);
        }
    }
    return message;
}
