#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

class KitText;

// "Added" and the number of added entries on a badge in the success container colours.
class AddedHeader final : public QWidget {
public:
    // titleColor: none keeps the text colour (the scanner's dark bar passes white).
    AddedHeader(const QString& text, int count, std::function<QColor(const QWidget*)> titleColor, QWidget* parent);
    KitText* badge() const { return badge_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KitText* badge_;
};
