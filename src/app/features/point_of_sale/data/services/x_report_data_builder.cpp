/*
 * Assembles the X report of a session from the database, the session snapshot and the sums the
 * caller passes in. build runs as one coroutine that awaits its sources in turn: active session,
 * logo, sold lines, tax, tenders and discounts. Sold lines are first grouped by category, then
 * each group becomes a section whose sums feed the report totals. A missing snapshot or logo
 * leaves its part of the report empty, but exceptions from the database calls are not caught here
 * and end the build.
 */
#include "features/point_of_sale/data/services/x_report_data_builder.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <coroutine>

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/cache/image_cache/tenant_logo_cache_manager.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "core/helpers/first_of.h"
#include "core/helpers/json_read.h"
#include "features/point_of_sale/domain/entities/pos_session_entity.h"

namespace {

// A sold line waiting in its category's group until the sections are made; the amount is still
// unrounded.
struct SoldLine {
    Money amount;
    QString code;
    std::optional<QString> discountLabel;
    QString name;
    qint64 qty = 0;
};

// A missing value and one that Money cannot represent both count as zero.
Money toMoney(std::optional<double> value) {
    return value ? Money::fromDouble(*value).value_or(Money()) : Money();
}

}  // namespace

XReportDataBuilder::XReportDataBuilder(std::shared_ptr<const SessionSnapshotSource> snapshots,
                                       std::shared_ptr<TenantLogoCacheManager> logos, Clock& clock)
    : snapshots_(std::move(snapshots)), logos_(std::move(logos)), clock_(clock) {}

// Looks for the asked language, then "en", then gives back the stored text. An entry that is
// present and not null is taken even if its text is empty, so callers have to handle an empty
// result.
QString XReportDataBuilder::displayName(const QString& name, const QString& languageCode) {
    if (name.isEmpty()) return {};
    const QJsonDocument document = QJsonDocument::fromJson(name.toUtf8());
    if (!document.isObject()) return name;
    const QJsonObject names = document.object();
    for (const QString& key : {languageCode, QStringLiteral("en")}) {
        const QJsonValue entry = names.value(key);
        if (!entry.isUndefined() && !entry.isNull()) return json_read::text(entry);
    }
    return name;
}

std::optional<QString> XReportDataBuilder::discountLabel(std::optional<double> subtotal,
                                                         std::optional<double> discountAmount) {
    const double s = subtotal.value_or(0);
    const double t = discountAmount.value_or(0);
    // The check on the subtotal avoids a division by zero. A discount of 15 on 200 gives 7.5
    // percent.
    const double percent = s > 0 ? t / s * 100 : 0;
    // Written as a negation so that a NaN also ends here; a test for percent <= 0 would let it
    // through.
    if (!(percent > 0)) return std::nullopt;
    return QStringLiteral("Disc: ") + money::text(percent, 1) + u'%';
}

// Gives the bytes of the logo file, or nothing when there is no cache, the wait runs out, no file
// comes back or the file cannot be opened.
QCoro::Task<std::optional<QByteArray>> XReportDataBuilder::fetchLogo(QString url) {
    if (!logos_) co_return std::nullopt;
    ImageFileCache* cache = &logos_->cache();
    // The cache and the url are parameters, not captures: a coroutine keeps its parameters in its
    // own frame, while captures live in the lambda object, which may be gone when a download that
    // lost the race goes on. The QPointer turns null if the cache has been destroyed.
    auto download = [](QPointer<ImageFileCache> cache, QString url) -> QCoro::Task<std::optional<QString>> {
        if (!cache) co_return std::nullopt;
        co_return co_await cache->getFile(url);
    };
    // The race wraps an optional in another one: the outer is empty when the race gives no answer,
    // the inner when there is no file. value_or folds both into one empty result.
    const std::optional<QString> file =
        (co_await FirstOf<std::optional<QString>>::race(download(QPointer<ImageFileCache>(cache), url), clock_,
                                                        kLogoTimeout))
            .value_or(std::nullopt);
    if (!file) co_return std::nullopt;
    QFile image(*file);
    if (!image.open(QIODevice::ReadOnly)) co_return std::nullopt;
    co_return image.readAll();
}

QCoro::Task<XReportData> XReportDataBuilder::build(QString languageCode, std::shared_ptr<OrdersDao> orders,
                                                   std::shared_ptr<SessionDao> sessions, CloseSessionData summary) {
    // Taken once and held across the waits below, so location, device and tenant belong to the
    // same state even if the session changes meanwhile.
    const AppSessionSnapshotPtr snapshot = snapshots_ ? snapshots_->currentSnapshot() : nullptr;
    Clock& clock = clock_;
    XReportData report;

    const std::optional<db::PosSession> session = co_await sessions->getActiveSession();
    if (session) {
        const PosCashier cashier = PosCashier::fromInfo(session->cashierInfo);
        report.cashierName = cashier.name;
        report.employeeId = cashier.employeeId;
    }

    const QString locationName = snapshot && snapshot->location ? snapshot->location->nameEn : QString();
    const QString deviceName = snapshot && snapshot->deviceName ? *snapshot->deviceName : QString();
    // The slashes stay when a part is missing: session 57 without location and device name reads
    // "//57".
    report.sessionLabel = locationName + u'/' + deviceName + u'/' + QString::number(summary.sessionId);

    // An empty path skips the fetch. Otherwise the report waits for the download no longer than
    // kLogoTimeout.
    if (snapshot && snapshot->activeTenant && !snapshot->activeTenant->logoSquarePath.isEmpty())
        report.logo = co_await fetchLogo(snapshot->activeTenant->logoSquarePath);

    // Lines grouped by their first named category, in first-seen order.
    const std::vector<SessionItemWithCategories> lines = co_await orders->getSessionItemsWithCategories(summary.sessionId);
    // The vector keeps the order of first appearance and the hash finds a group by name. The hash
    // holds positions, not pointers, because the vector moves its groups when it grows.
    std::vector<std::pair<QString, std::vector<SoldLine>>> groups;
    QHash<QString, std::size_t> groupIndex;
    // Names repeat across lines: each stored name is read once.
    QHash<QString, QString> names;
    // The returned reference points into the hash and may not survive the next insert, so the
    // callers below copy it at once.
    const auto nameOf = [&](const QString& stored) -> const QString& {
        auto found = names.constFind(stored);
        if (found == names.constEnd()) found = names.insert(stored, displayName(stored, languageCode));
        return found.value();
    };
    for (const SessionItemWithCategories& record : lines) {
        QString category;
        // The first category with a non-empty name wins and the others are ignored, so a line in
        // several categories is counted once.
        for (const QString& name : record.categoryNames) {
            category = nameOf(name);
            if (!category.isEmpty()) break;
        }
        if (category.isEmpty()) category = QStringLiteral("Misc");
        const db::OrderItem& item = record.item;
        SoldLine line;
        line.discountLabel = discountLabel(item.subtotal, item.discountAmount);
        // An empty SKU counts as missing and gives way to the standard code.
        line.code = record.sku && !record.sku->isEmpty() ? *record.sku
                    : item.standardCode                  ? *item.standardCode
                                                         : QString();
        line.name = nameOf(record.catalogName ? *record.catalogName : item.name.value_or(QString()));
        line.qty = item.quantity;
        // The total without tax stands in only when the one with tax is missing.
        line.amount = toMoney(item.rowTotalInclTax ? item.rowTotalInclTax : item.rowTotal);
        auto found = groupIndex.constFind(category);
        if (found == groupIndex.constEnd()) {
            // The size before the push is the position the new group is about to take.
            found = groupIndex.insert(category, groups.size());
            groups.push_back({category, {}});
        }
        groups[found.value()].second.push_back(std::move(line));
    }
    report.categories.reserve(groups.size());
    // The texts are moved out of the groups here, so the groups must not be read after this loop.
    for (auto& [name, sold] : groups) {
        XReportCategorySection section;
        section.name = name;
        section.items.reserve(sold.size());
        for (SoldLine& line : sold) {
            section.qty += line.qty;
            // Rounded before adding, so the section total is the sum of the rounded lines: two
            // lines of 0.336 give 0.68, not 0.67. The item itself keeps the exact amount.
            section.total += line.amount.round();
            section.items.push_back(XReportLineItem{std::move(line.code), std::move(line.name), line.qty, line.amount,
                                                    std::move(line.discountLabel)});
        }
        report.totalQty += section.qty;
        report.totalSales += section.total;
        report.categories.push_back(std::move(section));
    }

    const SessionTaxSummary tax = co_await orders->getSessionTaxSummary(summary.sessionId);
    // The rate is worked out from the session's own sums: 12 of tax on 100 taxable gives 12. With
    // nothing taxable it is 15, which also avoids dividing by zero.
    report.vatRate = tax.taxableAmount > 0 ? tax.taxAmount / tax.taxableAmount * 100 : 15;
    report.vatAmount = toMoney(tax.taxAmount);
    report.vatTotal = report.vatAmount;

    const std::vector<TenderBreakdownEntry> tenders = co_await orders->getDetailedTenderBreakdown(summary.sessionId);
    for (const TenderBreakdownEntry& entry : tenders) {
        report.payments.push_back(XReportPaymentLine{entry.method, toMoney(entry.total)});
        // Rounded per method like the sold lines, while the payment line keeps the exact amount.
        report.paymentsTotal += toMoney(entry.total).round();
    }

    const SessionDiscountSummary discounts = co_await orders->getSessionDiscountSummary(summary.sessionId);
    report.discountCount = discounts.count;
    report.discountTotal = toMoney(discounts.total);

    // Without an active session the opening time falls back to the present, and cashier name and
    // employee id stay unset.
    report.openedAt = session ? session->openedAt.toLocalTime() : clock.now().toLocalTime();
    report.generatedAt = clock.now().toLocalTime();
    // These figures are the caller's and are not checked against the sums above, so grossSales
    // need not equal totalSales.
    report.transactionCount = summary.totalSalesCount;
    report.grossSales = summary.grossSalesAmount;
    report.cashTotal = summary.cashPaymentsTotal;
    report.cardTotal = summary.cardPaymentsTotal;
    co_return report;
}
