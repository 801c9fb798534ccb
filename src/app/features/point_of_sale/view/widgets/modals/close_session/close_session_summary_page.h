#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "core/components/database/daos/sync_dao.h"
#include "core/components/database/engine/watch_hub.h"
#include "features/point_of_sale/domain/entities/close_session_data.h"
#include "features/point_of_sale/view/widgets/modals/close_session/close_session_modal.h"

class AppButtonSpinner;
class KitText;
class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class SarIcon;
class CloseSessionField;
class CloseSessionRow;
class CloseSessionFooterButton;

// The close-session sheet's first page: the header, the session's figures with the two count
// fields and the note, and the footer with the difference bar and the three actions. It
// publishes the counts and the note into the sheet's values and follows the session's pending
// orders; when they are all sent it reads the figures again.
class CloseSessionSummaryPage : public QWidget {
    Q_OBJECT
public:
    CloseSessionSummaryPage(CloseSessionValues& values, CloseSessionData data, CloseSessionServices services,
                            QWidget* parent = nullptr);
    ~CloseSessionSummaryPage() override;

    const CloseSessionData& data() const { return data_; }
    Money expectedCash() const;
    // Takes figures read again: the rows follow, and a count field not typed into yet takes
    // its new start value.
    void setData(CloseSessionData data);

    QLineEdit* cashCountField() const { return cashField_; }
    QLineEdit* cardCountField() const { return cardField_; }
    QPlainTextEdit* noteField() const { return note_; }
    QAbstractButton* closeButton() const;
    QAbstractButton* dailySalesButton() const;
    QCheckBox* allowDifferenceBox() const { return allow_; }
    QString syncBannerText() const;
    // The session's orders whose last send failed, as listed under the banner, and its Retry.
    const std::vector<SyncDao::FailedOrder>& failedOrders() const { return failed_; }
    QAbstractButton* retryButton() const;
    QString differenceBarText() const;
    bool reportRunning() const { return reporting_; }
    bool isRefreshing() const { return refreshing_; }

Q_SIGNALS:
    void closeRequested();
    void dataChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildBody();
    QWidget* buildFooter();
    CloseSessionField* countField(QWidget* parent, const QString& objectName);
    void publish();
    void renderFigures();
    void renderBanner();
    void renderFooter();
    void placeButtons();
    void pendingChanged(qint64 count);
    void failedChanged(const std::vector<SyncDao::FailedOrder>& failed);
    void retryFailed();
    void refreshFigures();
    void generateReport();

    CloseSessionValues& values_;
    CloseSessionData data_;
    CloseSessionServices services_;
    db::WatchSubscription pending_;
    db::WatchSubscription failedWatch_;
    std::vector<SyncDao::FailedOrder> failed_;
    bool cashEdited_ = false;
    bool cardEdited_ = false;
    bool reporting_ = false;
    bool wideButtons_ = false;
    bool refreshing_ = false;

    KitText* headerSummary_ = nullptr;
    QWidget* banner_ = nullptr;
    KitText* bannerText_ = nullptr;
    QWidget* failedBox_ = nullptr;
    KitText* failedTitle_ = nullptr;
    QBoxLayout* failedRows_ = nullptr;
    CloseSessionFooterButton* retry_ = nullptr;
    QWidget* bannerCheck_ = nullptr;
    AppButtonSpinner* bannerSpinner_ = nullptr;
    KitText* expectedCash_ = nullptr;
    KitText* cardTotal_ = nullptr;
    CloseSessionRow* openingRow_ = nullptr;
    CloseSessionRow* cashPaymentsRow_ = nullptr;
    CloseSessionRow* cashCountedRow_ = nullptr;
    CloseSessionRow* cashDiffRow_ = nullptr;
    CloseSessionRow* cardCountedRow_ = nullptr;
    CloseSessionRow* cardDiffRow_ = nullptr;
    QWidget* cashInOutDetail_ = nullptr;
    QLineEdit* cashField_ = nullptr;
    QLineEdit* cardField_ = nullptr;
    KitText* noteLabel_ = nullptr;
    QPlainTextEdit* note_ = nullptr;
    QWidget* diffBar_ = nullptr;
    KitText* diffText_ = nullptr;
    QWidget* diffIcon_ = nullptr;
    SarIcon* diffSign_ = nullptr;
    QCheckBox* allow_ = nullptr;
    QBoxLayout* buttons_ = nullptr;
    CloseSessionFooterButton* close_ = nullptr;
    CloseSessionFooterButton* cashInOut_ = nullptr;
    CloseSessionFooterButton* daily_ = nullptr;
};
