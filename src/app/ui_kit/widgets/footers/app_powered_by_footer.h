#pragma once

#include <QMarginsF>
#include <QWidget>
#include <optional>

#include "ui_kit/theme/text_theme.h"

class KitText;

// The maker's line under the sign-in and setup forms: "Powered by Halvorn", centred, inside
// the padding.
class AppPoweredByFooter : public QWidget {
public:
    explicit AppPoweredByFooter(QMarginsF padding = {}, std::optional<TextRole> role = std::nullopt, QWidget* parent = nullptr);
    static QString textFor(const QWidget* widget);
    KitText* text() const { return text_; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    KitText* text_;
};
