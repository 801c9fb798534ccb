/*
 * Provides a temporary database together with short insert helpers and the two DAOs a report
 * builder reads from. Rows are written with plain SQL, apart from the session, which goes through
 * its DAO. Orders belong to one fixed session unless told otherwise, and the id returned by
 * order() links later lines and tenders to it. The DAO pointers do not keep the database alive, so
 * they may be used only while this object exists.
 */
#pragma once

#include <QBuffer>
#include <QImage>

#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "support/await.h"
#include "support/temp_database.h"

// A session's sales in a real database: categories, catalog items, orders with lines and tenders.
class XReportSales {
public:
    static constexpr qint64 kSession = 42;

    // The database belongs to temp, so owner_ has a deleter that does nothing. The DAO pointers
    // share its control block but point at DAOs inside the database. Members are initialised in
    // declaration order, so temp and owner_ must stay declared before orders and sessions.
    XReportSales()
        : owner_(&temp.db(), [](AppDatabase*) {}),
          orders(owner_, &temp.db().ordersDao()),
          sessions(owner_, &temp.db().sessionDao()) {}

    void exec(const QString& sql, db::DbValues params = {}) {
        test_support::await(temp.db().customStatement(sql, std::move(params)));
    }

    void openSession(std::optional<QString> cashierInfo) {
        // 08:30 local time is converted to UTC for storage; the report is expected to turn it back
        // into local time.
        auto row = db::PosSessionsCompanion::insert(QDateTime(QDate(2025, 3, 1), QTime(8, 30), Qt::LocalTime).toUTC(),
                                                    QStringLiteral("open"));
        // A fixed id makes this row match the default session of order() and the number at the end
        // of the session label.
        row.id = kSession;
        row.cashierInfo = std::move(cashierInfo);
        test_support::await(sessions->upsertRemoteSession(row));
    }

    void category(qint64 id, const QString& name) {
        exec(QStringLiteral("INSERT INTO categories (id, name) VALUES (?, ?)"), {id, name});
    }
    // A missing SKU is stored as NULL. The category links are inserted in list order, and the
    // report test expects the first usable one to win, so the order of the list matters.
    void item(qint64 id, const QString& name, std::optional<QString> sku, QList<qint64> categories) {
        exec(QStringLiteral("INSERT INTO items (id, name, sku) VALUES (?, ?, ?)"),
             {id, name, sku ? db::DbValue(*sku) : db::DbValue()});
        for (qint64 category : categories)
            exec(QStringLiteral("INSERT INTO category_items (category_id, item_id) VALUES (?, ?)"), {category, id});
    }
    // An order of the session; returns its id.
    qint64 order(double tax, double taxable, double discount = 0, qint64 session = kSession) {
        // Ids count up from 1 and also form the uuid, so the first order is 1 with u1 and no two
        // orders clash.
        const qint64 id = nextOrder_++;
        exec(QStringLiteral("INSERT INTO orders (id, uuid, status, send_to_pos, pos_session_id, tax_amount, "
                            "taxable_amount, discount_amount) VALUES (?, ?, 'completed', 1, ?, ?, ?, ?)"),
             {id, QStringLiteral("u%1").arg(id), session, tax, taxable, discount});
        return id;
    }
    void line(qint64 order, qint64 itemId, const QString& name, qint64 qty, std::optional<double> rowInclTax,
              std::optional<double> row = {}, std::optional<double> subtotal = {}, std::optional<double> discount = {},
              std::optional<QString> standardCode = {}) {
        // Absent numbers become NULL and not 0, so a line without totals differs from one whose
        // totals are zero.
        const auto value = [](std::optional<double> v) { return v ? db::DbValue(*v) : db::DbValue(); };
        exec(QStringLiteral("INSERT INTO order_items (order_id, item_id, name, quantity, row_total_incl_tax, row_total, "
                            "subtotal, discount_amount, standard_code) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {order, itemId, name, qty, value(rowInclTax), value(row), value(subtotal), value(discount),
              standardCode ? db::DbValue(*standardCode) : db::DbValue()});
    }
    void tender(qint64 order, const QString& method, double amount, const QString& status,
                std::optional<QString> scheme = {}) {
        // The method and status are stored as given; which statuses count as paid is left to the
        // code that reads them.
        exec(QStringLiteral("INSERT INTO order_tenders (order_id, method, amount, status, card_scheme) VALUES (?, ?, ?, ?, ?)"),
             {order, method, amount, status, scheme ? db::DbValue(*scheme) : db::DbValue()});
    }

    // Draws a small single-coloured picture in memory, so tests have a decodable logo without a
    // file on disk.
    static QByteArray png() {
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(QColor(0x1E, 0x88, 0xE5));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    test_support::TempDatabase temp;

private:
    std::shared_ptr<AppDatabase> owner_;
    qint64 nextOrder_ = 1;

public:
    std::shared_ptr<OrdersDao> orders;
    std::shared_ptr<SessionDao> sessions;
};
