#pragma once

#include <QCoroTask>
#include <optional>

#include "core/cache/preferences_dao.h"
#include "core/services/printing/printer_config.h"

// The saved printer choice under the "printer." preference keys, shared by the receipt
// printing and the POS printer service.
class PrinterConfigDatasource : public PreferencesDao {
public:
    using PreferencesDao::PreferencesDao;

    // The saved configuration; nothing when the name or the url is absent. An entry stored
    // with another type counts as no configuration: it is reported and the four keys are
    // removed, so that the next choice can be saved.
    std::optional<PrinterConfig> load() const;
    // Writes name, url, connection type and enabled flag in this order.
    QCoro::Task<> save(PrinterConfig config) const;
    // Removes the same four entries in the same order.
    QCoro::Task<> clear() const;

    static constexpr auto kName = "printer.name";
    static constexpr auto kUrl = "printer.url";
    static constexpr auto kConnectionType = "printer.connection_type";
    static constexpr auto kEnabled = "printer.enabled";

private:
    TypedEntry<QString> name_() const { return stringEntry(QString::fromLatin1(kName)); }
    TypedEntry<QString> url_() const { return stringEntry(QString::fromLatin1(kUrl)); }
    TypedEntry<QString> connType_() const { return stringEntry(QString::fromLatin1(kConnectionType)); }
    TypedEntry<bool> enabled_() const { return boolEntry(QString::fromLatin1(kEnabled)); }
};
