#pragma once

#include <QWidget>

// The product logo fitted on a small rounded tile; the list step's tile has a faint outline.
class PaletteLogoTile : public QWidget {
public:
    explicit PaletteLogoTile(bool outlined, QWidget* parent = nullptr);
    bool outlined() const { return outlined_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool outlined_;
};
