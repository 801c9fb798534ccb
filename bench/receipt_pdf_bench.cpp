// A receipt of fifty lines and a QR code laid out and written as PDF, the fonts loaded once.
#include <benchmark/benchmark.h>

#include "core/services/printing/thermal_print_service.h"
#include "core/services/printing/thermal_receipt_document.h"

namespace {

void BM_ReceiptPdfFiftyLinesAndQr(benchmark::State& state) {
    ThermalPrintService::ensureFonts();
    ThermalReceiptData data;
    data.title = QStringLiteral("Main Street Store");
    data.reference = QStringLiteral("#ORD-1042");
    data.dateLine = QStringLiteral("Today 14:05");
    data.infoRows = {{QStringLiteral("Customer"), QStringLiteral("Sara Ahmed")}};
    data.itemsHeading = QStringLiteral("Items");
    for (int i = 0; i < 50; ++i) data.items.push_back({i + 1, QStringLiteral("Item number %1").arg(i + 1)});
    data.qrData = QStringLiteral("https://example.test/pickup/1042");
    data.qrCaption = QStringLiteral("Scan to pickup order");
    const ThermalReceiptDocument document(data);
    for (auto _ : state) benchmark::DoNotOptimize(document.toPdf());
}
BENCHMARK(BM_ReceiptPdfFiftyLinesAndQr)->Unit(benchmark::kMillisecond);

}  // namespace
