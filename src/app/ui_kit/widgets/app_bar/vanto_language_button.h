#pragma once

#include "ui_kit/widgets/app_bar/vanto_icon_button.h"

// The bar's language switch in the icon button's frame: a translate glyph over the code of
// the language it switches to ("EN" while Arabic is in force, "AR" otherwise).
class VantoLanguageButton : public VantoIconButton {
public:
    VantoLanguageButton(const QString& label, bool narrow, std::function<void()> onTap, QWidget* parent = nullptr);
    QString label() const { return label_; }

protected:
    void paintContent(QPainter& painter, const QColor& iconColor) override;

private:
    QString label_;
};
