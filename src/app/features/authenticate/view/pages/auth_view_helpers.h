#pragma once

#include <QColor>
#include <QString>
#include <chrono>

class PhoneController;
class QWidget;

// What the sign-in screens share.
namespace auth_view {

// The accent of the sign-in and setup pages (headings, links, primary buttons).
QColor accent();
// "+", the country code and the national number's digits, without separators.
QString internationalNumber(const PhoneController& phone);
// Fills the widget with the page background colour of where `context` stands.
void fillWithPageBackground(QWidget* widget, const QWidget* context);
// Fades the widget in over the duration (none when motion is reduced), then drops the effect.
void fadeIn(QWidget* widget, std::chrono::milliseconds duration);

}  // namespace auth_view
