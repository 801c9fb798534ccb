#pragma once

#include <QWidget>
#include <functional>

#include "ui_kit/theme/text_theme.h"

// A colour read from the theme where the widget stands, so it follows theme changes.
using ThemeColor = std::function<QColor(const QWidget*)>;

// A painted text in one of the theme's text roles: wraps to at most maxLines lines (0 for no
// limit), ends the last line with an ellipsis when cut, and mirrors for right-to-left text.
class KitText : public QWidget {
public:
    explicit KitText(const QString& text = {}, TextRole role = TextRole::bodyMedium, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    void setRole(TextRole role);
    TextRole role() const { return role_; }
    void setWeight(int cssWeight);
    void setFontSize(double size);
    void setColor(ThemeColor color);
    void setColor(const QColor& color);
    QColor color() const;
    void setMaxLines(int lines);
    void setLineHeight(double factor);
    void setLetterSpacing(double spacing);
    void setUppercase(bool uppercase);
    void setUnderline(bool underline);
    // A font family instead of the theme's ("monospace" for figures and keys); empty for the theme's.
    void setFamily(const QString& family);
    // Qt::AlignLeading / AlignHCenter / AlignTrailing (mirrored for right-to-left), and vertical flags.
    void setAlignment(Qt::Alignment alignment);

    QFont textFont() const;
    // The text as shown (upper-cased when asked).
    QString shownText() const;
    // The lines it breaks into at a width, and whether the last one is cut.
    int lineCountFor(double width) const;
    bool isElidedAt(double width) const;
    // Where each shown line's baseline lies in the widget, top to bottom.
    std::vector<double> baselines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return maxLines_ != 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Line {
        QString text;
        double width = 0;
    };
    std::vector<Line> layoutLines(double width, bool* elided = nullptr) const;
    double lineHeightPx() const;
    void changed();

    QString text_;
    TextRole role_;
    int weight_ = 0;
    double size_ = 0;
    ThemeColor color_;
    int maxLines_ = 1;
    double lineHeight_ = 0;
    double letterSpacing_ = -1000;
    QString family_;
    bool uppercase_ = false;
    bool underline_ = false;
    Qt::Alignment alignment_ = Qt::AlignLeading | Qt::AlignVCenter;
};
