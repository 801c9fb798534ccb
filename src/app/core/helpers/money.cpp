#include "core/helpers/money.h"

#include <QLocale>
#include <cmath>

namespace money {

double round(double amount, int decimals) {
    if (!std::isfinite(amount) || decimals < 0) return amount;
    // The shortest decimal text that reads back as this amount: the amount as people wrote it.
    QString digits = QString::number(std::fabs(amount), 'f', QLocale::FloatingPointShortest);
    const qsizetype point = digits.indexOf(u'.');
    if (point < 0 || digits.size() - point - 1 <= decimals) return amount;

    const bool up = digits.at(point + 1 + decimals) >= u'5';
    QString kept = digits.left(point) + digits.mid(point + 1, decimals);  // digits without the point
    if (up) {
        qsizetype i = kept.size() - 1;
        while (i >= 0 && kept.at(i) == u'9') kept[i--] = u'0';
        if (i < 0) kept.prepend(u'1');
        else kept[i] = QChar(kept.at(i).unicode() + 1);
    }
    if (decimals > 0) kept.insert(kept.size() - decimals, u'.');
    const double magnitude = kept.toDouble();
    return amount < 0 ? -magnitude : magnitude;
}

QString text(double amount, int decimals) {
    double rounded = round(amount, decimals);
    if (rounded == 0) rounded = 0;  // drops the sign of -0
    return QString::number(rounded, 'f', decimals);
}

}  // namespace money
