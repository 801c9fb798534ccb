#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

// The narrow body: the search field, the listening banner while listening (8 below it), the
// applied filters, a gap of 12 and the stock content filling the rest.
class InventorySinglePaneBody : public QWidget {
public:
    InventorySinglePaneBody(QWidget* searchBar, QWidget* filtersBar, QWidget* parent = nullptr);
    void setScanBanner(QWidget* banner);
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

private:
    QVBoxLayout* column_;
    QPointer<QWidget> banner_;
    QPointer<QWidget> content_;
};
