/*
 * Shows a modal dialog with the current printer's name and a button that clears it, and completes
 * after the dialog is finished. Without a service it returns at once and opens nothing.
 */
#include "features/landing/api/printer_config_modal.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <qcorosignal.h>

#include "core/helpers/detached.h"
#include "features/point_of_sale/api/thermal_printer_service_contract.h"

QCoro::Task<> PrinterConfigModal::show(QWidget* context, std::shared_ptr<ThermalPrinterServiceContract> service) {
    if (!service) co_return;
    service->loadConfig();
    QPointer<QDialog> dialog = new QDialog(context ? context->window() : nullptr);
    dialog->setObjectName(QStringLiteral("printerConfigModal"));
    auto* column = new QVBoxLayout(dialog);
    auto* current = new QLabel(service->config() ? service->config()->name : QStringLiteral("Not connected"), dialog);
    current->setObjectName(QStringLiteral("printerConfigCurrent"));
    column->addWidget(current);
    auto* clear = new QPushButton(QStringLiteral("Clear"), dialog);
    clear->setObjectName(QStringLiteral("printerConfigClear"));
    // The lambda holds the service by shared pointer. The label changes at once, without waiting
    // for the clear to end.
    QObject::connect(clear, &QPushButton::clicked, dialog, [service, current] {
        detached(service->clearConfig());
        current->setText(QStringLiteral("Not connected"));
    });
    column->addWidget(clear);
    dialog->setModal(true);
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    // The parent window may have deleted the dialog during the wait; the QPointer is then null.
    if (dialog) dialog->deleteLater();
}
