/*
 * Plays the printing service for tests: it records the calls for listing and printing pages, keeps
 * the painter handed over, and answers with the outcome the test has set. Direct printing can also
 * throw or hang, which lets callers' error handling and timeouts be tried without a printer.
 */
#pragma once

#include <QString>
#include <chrono>
#include <stdexcept>
#include <vector>

#include "core/helpers/clock.h"
#include "core/services/printing/print_platform.h"

using namespace std::chrono_literals;

// The far side of the system's printing service. A call set to hang never answers.
class FakePrintPlatform final : public PrintPlatform {
public:
    std::vector<PlatformPrinter> printers;
    bool hangList = false;
    bool hangPrint = false;
    bool throwOnPrint = false;
    DirectPrintOutcome directOutcome = DirectPrintOutcome::printed;
    bool dialogPrints = false;
    std::vector<QString> calls;  // "list", "direct:<url>:<name>:<job>", "dialog:<job>"
    // Kept before a direct print throws or hangs, so a test can paint the page even when printing
    // did not succeed.
    PagePainter lastPaint;

    QCoro::Task<PrintingInfo> info() override { co_return PrintingInfo{true, true, true}; }
    QCoro::Task<std::vector<PlatformPrinter>> listPrinters() override {
        calls.push_back(QStringLiteral("list"));
        if (hangList) co_await never_.sleep(24h);
        co_return printers;
    }
    QCoro::Task<std::optional<PlatformPrinter>> pickPrinter(QWidget*, std::optional<QRect>, QString) override {
        co_return std::nullopt;
    }
    // The two document calls and the printer picker leave no entry in calls.
    QCoro::Task<bool> printDirect(PlatformPrinter, ThermalReceiptDocument) override { co_return false; }
    QCoro::Task<> printWithDialog(QWidget*, ThermalReceiptDocument) override { co_return; }
    QCoro::Task<DirectPrintOutcome> printPages(PlatformPrinter printer, PagePainter paint, QString job) override {
        calls.push_back(QStringLiteral("direct:%1:%2:%3").arg(printer.url, printer.name, job));
        lastPaint = paint;
        // Comes before the hang, so with both flags set the call throws.
        if (throwOnPrint) throw std::runtime_error("spooler is down");
        if (hangPrint) co_await never_.sleep(24h);
        co_return directOutcome;
    }
    QCoro::Task<bool> printPagesWithDialog(QWidget*, PagePainter paint, QString job) override {
        calls.push_back(QStringLiteral("dialog:") + job);
        lastPaint = paint;
        co_return dialogPrints;
    }

private:
    // Nothing here moves this clock on, and it is separate from the test's own, so advancing that
    // one does not wake a hung call.
    ManualClock never_;
};
