#pragma once

#include <QWidget>

#include "ui_kit/widgets/display/kit_text.h"

// A small heading in capitals after a short primary accent bar, optionally followed by a thin
// rule to the end edge: the category headers of the section list and the sections' subheadings.
class AdminAccentHeading : public QWidget {
public:
    AdminAccentHeading(const QString& label, ThemeColor color, bool rule, TextRole role = TextRole::labelSmall,
                       QWidget* parent = nullptr);
    QString shownText() const { return text_->shownText(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitText* text_;
    bool rule_;
};
