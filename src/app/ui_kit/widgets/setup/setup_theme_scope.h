#pragma once

#include <QPointer>
#include <QWidget>

class KitThemeHolder;

// Draws its child in the product's own colours whatever tenant is active: the surrounding theme's
// light or dark mode, density and language with the built-in colour scheme, on a theme holder of
// its own. It follows the surrounding holder.
class SetupThemeScope : public QWidget {
public:
    explicit SetupThemeScope(QWidget* child, QWidget* parent = nullptr);
    QWidget* child() const { return child_; }
    void setChild(QWidget* child);
    KitThemeHolder* holder() const { return holder_; }

protected:
    bool event(QEvent* event) override;

private:
    void follow();
    void refresh();

    KitThemeHolder* holder_;
    QPointer<KitThemeHolder> outer_;
    QPointer<QWidget> child_;
};
