/*
 * Picks the search placeholder in the language that applies to `context`.
 */
#include "ui_kit/widgets/search/search_hint.h"

#include "ui_kit/widgets/context_extension.h"

QString searchHint(const QWidget* context) { return ctx::tr2(context, QStringLiteral("Search…"), QStringLiteral("بحث…")); }
