// Must not build: Qt Widgets are linked from the UI kit upward only.
#include <QWidget>
