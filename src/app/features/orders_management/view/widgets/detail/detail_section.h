#pragma once

#include <QPointer>
#include <QWidget>
#include "ui_kit/widgets/display/missing_value.h"

class AppSectionCard;
class QVBoxLayout;

// The frame of a detail section: it builds its content for the window's layout (wide from a
// 920 wide window, compact below) and builds it afresh on a language or theme change, when the
// window crosses that width and when its data changes; a card keeps whether it was open.
class DetailSection : public QWidget {
public:
    explicit DetailSection(QWidget* parent = nullptr);

    // Lays the sections below `owner` out as for a window `width` wide (a modal's own width).
    static void provideLayoutWidth(QWidget* owner, double width);

    bool isWideLayout() const { return wide_; }
    int buildCount() const { return buildCount_; }
    QWidget* content() const { return content_; }

protected:
    // The content for one layout; `arabic` is the widget's language.
    virtual QWidget* build(bool wide, bool arabic) = 0;
    // Call from the subclass constructor and after a data change.
    void rebuild();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void watchWindow();
    bool wantsWide() const;

    QVBoxLayout* column_;
    QPointer<QWidget> content_;
    QPointer<QWidget> window_;
    bool wide_ = false;
    int buildCount_ = 0;
    bool installed_ = false;
};

// The descendants of a widget of a C++ type (the kit's and these widgets have no meta-object of
// their own, so Qt's typed child lookup would take any widget for them).
template <class T>
QList<T*> childWidgetsOf(const QWidget* parent) {
    QList<T*> found;
    if (!parent) return found;
    for (QWidget* w : parent->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(w)) found.append(t);
    return found;
}
template <class T>
T* childWidgetOf(const QWidget* parent) {
    const QList<T*> found = childWidgetsOf<T>(parent);
    return found.isEmpty() ? nullptr : found.front();
}

// Texts of the sections for a language.
inline QString tr2(bool arabic, const char16_t* en, const char16_t* ar) { return QString::fromUtf16(arabic ? ar : en); }
// The em dash of every missing value.
inline QString missingValue() { return missing_value::text(); }
