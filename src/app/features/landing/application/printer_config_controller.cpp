/*
 * Keeps the printer modal's state in step with the printer service. User choices change state_ at
 * once, emit changed() and join a queue that a single coroutine drains, so writes reach the
 * service in the order they were made. Discovery and test prints also run as coroutines; since the
 * controller may be gone or the state moved on when they resume, each checks a QPointer and a run
 * number before touching it. saved_ holds the last known stored choice, to which a failed write
 * returns.
 */
#include "features/landing/application/printer_config_controller.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <set>

#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "core/services/printing/pdf_file_printer.h"
#include "core/services/printing/thermal_printer_service_contract.h"

PrinterConfigController::PrinterConfigController(std::shared_ptr<ThermalPrinterServiceContract> service, Clock& clock,
                                                 QObject* parent)
    : QObject(parent), service_(std::move(service)), clock_(clock) {}

// Defined here because deleting testTimer_ needs the full ClockTimer, which the header only
// declares.
PrinterConfigController::~PrinterConfigController() = default;

bool PrinterConfigController::isValidIpv4(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(?:(?:25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)\.){3}(?:25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)$)"));
    if (!pattern.match(text).hasMatch()) return false;
    QHostAddress address;
    return address.setAddress(text) && address.protocol() == QHostAddress::IPv4Protocol &&
           address.toString() == text;
}

void PrinterConfigController::update() { Q_EMIT changed(); }

void PrinterConfigController::start() {
    saved_ = service_ ? service_->config() : std::nullopt;
    detached(discover());
}

void PrinterConfigController::refresh() {
    // loading is true from construction, so discovery_ > 0 tells a search under way from one not
    // yet started.
    if (state_.loading && discovery_ > 0) return;
    state_.loading = true;
    state_.ipInvalid = false;
    update();
    detached(discover());
}

QCoro::Task<> PrinterConfigController::discover() {
    QPointer<PrinterConfigController> self(this);
    const int run = ++discovery_;
    std::vector<DiscoveredPrinter> listed;
    if (service_) {
        service_->loadConfig();
        listed = co_await service_->listAvailablePrinters();
    }
    // The newest run wins: if run 1 resumes when discovery_ is already 2, it leaves the state to
    // run 2. self is tested first, as discovery_ is a member.
    if (!self || run != discovery_) co_return;
    const std::optional<PrinterConfig> config = service_ ? service_->config() : std::nullopt;
    std::vector<DiscoveredPrinter> printers;
    std::set<QString> seen;
    for (DiscoveredPrinter& p : listed)
        if (seen.insert(p.url).second) printers.push_back(std::move(p));
    std::optional<DiscoveredPrinter> selected;
    if (config) {
        const auto it = std::find_if(printers.begin(), printers.end(), [&](const auto& p) { return p.url == config->url; });
        if (it != printers.end()) selected = *it;
        else {
            // The configured printer was not found, for instance because it is switched off; it is
            // added so that it still shows as chosen.
            selected = DiscoveredPrinter{config->url, config->name, config->connectionType};
            printers.push_back(*selected);
        }
    }
    // While writes are queued or running, drainWrites() keeps saved_ up to date, and the
    // configuration read here must not replace it.
    if (writes_.empty() && !writing_) saved_ = config;
    state_.printers = std::move(printers);
    state_.selected = selected;
    state_.enabled = config ? config->enabled : true;
    state_.loading = false;
    if (state_.printers.empty()) state_.manualIpOpen = true;
    update();
}

void PrinterConfigController::select(const DiscoveredPrinter& printer) {
    // Choosing the same url again writes nothing.
    if (state_.selected && state_.selected->url == printer.url) return;
    state_.selected = printer;
    state_.saveFailed = false;
    update();
    queue(PrinterConfig{printer.name, printer.url, printer.kind, state_.enabled});
}

void PrinterConfigController::setEnabled(bool enabled) {
    if (!state_.selected) return;  // the switch works only with a printer chosen
    state_.enabled = enabled;
    state_.saveFailed = false;
    update();
    queue(PrinterConfig{state_.selected->name, state_.selected->url, state_.selected->kind, enabled});
}

void PrinterConfigController::toggleManualIp() {
    state_.manualIpOpen = !state_.manualIpOpen;
    update();
}

void PrinterConfigController::addManualIp(const QString& text) {
    const QString address = text.trimmed();
    if (!isValidIpv4(address)) {
        state_.ipInvalid = true;
        update();
        return;
    }
    state_.ipInvalid = false;
    state_.addingIp = false;
    state_.manualIpOpen = false;
    addTyped(DiscoveredPrinter{address, networkPrinterName(address), QStringLiteral("network")});
}

QString PrinterConfigController::filePrinterName(const QString& path) {
    return QStringLiteral("PDF File (") + QFileInfo(path).fileName() + QStringLiteral(")");
}

void PrinterConfigController::toggleFileEntry() {
    state_.fileEntryOpen = !state_.fileEntryOpen;
    state_.fileProblem.reset();
    update();
}

void PrinterConfigController::addFileTarget(const QString& text) {
    const std::expected<QString, Failure> path = PdfFilePrinter::checkedPath(text);
    if (!path) {
        state_.fileProblem = path.error();
        update();
        return;
    }
    state_.fileProblem.reset();
    state_.fileEntryOpen = false;
    addTyped(DiscoveredPrinter{PdfFilePrinter::urlFor(*path), filePrinterName(*path), QStringLiteral("file")});
}

// A printer typed by hand: one tile per url, then chosen.
void PrinterConfigController::addTyped(DiscoveredPrinter printer) {
    if (std::none_of(state_.printers.begin(), state_.printers.end(), [&](const auto& p) { return p.url == printer.url; }))
        state_.printers.push_back(printer);
    // Announced before select(), which returns without a signal when this url is already chosen;
    // the closed entry field would then go unnoticed.
    update();
    select(printer);
}

void PrinterConfigController::testPrint() {
    if (!state_.selected || state_.testStatus == TestPrintStatus::printing) return;
    // The token marks this test. clear() raises it too, so if test 1 is printing and clear() makes
    // it 2, the late result of test 1 is dropped.
    const int token = ++state_.testToken;
    state_.testStatus = TestPrintStatus::printing;
    state_.testMessage.reset();
    state_.testFailedWithoutMessage = false;
    testTimer_.reset();
    update();
    // The lambda captures nothing and takes self and token as parameters: a coroutine copies its
    // parameters into its frame, while captures would die with the temporary lambda.
    detached([](QPointer<PrinterConfigController> self, int token) -> QCoro::Task<> {
        const PrintResult result = co_await self->service_->testPrint();
        if (!self || self->state_.testToken != token) co_return;
        if (result.success) {
            self->state_.testStatus = TestPrintStatus::success;
            self->settleTest(token, std::chrono::seconds(2));
        } else {
            self->state_.testStatus = TestPrintStatus::failed;
            // An empty text counts as none, so a failure has either a message or
            // testFailedWithoutMessage set.
            self->state_.testMessage = result.message && !result.message->isEmpty() ? result.message : std::nullopt;
            self->state_.testFailedWithoutMessage = !self->state_.testMessage;
            self->settleTest(token, std::chrono::seconds(4));
        }
        self->update();
    }(this, token));
}

void PrinterConfigController::settleTest(int token, std::chrono::milliseconds after) {
    QPointer<PrinterConfigController> self(this);
    // Returns the button to idle after the delay, 2 seconds for a success and 4 for a failure. The
    // token check keeps an old timer from wiping a newer test's status.
    testTimer_ = clock_.singleShot(after, [self, token] {
        if (!self || self->state_.testToken != token) return;
        self->state_.testStatus = TestPrintStatus::idle;
        self->state_.testMessage.reset();
        self->state_.testFailedWithoutMessage = false;
        self->update();
    });
}

// Drops the choice and any test result but keeps the list of printers. The clear is queued behind
// earlier writes, so a save already waiting cannot undo it.
void PrinterConfigController::clear() {
    ++state_.testToken;
    testTimer_.reset();
    state_.selected.reset();
    state_.enabled = true;
    state_.testStatus = TestPrintStatus::idle;
    state_.testMessage.reset();
    state_.testFailedWithoutMessage = false;
    state_.saveFailed = false;
    update();
    queue(ClearWrite{});
}

void PrinterConfigController::queue(Write write) {
    writes_.push_back(std::move(write));
    // A drain already running picks the new entry up in its loop; starting a second one would let
    // two writes overlap.
    if (!writing_) detached(drainWrites());
}

QCoro::Task<> PrinterConfigController::drainWrites() {
    QPointer<PrinterConfigController> self(this);
    // A copy of its own keeps the service alive if the controller is destroyed during a write.
    std::shared_ptr<ThermalPrinterServiceContract> service = service_;
    writing_ = true;
    while (self && !writes_.empty()) {
        // Taken off the queue before the wait, so pendingWrites() counts the running write through
        // writing_ alone. next lives in the coroutine's frame, which keeps the configuration valid
        // until the write ends.
        Write next = std::move(writes_.front());
        writes_.pop_front();
        bool written = true;
        try {
            if (const auto* config = std::get_if<PrinterConfig>(&next)) co_await service->saveConfig(*config);
            else co_await service->clearConfig();
        } catch (const std::exception&) {
            written = false;
        }
        if (!self) co_return;
        if (written) {
            if (const auto* config = std::get_if<PrinterConfig>(&next)) saved_ = *config;
            else saved_.reset();
        } else {
            state_.saveFailed = true;
            // With a later choice still queued the screen already shows that one, so it stays. If
            // A fails while B waits, B remains chosen; if B fails too, the state goes back to
            // saved_.
            if (writes_.empty()) revertToSaved();
            update();
        }
    }
    // Nothing suspends between finding the queue empty and this line, so no write can be queued in
    // between and left behind.
    if (self) writing_ = false;
}

// Changes the state without a signal; drainWrites() calls update() afterwards. With nothing saved
// it ends with no printer and enabled back at true.
void PrinterConfigController::revertToSaved() {
    if (!saved_) {
        state_.selected.reset();
        state_.enabled = true;
        return;
    }
    const auto it = std::find_if(state_.printers.begin(), state_.printers.end(),
                                 [&](const auto& p) { return p.url == saved_->url; });
    state_.selected = it != state_.printers.end() ? *it
                                                  : DiscoveredPrinter{saved_->url, saved_->name, saved_->connectionType};
    // selected is copied before this, as push_back() may invalidate the iterator; it is not used
    // again afterwards.
    if (it == state_.printers.end()) state_.printers.push_back(*state_.selected);
    state_.enabled = saved_->enabled;
}
