#pragma once

#include <QWidget>

class KitText;
class QAbstractButton;

// The drawer's header: the picture in a 40 x 40 box, the title over the subtitle, and a
// close button ("Cancel") that closes the drawer.
class DrawerHeader : public QWidget {
public:
    DrawerHeader(QWidget* leading, const QString& title, QWidget* subtitle, QWidget* parent = nullptr);
    KitText* titleText() const { return title_; }
    QAbstractButton* closeButton() const { return close_; }

private:
    KitText* title_;
    QAbstractButton* close_;
};
