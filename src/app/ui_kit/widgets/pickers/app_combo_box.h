#pragma once

#include <QComboBox>

// A combo box in the theme's field frame with the kit's chevron at its end, drawn in the theme's
// colours at each paint (the theme's sheet leaves its arrow area bare, by the kitChevron property).
class AppComboBox : public QComboBox {
public:
    explicit AppComboBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
