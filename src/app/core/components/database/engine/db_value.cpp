/*
 * Moves DbValue variants between Qt types and SQLite. On the way in, date-times become whole
 * seconds and the alternative a variant holds decides which SQLite type is bound. On the way out,
 * the lenient readers convert between numbers and texts and return an empty optional when nothing
 * fits. Lists are bound, or flattened into a key, in their own order.
 */
#include "core/components/database/engine/db_value.h"

#include <QLocale>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

namespace db {

DbValue dateTimeValue(const QDateTime& value) {
    if (!value.isValid()) return std::monostate{};
    const qint64 ms = value.toMSecsSinceEpoch();
    qint64 seconds = ms / 1000;
    // Division truncates toward zero, so -1500 ms gives -1 with remainder -500 and is stepped down
    // to -2, while 1500 ms simply gives 1.
    if (ms % 1000 < 0) --seconds;  // floor, so the fraction is dropped before 1970 too
    return seconds;
}

QDateTime dateTimeFromSeconds(qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime); }

void bindValue(SQLite::Statement& statement, int index, const DbValue& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                statement.bind(index);
            } else if constexpr (std::is_same_v<T, qint64>) {
                statement.bind(index, static_cast<int64_t>(v));
            } else if constexpr (std::is_same_v<T, double>) {
                statement.bind(index, v);
            } else if constexpr (std::is_same_v<T, QString>) {
                // The std::string is a temporary, so this relies on the copying overload of bind.
                statement.bind(index, v.toStdString());
            } else {
                statement.bind(index, static_cast<const void*>(v.constData()), static_cast<int>(v.size()));
            }
        },
        value);
}

void bindValues(SQLite::Statement& statement, const DbValues& values) {
    for (std::size_t i = 0; i < values.size(); ++i) bindValue(statement, static_cast<int>(i) + 1, values[i]);
}

namespace {

// A number as stored, or from a text that holds one.
template <class T, class Parse>
std::optional<T> numberOf(const DbValue& value, Parse parse) {
    if (const auto* i = std::get_if<qint64>(&value)) return static_cast<T>(*i);
    // For an integer a real is cut toward zero (2.9 gives 2), but a text must parse as a whole, so
    // "12.5" gives none. NULL and blobs match no branch.
    if (const auto* d = std::get_if<double>(&value)) return static_cast<T>(*d);
    if (const auto* t = std::get_if<QString>(&value)) {
        bool ok = false;
        const T parsed = parse(*t, &ok);
        if (ok) return parsed;
    }
    return std::nullopt;
}

}  // namespace

std::optional<qint64> integerOf(const DbValue& value) {
    return numberOf<qint64>(value, [](const QString& text, bool* ok) { return text.toLongLong(ok); });
}

std::optional<double> realOf(const DbValue& value) {
    return numberOf<double>(value, [](const QString& text, bool* ok) { return text.toDouble(ok); });
}

std::optional<QString> textOf(const DbValue& value) {
    if (const auto* t = std::get_if<QString>(&value)) return *t;
    if (const auto* i = std::get_if<qint64>(&value)) return QString::number(*i);
    // Uses the fewest digits that read back as the same double, so 0.1 stays "0.1".
    if (const auto* d = std::get_if<double>(&value)) return QString::number(*d, 'g', QLocale::FloatingPointShortest);
    return std::nullopt;
}

QString valuesKey(const DbValues& values) {
    QString key;
    for (const auto& value : values) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    key += QStringLiteral("n;");
                } else if constexpr (std::is_same_v<T, qint64>) {
                    key += QStringLiteral("i%1;").arg(v);
                } else if constexpr (std::is_same_v<T, double>) {
                    // 17 significant digits tell any two different finite doubles apart.
                    key += QStringLiteral("r%1;").arg(v, 0, 'g', 17);
                } else if constexpr (std::is_same_v<T, QString>) {
                    // The length keeps a text containing ";" from passing for several values: "a"
                    // and "b" give "t1:a;t1:b;", the single text "a;t1:b" gives "t6:a;t1:b;". The
                    // text is filled in last, so a "%1" inside it is left alone.
                    key += QStringLiteral("t%1:%2;").arg(v.size()).arg(v);
                } else {
                    key += QStringLiteral("b%1;").arg(QString::fromLatin1(v.toHex()));
                }
            },
            value);
    }
    return key;
}

}  // namespace db
