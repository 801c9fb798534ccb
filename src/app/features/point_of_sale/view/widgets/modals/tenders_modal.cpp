/*
 * Shows the tenders of an order in a point-of-sale modal, one tile for each in the given order,
 * under a header with their sum. The sum is taken first, then a builder that holds copies of the
 * tenders and the sum makes the page when the modal sheet asks for it. The call does not wait for
 * the modal to close: the waiting coroutine is detached and its result dropped. Texts and colours
 * are read once, while the page is built.
 */
#include "features/point_of_sale/view/widgets/modals/tenders_modal.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/helpers/detached.h"
#include "features/point_of_sale/view/widgets/modals/pos_dialog_modal_sheet.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/sar_price.h"

QString localizedTenderStatus(const QWidget* c, TenderStatus status, bool isCard) {
    if (!isCard) return ctx::tr2(c, "Completed", "مكتمل");
    switch (status) {
    case TenderStatus::idle: return ctx::tr2(c, "Idle", "غير مرسل");
    case TenderStatus::pending: return ctx::tr2(c, "Pending", "قيد الانتظار");
    case TenderStatus::approved: return ctx::tr2(c, "Approved", "مقبول");
    case TenderStatus::declined: return ctx::tr2(c, "Declined", "مرفوض");
    case TenderStatus::failed: return ctx::tr2(c, "Failed", "فشل");
    }
    // With no default label, a compiler that checks switches can report a status added to the enum
    // but not handled here. A value outside the enum gives an empty text.
    return {};
}

namespace {

QWidget* tenderTile(QWidget* context, const TenderEntity& tender, QWidget* parent) {
    const ColorScheme& scheme = ctx::colorScheme(context);
    auto* tile = new QFrame(parent);
    tile->setObjectName(QStringLiteral("tenderTile"));
    // The selector must match the object name above. It keeps the background and border on the
    // tile; without it they would also apply to the labels inside, since a style sheet reaches
    // child widgets.
    tile->setStyleSheet(QStringLiteral("#tenderTile { background: %1; border: 1px solid %2; border-radius: 12px; }")
                            .arg((ctx::isDark(context) ? scheme.surfaceContainerLow : QColor(Qt::white)).name(),
                                 scheme.outlineVariant.name()));
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    auto* dot = new QLabel(tile);
    dot->setFixedSize(8, 8);
    // A radius of 4 is half of the 8 px side, which turns the square label into a round dot.
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(tender.isCard() ? "#1E88E5" : "#43A047"));
    head->addWidget(dot);
    auto* method = new QLabel(tender.isCard() ? ctx::tr2(context, "Card", "شبكة") : ctx::tr2(context, "Cash", "نقدي"), tile);
    method->setFont(ctx::font(context, TextRole::labelLarge, QFont::Bold));
    head->addWidget(method);
    head->addStretch(1);
    auto* amount = new SarPrice(tender.amount.text(2), SarPrice::Style{TextRole::bodyMedium, {}, 0, {}}, {}, tile);
    amount->setObjectName(QStringLiteral("tenderAmount"));
    head->addWidget(amount);
    column->addLayout(head);
    column->addWidget(new QLabel(ctx::tr2(context, "Status", "الحالة") + QStringLiteral(": ") +
                                     localizedTenderStatus(context, tender.status, tender.isCard()),
                                 tile));
    // A missing code and one made of spaces both end up empty here, so both show the "Not
    // Provided" text. Cash tenders get this line too.
    const QString code = tender.approvalCode.value_or(QString()).trimmed();
    column->addWidget(new QLabel(ctx::tr2(context, "Approval Code", "رمز الموافقة") + QStringLiteral(": ") +
                                     (code.isEmpty() ? ctx::tr2(context, "Not Provided", "لايوجد") : code),
                                 tile));
    return tile;
}

}  // namespace

void showTenderDetailsModal(QWidget* context, std::vector<TenderEntity> tenders) {
    // The sum starts from a default Money, which is what an empty list shows.
    Money total;
    for (const TenderEntity& t : tenders) total += t.amount;
    // The tenders and the sum are captured by value because the builder runs from the sheet's
    // options, not from this function's variables. The context is captured as a bare pointer and
    // must still exist when the page is built.
    auto build = [context, tenders, total](QWidget* sheet) -> QWidget* {
        auto* page = new QWidget(sheet);
        page->setObjectName(QStringLiteral("tendersModal"));
        const bool wide = ctx::deviceSizeWidth(context) >= 920;
        // The minimum follows the window width: 800 gives 800 * 0.6 = 480, while 1000 counts as
        // wide and gives 1000 * 0.52 * 0.6 = 312.
        page->setMinimumWidth(int(ctx::deviceSizeWidth(context) * (wide ? 0.52 : 1.0) * 0.6));
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(10, 10, 10, 10);
        column->setSpacing(8);
        auto* header = new QHBoxLayout;
        auto* titles = new QVBoxLayout;
        auto* title = new QLabel(ctx::tr2(context, "Tender Details", "تفاصيل المدفوعات"), page);
        title->setFont(ctx::font(context, TextRole::titleMedium, QFont::Bold));
        titles->addWidget(title);
        const QColor variant = ctx::colorScheme(context).onSurfaceVariant;
        auto* sumRow = new QHBoxLayout;
        sumRow->setSpacing(0);
        auto* sumLabel = new QLabel(ctx::tr2(context, "Total", "المجموع") + QStringLiteral(": "), page);
        sumLabel->setFont(ctx::font(context, TextRole::labelMedium));
        sumLabel->setStyleSheet(QStringLiteral("color: %1;").arg(variant.name()));
        sumRow->addWidget(sumLabel);
        auto* sum = new SarPrice(total.text(2), SarPrice::Style{TextRole::labelMedium, {}, 0, variant}, {}, page);
        sum->setObjectName(QStringLiteral("tendersTotal"));
        sumRow->addWidget(sum);
        sumRow->addStretch(1);
        titles->addLayout(sumRow);
        header->addLayout(titles, 1);
        auto* close = new QPushButton(QStringLiteral("✕"), page);
        close->setObjectName(QStringLiteral("closeTenders"));
        close->setFlat(true);
        // With the page as the receiver, the connection ends with it. The route is looked up at
        // the click, since the page is not yet in a modal while it is being built.
        QObject::connect(close, &QPushButton::clicked, page, [page] {
            if (ModalRoute* route = ModalRoute::enclosing(page)) route->pop();
        });
        header->addWidget(close, 0, Qt::AlignTop);
        column->addLayout(header);
        for (const TenderEntity& tender : tenders) column->addWidget(tenderTile(context, tender, page));
        // The stretch takes the spare height, so a short list stays at the top.
        column->addStretch(1);
        return page;
    };
    PosDialogModalSheetOptions options;
    options.childBuilder = build;
    // The lambda captures nothing and takes all it needs as parameters. Parameters are kept in the
    // coroutine's frame across the wait, whereas captures would belong to the lambda object, which
    // is gone once this function returns.
    auto open = [](QWidget* on, PosDialogModalSheetOptions sheet) -> QCoro::Task<> {
        co_await showPosDialogModalSheet(on, std::move(sheet));
    };
    detached(open(context, std::move(options)));
}
