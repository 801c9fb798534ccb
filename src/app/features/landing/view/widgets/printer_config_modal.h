/*
 * Declares the receipt-printer settings widget, which holds a controller, a list model for the
 * printer rows and pointers to the controls it has to reach again after they are built. The
 * private methods split into builders that return a finished piece of the panel and void steps
 * that work on the kept members. Height depends on width, so the widget takes part in
 * height-for-width layout and also handles its own resize events.
 */
#pragma once

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <memory>

// Forward declarations are enough because this header uses these types just through pointers,
// references and shared_ptr. Code that calls into them has to include their own headers.
class Clock;
class PrinterConfigController;
class ThermalPrinterServiceContract;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class AppActionButton;
class PrinterListModel;

// The receipt-printer settings: the system's printers, typed addresses and PDF files, auto-print, a test
// print and clear; every choice is saved at once through the printer service. show() opens it
// over the current screen (below 920 wide a bottom sheet, from 920 a dialog) and completes
// when it closes.
class PrinterConfigModal : public QWidget {
    Q_OBJECT
public:
    // Nothing opens without the printer service and the run's clock.
    static QCoro::Task<> show(QWidget* context, std::shared_ptr<ThermalPrinterServiceContract> service,
                              std::shared_ptr<Clock> clock);

    // The clock comes in as a plain reference, which shares no ownership, so it has to outlive its
    // use here.
    PrinterConfigModal(std::shared_ptr<ThermalPrinterServiceContract> service, Clock& clock, QWidget* parent = nullptr);
    ~PrinterConfigModal() override;

    PrinterConfigController& controller() const { return *controller_; }
    static constexpr int kMaxWidth = 520;

    QSize sizeHint() const override;
    // Returning true makes a parent layout ask heightForWidth() for the height instead of relying
    // on sizeHint() alone.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void retranslate();
    void render();
    QWidget* buildHeader();
    QWidget* buildSectionHeader();
    QWidget* buildManualIpSection();
    QWidget* buildFileSection();
    // Hands back the row together with its inner field and button, so a caller can keep pointers
    // to them without searching the widget tree.
    struct EntryRow {
        QWidget* row;
        QLineEdit* field;
        AppActionButton* add;
    };
    EntryRow entryRow(const char* rowName, const char* fieldName, const QString& icon, const char* addName,
                      std::function<void(QString)> add);
    QWidget* buildPrinterArea();
    QWidget* buildAutoToggle();
    QWidget* buildActions();
    void layoutActions();
    void refit();
    QString tr2(const char* en, const QString& ar) const;

    // The one pointer here without a default value: the constructor has to set it before
    // controller() may be called.
    PrinterConfigController* controller_;
    PrinterListModel* model_ = nullptr;
    QWidget* content_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QLabel* statusChip_ = nullptr;
    QLabel* sectionLabel_ = nullptr;
    AppActionButton* addIpLink_ = nullptr;
    AppActionButton* refreshLink_ = nullptr;
    QWidget* manualIp_ = nullptr;
    QLineEdit* ipField_ = nullptr;
    AppActionButton* ipAdd_ = nullptr;
    QLabel* ipNote_ = nullptr;
    AppActionButton* addFileLink_ = nullptr;
    QWidget* fileEntry_ = nullptr;
    QLineEdit* fileField_ = nullptr;
    AppActionButton* fileAdd_ = nullptr;
    QLabel* fileNote_ = nullptr;
    QStackedWidget* area_ = nullptr;
    QLabel* searching_ = nullptr;
    QLabel* emptyTitle_ = nullptr;
    QLabel* emptyText_ = nullptr;
    AppActionButton* emptyRefresh_ = nullptr;
    QListView* list_ = nullptr;
    QWidget* autoRow_ = nullptr;
    QLabel* autoTitle_ = nullptr;
    QLabel* autoText_ = nullptr;
    // Writing "class" here declares PrinterSwitch in the enclosing namespace, not as a nested
    // type, so no separate forward declaration is needed.
    class PrinterSwitch* switch_ = nullptr;
    QWidget* actions_ = nullptr;
    AppActionButton* test_ = nullptr;
    AppActionButton* clear_ = nullptr;
    QLabel* testNote_ = nullptr;
    QLabel* saveNote_ = nullptr;
    bool wideActions_ = false;
};
