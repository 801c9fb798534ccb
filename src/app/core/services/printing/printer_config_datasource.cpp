/*
 * Reads, writes and removes the four preference entries that make up the printer choice. Loading
 * is synchronous, while saving and clearing are coroutines that handle one entry after another.
 */
#include "core/services/printing/printer_config_datasource.h"

#include "core/helpers/detached.h"
#include "core/services/logging/logger_logging.h"

namespace {

// Holds the store itself, so that a removal started by load() outlives the data source.
QCoro::Task<> clearStore(std::shared_ptr<PreferencesStore> store) {
    for (const char* key : {PrinterConfigDatasource::kName, PrinterConfigDatasource::kUrl,
                            PrinterConfigDatasource::kConnectionType, PrinterConfigDatasource::kEnabled})
        co_await store->remove(QString::fromLatin1(key));
}

}  // namespace

std::optional<PrinterConfig> PrinterConfigDatasource::load() const {
    try {
        const std::optional<QString> name = name_().read();
        const std::optional<QString> url = url_().read();
        // Name and url are useful only together; the other two entries have defaults.
        if (!name || !url) return std::nullopt;
        PrinterConfig config{*name, *url};
        config.connectionType = connType_().read().value_or(QStringLiteral("usb"));
        config.enabled = enabled_().read().value_or(true);
        return config;
    } catch (const PreferencesEntryError& e) {
        LoggerLogging::root().warning(QStringLiteral("The saved printer entry is damaged and is removed: ") +
                                      e.message());
        // load() is not a coroutine and cannot wait, so the removal runs on its own and may finish
        // after this returns.
        detached(clearStore(store()));
        return std::nullopt;
    }
}

// If one write throws, the later ones do not run and the entries already written stay, so old and
// new values can be mixed.
QCoro::Task<> PrinterConfigDatasource::save(PrinterConfig config) const {
    // Each entry is named first: GCC 12 destroys a temporary made inside a co_await expression twice.
    const auto name = name_();
    co_await name.set(config.name);
    const auto url = url_();
    co_await url.set(config.url);
    const auto connectionType = connType_();
    co_await connectionType.set(config.connectionType);
    const auto enabled = enabled_();
    co_await enabled.set(config.enabled);
}

// Hands the store over by value, so the task does not depend on this object.
QCoro::Task<> PrinterConfigDatasource::clear() const { return clearStore(store()); }
