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
        if (!name || !url) return std::nullopt;
        PrinterConfig config{*name, *url};
        config.connectionType = connType_().read().value_or(QStringLiteral("usb"));
        config.enabled = enabled_().read().value_or(true);
        return config;
    } catch (const PreferencesEntryError& e) {
        LoggerLogging::root().warning(QStringLiteral("The saved printer entry is damaged and is removed: ") +
                                      e.message());
        detached(clearStore(store()));
        return std::nullopt;
    }
}

QCoro::Task<> PrinterConfigDatasource::save(PrinterConfig config) const {
    co_await name_().set(config.name);
    co_await url_().set(config.url);
    co_await connType_().set(config.connectionType);
    co_await enabled_().set(config.enabled);
}

QCoro::Task<> PrinterConfigDatasource::clear() const { return clearStore(store()); }
