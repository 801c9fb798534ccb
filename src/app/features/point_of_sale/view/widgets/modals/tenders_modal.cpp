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
#include "features/point_of_sale/view/widgets/table/pos_order_texts.h"
#include "ui_kit/widgets/context_extension.h"

QString localizedTenderStatus(const QWidget* c, TenderStatus status, bool isCard) {
    if (!isCard) return ctx::tr2(c, "Completed", "مكتمل");
    switch (status) {
    case TenderStatus::idle: return ctx::tr2(c, "Idle", "غير مرسل");
    case TenderStatus::pending: return ctx::tr2(c, "Pending", "قيد الانتظار");
    case TenderStatus::approved: return ctx::tr2(c, "Approved", "مقبول");
    case TenderStatus::declined: return ctx::tr2(c, "Declined", "مرفوض");
    case TenderStatus::failed: return ctx::tr2(c, "Failed", "فشل");
    }
    return {};
}

namespace {

QWidget* tenderTile(QWidget* context, const TenderEntity& tender, QWidget* parent) {
    const ColorScheme& scheme = ctx::colorScheme(context);
    auto* tile = new QFrame(parent);
    tile->setObjectName(QStringLiteral("tenderTile"));
    tile->setStyleSheet(QStringLiteral("#tenderTile { background: %1; border: 1px solid %2; border-radius: 12px; }")
                            .arg((ctx::isDark(context) ? scheme.surfaceContainerLow : QColor(Qt::white)).name(),
                                 scheme.outlineVariant.name()));
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    auto* dot = new QLabel(tile);
    dot->setFixedSize(8, 8);
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(tender.isCard() ? "#1E88E5" : "#43A047"));
    head->addWidget(dot);
    auto* method = new QLabel(tender.isCard() ? ctx::tr2(context, "Card", "شبكة") : ctx::tr2(context, "Cash", "نقدي"), tile);
    method->setFont(ctx::font(context, TextRole::labelLarge, QFont::Bold));
    head->addWidget(method);
    head->addStretch(1);
    head->addWidget(new QLabel(pos_order_texts::amount(tender.amount.toDouble()) + QStringLiteral(" SAR"), tile));
    column->addLayout(head);
    column->addWidget(new QLabel(ctx::tr2(context, "Status", "الحالة") + QStringLiteral(": ") +
                                     localizedTenderStatus(context, tender.status, tender.isCard()),
                                 tile));
    const QString code = tender.approvalCode.value_or(QString()).trimmed();
    column->addWidget(new QLabel(ctx::tr2(context, "Approval Code", "رمز الموافقة") + QStringLiteral(": ") +
                                     (code.isEmpty() ? ctx::tr2(context, "Not Provided", "لايوجد") : code),
                                 tile));
    return tile;
}

}  // namespace

void showTenderDetailsModal(QWidget* context, std::vector<TenderEntity> tenders) {
    Money total;
    for (const TenderEntity& t : tenders) total += t.amount;
    auto build = [context, tenders, total](QWidget* sheet) -> QWidget* {
        auto* page = new QWidget(sheet);
        page->setObjectName(QStringLiteral("tendersModal"));
        const bool wide = ctx::deviceSizeWidth(context) >= 920;
        page->setMinimumWidth(int(ctx::deviceSizeWidth(context) * (wide ? 0.52 : 1.0) * 0.6));
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(10, 10, 10, 10);
        column->setSpacing(8);
        auto* header = new QHBoxLayout;
        auto* titles = new QVBoxLayout;
        auto* title = new QLabel(ctx::tr2(context, "Tender Details", "تفاصيل المدفوعات"), page);
        title->setFont(ctx::font(context, TextRole::titleMedium, QFont::Bold));
        titles->addWidget(title);
        auto* sum = new QLabel(ctx::tr2(context, "Total", "المجموع") + QStringLiteral(": ") +
                                   pos_order_texts::amount(total.toDouble()) + QStringLiteral(" SAR"),
                               page);
        sum->setObjectName(QStringLiteral("tendersTotal"));
        titles->addWidget(sum);
        header->addLayout(titles, 1);
        auto* close = new QPushButton(QStringLiteral("✕"), page);
        close->setObjectName(QStringLiteral("closeTenders"));
        close->setFlat(true);
        QObject::connect(close, &QPushButton::clicked, page, [page] {
            if (ModalRoute* route = ModalRoute::enclosing(page)) route->pop();
        });
        header->addWidget(close, 0, Qt::AlignTop);
        column->addLayout(header);
        for (const TenderEntity& tender : tenders) column->addWidget(tenderTile(context, tender, page));
        column->addStretch(1);
        return page;
    };
    PosDialogModalSheetOptions options;
    options.childBuilder = build;
    auto open = [](QWidget* on, PosDialogModalSheetOptions sheet) -> QCoro::Task<> {
        co_await showPosDialogModalSheet(on, std::move(sheet));
    };
    detached(open(context, std::move(options)));
}
