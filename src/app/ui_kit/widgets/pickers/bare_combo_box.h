#pragma once

#include <QComboBox>

// A combo box drawn by its container: no frame, fill or native arrow of its own (the container
// paints the box and the chevron); its list in the theme's colours, taken again on every theme
// change.
class BareComboBox : public QComboBox {
public:
    explicit BareComboBox(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();
    bool restyling_ = false;
};
