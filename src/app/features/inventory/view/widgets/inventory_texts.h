#pragma once

#include <QString>
#include <optional>

#include "core/helpers/failure.h"
#include "core/helpers/money.h"

class AppRouter;
class QWidget;

// The inventory screens' shared texts and small readings.
namespace inventory_texts {

QString noItemsFound(const QWidget* context);
QString noStockedItems(const QWidget* context);
QString scanABarcode(const QWidget* context);
QString cancel(const QWidget* context);
QString added(const QWidget* context);
QString pointTheScanner(const QWidget* context);

// The language the widget's texts are in ("en" or "ar"), as the pairs choose it.
QString textLanguage(const QWidget* context);
// A failure's text in the widget's language, else in the other one, else the server-error text.
QString failureText(const Failure& failure, const QWidget* context);
// A tax rate in percent with up to two decimals ("7.5", "14.5", "15"); 0 when absent.
QString taxText(const std::optional<Money>& percent);
// The router that shows the widget, else the run's navigator.
AppRouter* routerOf(const QWidget* widget);

}  // namespace inventory_texts
