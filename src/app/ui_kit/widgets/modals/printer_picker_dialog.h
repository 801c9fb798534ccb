#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QFrame>
#include <optional>
#include <vector>

#include "core/services/printing/print_platform.h"

// One row of the picker: the printer's icon, name and detail, and the Default badge or an arrow.
class PrinterPickerTile : public QFrame {
    Q_OBJECT
public:
    PrinterPickerTile(PlatformPrinter printer, bool arabic, QWidget* parent = nullptr);
    const PlatformPrinter& printer() const { return printer_; }

    // The first of model and location that is not blank, else the url.
    static QString detailOf(const PlatformPrinter& printer);

Q_SIGNALS:
    void picked(const PlatformPrinter& printer);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PlatformPrinter printer_;
};

// The in-app dialog in which the user picks one of the system's printers.
class PrinterPickerDialog : public QDialog {
    Q_OBJECT
public:
    PrinterPickerDialog(std::vector<PlatformPrinter> printers, const QString& title, QWidget* parent);
    const std::optional<PlatformPrinter>& chosen() const { return chosen_; }

    // The default printer first, then by name, case-insensitively.
    static std::vector<PlatformPrinter> sorted(std::vector<PlatformPrinter> printers);

private:
    std::optional<PlatformPrinter> chosen_;
};

// Shows the picker over the screen; the chosen printer, or nothing when it was closed.
QCoro::Task<std::optional<PlatformPrinter>> showPrinterPickerDialog(QWidget* context,
                                                                    std::vector<PlatformPrinter> printers,
                                                                    QString title);
