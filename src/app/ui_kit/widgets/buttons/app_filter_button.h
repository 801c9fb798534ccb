#pragma once

#include <QWidget>
#include <functional>

class AppActionButton;

// The control that opens a screen's filters: "Filter" with a sliders icon in the secondary
// button style (the icon alone where space is short, the word then its tooltip). With active
// criteria its text and icon take the primary colour and a primary pill over the button's
// top-end corner, 6 beyond each edge, shows their number. Follows the language and theme where
// it stands; the pill moves to the other corner in right-to-left languages.
class AppFilterButton : public QWidget {
public:
    enum class Form { labelled, iconOnly };
    explicit AppFilterButton(std::function<void()> onPress, Form form = Form::labelled, QWidget* parent = nullptr);

    void setActiveCount(int count);
    int activeCount() const { return count_; }
    bool badgeShown() const;
    // The number as the pill shows it (a left-to-right run).
    QString badgeText() const;
    // The pill's box in the control.
    QRect badgeGeometry() const;
    AppActionButton* button() const { return button_; }
    QWidget* badge() const { return badge_; }
    Form form() const { return form_; }
    void press();

    static QString label(const QWidget* context);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void placeBadge();

    Form form_;
    int count_ = 0;
    AppActionButton* button_;
    QWidget* badge_;
};
