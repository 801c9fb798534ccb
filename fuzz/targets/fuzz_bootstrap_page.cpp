// The two readers of a bootstrap page fed the same bytes: Qt's parser with the records decoded from
// its objects (as a small page is read) and simdjson straight from the text (as a large one is).
// They must give the same page and rows, or fail with the same error; the paging read from the text
// ahead of the records must be the decoded page's.
#include <typeinfo>

#include "core/sync/engine/bootstrap_page.h"
#include "fuzz_support.h"

namespace {

using Dataset = BootstrapPage::Dataset;

// "<type>: <message>", or empty for none.
QByteArray failureOf(const BootstrapPage& page) {
    if (!page.failure) return {};
    try {
        std::rethrow_exception(page.failure);
    } catch (const std::exception& e) {
        return QByteArray(typeid(e).name()) + ": " + e.what();
    } catch (...) {
        return "an exception of another type";
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text = fuzz::bytes(data, size);
    for (const auto& [dataset, key] : {std::pair{Dataset::categories, QStringLiteral("categories")},
                                       std::pair{Dataset::items, QStringLiteral("items")},
                                       std::pair{Dataset::customers, QStringLiteral("customers")}}) {
        const auto fromText = BootstrapPage::decodeText(dataset, key, text);
        const auto fromObject = BootstrapPage::decodeParsed(dataset, key, text);
        const QByteArray textFailure = failureOf(*fromText);
        const QByteArray objectFailure = failureOf(*fromObject);
        if (textFailure != objectFailure)
            fuzz::fail("the two page decoders fail differently", textFailure + " / " + objectFailure + "\n" + text);
        if (textFailure.isEmpty() && !fromText->sameRows(*fromObject))
            fuzz::fail("the two page decoders give different rows", key.toUtf8() + "\n" + text);
        // The paging read ahead of the records, when it can be, is the decoded page's own.
        if (const auto paging = BootstrapPage::pagingOfText(key, text);
            paging && (paging->page != fromText->page || paging->records != fromText->records))
            fuzz::fail("the paging read ahead differs from the decoded page's", key.toUtf8() + "\n" + text);
    }
    return 0;
}
