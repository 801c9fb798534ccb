#pragma once

#include <memory>

#include "core/services/printing/printer_config_datasource.h"
#include "features/point_of_sale/domain/thermal_printer_service_contract.h"

// The printer service over the "printer." entries; it loads the saved choice when built.
class ThermalPrinterServiceImpl final : public ThermalPrinterServiceContract {
public:
    explicit ThermalPrinterServiceImpl(std::shared_ptr<PrinterConfigDatasource> source)
        : source_(std::move(source)), config_(source_->load()) {}

    void loadConfig() override { config_ = source_->load(); }
    QCoro::Task<> saveConfig(PrinterConfig config) override {
        co_await source_->save(config);
        config_ = std::move(config);
    }
    QCoro::Task<> clearConfig() override {
        co_await source_->clear();
        config_.reset();
    }
    const std::optional<PrinterConfig>& config() const override { return config_; }

private:
    std::shared_ptr<PrinterConfigDatasource> source_;
    std::optional<PrinterConfig> config_;
};
