/*
 * Sends a scanned or typed collection code as a wallet transfer and leaves the page once that
 * transfer succeeds. Camera codes pass through onCapture(), which drops repeats; keyboard and
 * typed codes go straight to send(), the one gate that lets a single transfer run at a time.
 * onState() watches the bloc's isTransferring flag fall and then either pops the page or arms it
 * again. While the manual sheet is open, sheetOpen_ mutes the camera and the keyboard scanner, so
 * only the sheet can send.
 */
#include "features/orders_delivery/view/pages/transfer_wallet_page.h"

#include <QAbstractButton>
#include <QHideEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "features/orders_delivery/view/widgets/shared/delivery_buttons.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/inputs/app_input.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/scanner/camera_scanner_controller.h"
#include "ui_kit/widgets/scanner/keyboard_scanner_listener.h"
#include "ui_kit/widgets/theme_follower.h"

namespace delivery {

// The controller is moved into the base class before the remaining dependencies go into deps_, so
// it is available only through controller() afterwards.
TransferWalletView::TransferWalletView(TransferWalletDeps deps, QWidget* parent)
    : CameraScanStage(std::move(deps.controller), QStringLiteral("transferClose"), parent),
      deps_(std::move(deps)),
      bloc_(deps_.bloc) {
    setObjectName(QStringLiteral("transferWallet"));
    Clock& clock = Clock::required(deps_.clock, "TransferWalletView");
    title_ = new KitText({}, TextRole::titleLarge, this);
    title_->setObjectName(QStringLiteral("transferTitle"));
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    title_->setColor(onCameraColor());
    instruction_ = new KitText({}, TextRole::bodyMedium, this);
    instruction_->setObjectName(QStringLiteral("transferInstruction"));
    instruction_->setLineHeight(2.0);
    instruction_->setMaxLines(3);
    instruction_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    instruction_->setColor(onCameraColor());
    connect(closeButton(), &QAbstractButton::clicked, this, [this] { close(); });
    if (controller())
        connect(controller(), &CameraScannerController::detected, this, [this](const QStringList& codes) { onCapture(codes); });
    // A keyboard scanner's code is a deliberate scan: no duplicate suppression.
    QPointer<TransferWalletView> self(this);
    // Both callbacks are muted while the sheet is open, so keys meant for its field neither send a
    // code nor close the page from here.
    keyboard_ = new KeyboardScannerListener(
        this, clock,
        [self](const QString& code) {
            if (self && !self->sheetOpen_) self->send(code);
        },
        [self] {
            if (self && !self->sheetOpen_) self->close();
        });
    if (bloc_) {
        // Starts from the current flag, so a transfer already running when the page opens is seen
        // to end correctly; waiting_ is still false then, and onState() ignores that end.
        wasTransferring_ = bloc_->state().wallet.isTransferring;
        connect(bloc_.data(), &BlocBase::stateChanged, this, [this] { onState(); });
    }
    ThemeFollower::install(this, [this] { retranslate(); });
}

TransferWalletView::~TransferWalletView() = default;

void TransferWalletView::retranslate() {
    title_->setText(ctx::tr2(this, QStringLiteral("Wallet Transfer"), QStringLiteral("تحويل الرصيد")));
    instruction_->setText(ctx::tr2(this, QStringLiteral("Scan Collect Wallet QR Code To Transfer Order Payments"),
                                   QStringLiteral("ضع الباركود داخل إطار الماسح الضوئي لتحويل الرصيد ")));
    // A language or theme change while the sheet is open must not bring the link back, so its
    // hidden state is carried over to the new one. isHidden() is true only for an explicit hide; a
    // link on a page not yet on screen does not count as hidden.
    const bool hidden = manual_ && manual_->isHidden();
    delete manual_;
    AppTextLink::Options link = linkOptions(QColor(Qt::white), QStringLiteral("keyboard"));
    link.size = AppTextLinkSize::medium;
    manual_ = new AppTextLink(ctx::tr2(this, QStringLiteral("Enter code manually"), QStringLiteral("إدخال الرمز يدويًا")),
                              [this] { openManualEntry(); }, link);
    manual_->setObjectName(QStringLiteral("transferManualEntry"));
    manual_->setParent(this);
    manual_->setVisible(!hidden);
    place();
}

// At 400 x 800 the side margin is 80, leaving 240 for the text. The instruction ends at 800 - 144
// = 656 and the link at 800 - 56 = 744; both are anchored at their lower edge and grow upwards.
void TransferWalletView::place() {
    const int w = width(), h = height();
    placeStage(int(w * 0.06), int(h * 0.1));
    title_->setGeometry(0, int(h * 0.25) - 24, w, 48);
    const int side = int(w * 0.2);
    const int textWidth = std::max(0, w - 2 * side);
    // The text wraps, so its height depends on the width. heightForWidth() gives a negative value
    // when a widget has no such rule, and the size hint is used instead.
    const int instructionHeight = instruction_->heightForWidth(textWidth) > 0 ? instruction_->heightForWidth(textWidth)
                                                                                : instruction_->sizeHint().height();
    instruction_->setGeometry(side, h - int(h * 0.18) - instructionHeight, textWidth, instructionHeight);
    if (manual_) {
        const QSize link = manual_->sizeHint();
        manual_->setGeometry((w - link.width()) / 2, h - int(h * 0.07) - link.height(), link.width(), link.height());
    }
    closeButton()->raise();
}

void TransferWalletView::resizeEvent(QResizeEvent*) { place(); }

void TransferWalletView::showEvent(QShowEvent* event) {
    CameraScanStage::showEvent(event);
    place();
}

void TransferWalletView::onCapture(const QStringList& codes) {
    // Trimming is only for the blank test below; the code is compared and sent exactly as scanned.
    const QString code = codes.isEmpty() ? QString() : codes.constFirst();
    // A capture without a code is no code: nothing goes.
    if (code.trimmed().isEmpty()) return;
    if (code == lastSeen_) return;  // held in view
    // Recorded even when the sheet is open, so a code that stays in view is not sent the moment
    // the sheet closes. A failed transfer does not clear it: frames A, A, B, A pass the repeat
    // check as A, B, A, and retrying A at once takes the keyboard scanner or the sheet.
    lastSeen_ = code;
    if (sheetOpen_) return;  // the driver is typing
    send(code);
}

// Typed codes go around onCapture(), which would drop them while sheetOpen_ is set and would also
// refuse a repeat of the last scanned code.
void TransferWalletView::onTypedCode(const QString& code) { send(code); }

// A code that arrives while a transfer is pending is dropped, not kept for later.
void TransferWalletView::send(const QString& code) {
    if (!canScan_ || !bloc_ || code.isEmpty()) return;
    canScan_ = false;
    // Both flags are set before the event is added, so a state change it causes already finds the
    // page waiting.
    waiting_ = true;
    bloc_->add(DeliveryTransferWallet{code});
}

void TransferWalletView::onState() {
    if (!bloc_) return;
    const WalletSection& wallet = bloc_->state().wallet;
    const bool ended = wasTransferring_ && !wallet.isTransferring;
    // Updated on every state change, including those ignored below, so one true-to-false step
    // counts as an end exactly once.
    wasTransferring_ = wallet.isTransferring;
    // Only the end of this page's hand-over counts, read from that transition's fields.
    if (!ended || !waiting_) return;
    waiting_ = false;
    // Success needs both a response and no error. Anything else falls through to the last line,
    // which arms the page for another try.
    if (!wallet.transferError && wallet.transferResp) {
        if (!deps_.canPop || deps_.canPop()) {
            // The callback is copied because pop() may destroy the page, and with it the deps_ it
            // is stored in.
            const std::function<void()> pop = deps_.pop;
            if (pop) pop();
        }
        return;
    }
    canScan_ = true;
}

void TransferWalletView::close() {
    // Added before the pop, since the page and its bloc_ pointer may be gone afterwards. A
    // successful transfer leaves through onState() and does not pass here.
    if (bloc_) bloc_->add(DeliveryLoadWallet{});
    const std::function<void()> pop = deps_.pop;
    if (pop) pop();
}

void TransferWalletView::openManualEntry() {
    if (sheetOpen_ || !canScan_) return;  // one code at a time
    // Set before the sheet is started, so no scan can slip in between.
    sheetOpen_ = true;
    QPointer<TransferWalletView> self(this);
    auto* form = new ManualCollectForm([self](const QString& code) {
        if (self) self->onTypedCode(code);
    });
    AppModal::AdaptiveOptions options;
    options.title = ctx::tr2(this, QStringLiteral("Enter code manually"), QStringLiteral("إدخال الرمز يدويًا"));
    options.showDragHandle = true;
    // The sheet covers the instruction and the link while it is open.
    instruction_->hide();
    manual_->hide();
    // Page, form and options are passed as parameters because they live in the coroutine's frame
    // across the wait; captures would end with the lambda object.
    detached([](QPointer<TransferWalletView> page, QWidget* child, AppModal::AdaptiveOptions o) -> QCoro::Task<> {
        if (!page) {
            delete child;
            co_return;
        }
        // The form may be deleted along with its sheet, so it is tracked separately from the page
        // and tested after the wait. The cast holds because the caller passes the
        // ManualCollectForm made above.
        QPointer<ManualCollectForm> form(static_cast<ManualCollectForm*>(child));
        co_await AppModal::adaptive(page, child, std::move(o));
        if (form) form->code()->setText(QString());  // the field keeps no token once closed
        if (!page) co_return;
        // Camera and keyboard codes are accepted again from here, provided no transfer is pending.
        page->sheetOpen_ = false;
        page->instruction_->show();
        if (page->manual_) page->manual_->show();
    }(this, form, std::move(options)));
}

namespace {

// The texts are looked up through the widget given at call time, so they follow its language.
ManualCodeForm::Look collectFormLook() {
    ManualCodeForm::Look look;
    look.name = QStringLiteral("manualCollectForm");
    look.inputName = QStringLiteral("manualCollectInput");
    look.buttonName = QStringLiteral("manualCollectTransfer");
    look.label = [](const QWidget* w) { return ctx::tr2(w, QStringLiteral("Collection code"), QStringLiteral("رمز التحصيل")); };
    look.button = [](const QWidget* w) { return ctx::tr2(w, QStringLiteral("Transfer"), QStringLiteral("تحويل")); };
    look.margins = QMargins(16, 8, 16, 20);
    look.spacing = 12;
    look.atTop = true;
    return look;
}

}  // namespace

ManualCollectForm::ManualCollectForm(std::function<void(const QString&)> onCode, QWidget* parent)
    : ManualCodeForm(collectFormLook(), std::move(onCode), parent) {}

// The view is created without a parent and becomes the page's child through the layout; deps is
// moved because its controller cannot be copied.
TransferWalletPage::TransferWalletPage(TransferWalletDeps deps, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("transferWalletPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    content_ = new TransferWalletView(std::move(deps));
    column->addWidget(content_);
}

}  // namespace delivery
