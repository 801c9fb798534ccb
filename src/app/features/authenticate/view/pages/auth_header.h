#pragma once

#include <QWidget>

// The product logo drawn at a fixed size.
class ProductLogoMark : public QWidget {
public:
    ProductLogoMark(int size, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The product logo at the start edge; the theme (when asked) and language toggles at the end,
// in their compact form in a compact window.
class AuthHeader : public QWidget {
public:
    AuthHeader(bool withThemeToggle, bool compact, QWidget* parent);
};

// "Welcome Back 👋" with the accent word, and the line asking for the details.
class AuthWelcomeBlock : public QWidget {
public:
    explicit AuthWelcomeBlock(QWidget* parent);
    // The heading as rich text (the accent word coloured).
    static QString headingHtml(bool arabic);
};
