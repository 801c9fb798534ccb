#pragma once

#include <QString>

// A print result's message in the language: the printer service's own messages have an Arabic
// form; any other text (a system error's) shows as it came.
QString printMessageText(const QString& message, bool arabic);
