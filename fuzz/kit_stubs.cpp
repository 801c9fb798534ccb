// The one kit function the decoders' sources name without calling it (a localized text shown in a
// widget): answered here so the fuzz build needs no widgets.
#include "ui_kit/widgets/context_extension.h"

namespace ctx {
QString locale(const QWidget*) { return QStringLiteral("en"); }
}  // namespace ctx
