#pragma once

#include <QStringList>

class QWidget;

namespace test_support {

// What a reader sees wrong in a rendered window, one line per problem naming the widget:
// - a label, painted text or button that does not show its whole text (elided, cut by its own
//   box, or clipped by a parent);
// - two texts whose boxes overlap;
// - in Arabic, a widget laid out left to right or a row whose first item is not at the right
//   (a subtree deliberately set left to right, such as code boxes, is left out).
// Hidden widgets and text scrolled out of a scroll area's view are not checked.
QStringList galleryProblems(const QWidget& root, bool arabic);

}  // namespace test_support
