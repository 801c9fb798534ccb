#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

#include "features/point_of_sale/domain/entities/keypad_key.h"
#include "features/point_of_sale/domain/entities/pos_session_entity.h"
#include "features/point_of_sale/domain/entities/tender_entity.h"

class NearPayBloc;
class PosKeypad;
class PosOrdersBloc;
class QAbstractButton;
class QStackedLayout;
class ActivePosSessionUseCase;
class TenderTile;

namespace db {
struct PosSession;
}

// The rows of pos_sessions as the point of sale sees them.
struct PosSessionToEntity {
    // The row's id and its configuration; none without configuration text. Fails when the text is
    // not a JSON object of the expected shape.
    static Result<PosSessionEntity> toEntity(const db::PosSession& row);
};

// Tender entry for the shown cart tab: the cashier splits the total into cash and card tenders,
// types each amount on the payment keypad and validates, which starts collection. The pane holds
// no cart data: every touch is an event of the cart holder, and it redraws from its state. The
// methods offered follow the open session's configuration, read when the pane is made and shown.
class PaymentPane : public QWidget {
public:
    enum class Layout { wide, narrow };

    // Without the open session's reader no configuration is read and both methods are offered;
    // without the terminal holder no terminal failure is shown.
    PaymentPane(PosOrdersBloc& orders, NearPayBloc* nearPay = nullptr, ActivePosSessionUseCase* session = nullptr,
                QWidget* parent = nullptr);
    ~PaymentPane() override;

    // The input handlers, read against the cart holder's current state.
    void onCashTap();
    void onCardTap();
    void onKeyTap(const KeypadKey& key);
    void onTenderTap(const TenderEntity& tender);
    void onRemove(const TenderEntity& tender);
    void onValidate();
    // Sets the tender's amount to the text read as a number, 0 when it does not read.
    static void syncTenderAmount(PosOrdersBloc& orders, const QString& tenderId, const QString& text);
    // A random tender id: the UUID's text without braces.
    static QString newTenderId();

    bool isMethodEnabled(const QString& method) const;
    bool hasCash() const { return isMethodEnabled(QStringLiteral("cash")); }
    bool hasCard() const { return isMethodEnabled(QStringLiteral("credit card")); }
    const std::optional<PosConfigurationEntity>& configuration() const { return configuration_; }
    bool configurationLoaded() const { return configurationLoaded_; }
    // The session reader found no open POS session: said above Validate, which is held.
    bool sessionMissing() const { return sessionMissing_; }
    // Validate is offered: a session is open, the tab validates and its cards alone do not exceed
    // the total.
    bool validateAllowed() const;

    Layout layoutKind() const { return layout_; }
    int endPaneWidth() const;
    // Of the layout shown.
    QAbstractButton* validateButton() const;
    QAbstractButton* cashButton() const;
    QAbstractButton* cardButton() const;
    PosKeypad* keypad() const;
    std::vector<TenderTile*> tiles() const;
    QString totalText() const;
    // The remaining row (wide) or the status strip (narrow): its label and amount.
    QString remainingLabel() const;
    QString remainingAmount() const;

    QSize sizeHint() const override { return {1100, 760}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The session is read again each time the pane comes back (it may have been closed meanwhile).
    void showEvent(QShowEvent* event) override;

private:
    struct Wide;
    struct Narrow;
    QCoro::Task<> loadConfig();
    void render();
    void retranslate();
    // The colours kept in style sheets, taken again when the theme changes.
    void restyle();
    void chooseLayout();
    void selectTender(const QString& id, Money amount);
    // A new tender for what remains (0 when nothing does), selected.
    void addTender(const QString& method);
    void syncTiles(std::vector<TenderTile*>& tiles, QWidget* host, int height, bool compact);
    const TenderEntity* tenderAt(int index) const;

    PosOrdersBloc& orders_;
    QPointer<NearPayBloc> nearPay_;
    ActivePosSessionUseCase* session_;
    std::optional<PosConfigurationEntity> configuration_;
    bool configurationLoaded_ = false;
    bool sessionMissing_ = false;
    Layout layout_ = Layout::wide;
    QStackedLayout* stack_ = nullptr;
    std::unique_ptr<Wide> wide_;
    std::unique_ptr<Narrow> narrow_;
};
