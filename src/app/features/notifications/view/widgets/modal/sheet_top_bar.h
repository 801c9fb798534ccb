#pragma once

#include <QWidget>

class KitText;
class QToolButton;

// The top bar of the answer sheets: the heading at the start and the 30 x 30 close button
// (on a primary tint) at the end, which closes the sheet without sending anything.
class SheetTopBar : public QWidget {
public:
    SheetTopBar(const QString& closeName, double closeRadius, QWidget* parent);
    void setHeading(const QString& text);

private:
    void retranslate();
    KitText* heading_ = nullptr;
    QToolButton* close_ = nullptr;
    double closeRadius_;
};
