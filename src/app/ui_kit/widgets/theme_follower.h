#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class KitThemeHolder;
class QWidget;

// Runs a widget's retranslate-and-restyle function when installed and again on every change of
// the theme or language where the widget stands, including after it moves under another theme
// holder (a widget built before it is placed in the window picks up the window's) and of its own
// locale (which a language switch sets after the holder has changed). The one hook
// for texts and for colours a widget takes from the tokens into style sheets or palettes.
class ThemeFollower : public QObject {
public:
    static ThemeFollower* install(QWidget* widget, std::function<void()> apply);

    void reapply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ThemeFollower(QWidget* widget, std::function<void()> apply);
    void bind();

    QWidget* widget_;
    std::function<void()> apply_;
    QPointer<KitThemeHolder> holder_;
    bool applying_ = false;
};
