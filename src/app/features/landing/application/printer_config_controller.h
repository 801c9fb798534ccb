#pragma once

#include <QObject>
#include <QPointer>
#include <deque>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "core/helpers/failure.h"
#include "core/services/printing/printer_config.h"
#include "core/services/printing/discovered_printer.h"

class Clock;
class ClockTimer;
class ThermalPrinterServiceContract;

// Where the test button stands.
enum class TestPrintStatus { idle, printing, success, failed };

// What the printer modal shows; the controller below keeps it.
struct PrinterConfigViewState {
    std::vector<DiscoveredPrinter> printers;
    std::optional<DiscoveredPrinter> selected;
    bool enabled = true;
    TestPrintStatus testStatus = TestPrintStatus::idle;
    int testToken = 0;
    std::optional<QString> testMessage;  // the service's text, or none for "Print failed"
    bool testFailedWithoutMessage = false;
    bool loading = true;
    bool manualIpOpen = false;
    bool addingIp = false;
    bool ipInvalid = false;   // the "Invalid IP address" note
    bool fileEntryOpen = false;
    std::optional<Failure> fileProblem;  // why the typed file path cannot take a PDF
    bool saveFailed = false;  // the "could not be saved" note
};

// The printer modal's choices over the thermal printer service: discovery and merge, selection,
// auto-print, a typed address, test print and clear. Every choice is written at once; the writes
// and the clear run one at a time in the order they were made, and a failed write puts the
// choice back to the last one the store took.
class PrinterConfigController : public QObject {
    Q_OBJECT
public:
    PrinterConfigController(std::shared_ptr<ThermalPrinterServiceContract> service, Clock& clock,
                            QObject* parent = nullptr);
    ~PrinterConfigController() override;

    const PrinterConfigViewState& state() const { return state_; }

    void start();
    void refresh();
    void select(const DiscoveredPrinter& printer);
    void setEnabled(bool enabled);
    void toggleManualIp();
    void addManualIp(const QString& text);
    void toggleFileEntry();
    // A PDF file at a typed path, checked first (PdfFilePrinter::checkedPath).
    void addFileTarget(const QString& text);
    void testPrint();
    void clear();
    // Writes and clears still to run (the one running included).
    int pendingWrites() const { return int(writes_.size()) + (writing_ ? 1 : 0); }

    // Four dot-separated numbers 0-255 without leading zeros, read back the same by QHostAddress.
    static bool isValidIpv4(const QString& text);
    static QString networkPrinterName(const QString& address) {
        return QStringLiteral("Network Printer (") + address + QStringLiteral(")");
    }
    static QString filePrinterName(const QString& path);

Q_SIGNALS:
    void changed();

private:
    struct ClearWrite {};
    using Write = std::variant<PrinterConfig, ClearWrite>;

    QCoro::Task<> discover();
    void queue(Write write);
    QCoro::Task<> drainWrites();
    void revertToSaved();
    void addTyped(DiscoveredPrinter printer);
    void settleTest(int token, std::chrono::milliseconds after);
    void update();

    std::shared_ptr<ThermalPrinterServiceContract> service_;
    Clock& clock_;
    PrinterConfigViewState state_;
    std::optional<PrinterConfig> saved_;  // what the store holds, as far as the modal knows
    std::deque<Write> writes_;
    bool writing_ = false;
    std::unique_ptr<ClockTimer> testTimer_;
    int discovery_ = 0;
};
