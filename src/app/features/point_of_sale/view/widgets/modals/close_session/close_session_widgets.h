#pragma once

#include <QAbstractButton>
#include <QWidget>

#include "ui_kit/widgets/display/kit_glyph.h"
#include "ui_kit/widgets/display/kit_text.h"

class AppButtonSpinner;
class BareLineEdit;
class FramedFieldBox;
class KitIconButton;
class QVariantAnimation;
class SarIcon;

// A small square glyph painted in a theme colour, drawn with a heavier stroke.
class CloseSessionGlyph : public KitGlyph {
public:
    CloseSessionGlyph(const QString& name, double size, ThemeColor color, QWidget* parent = nullptr)
        : KitGlyph(name, size, std::move(color), parent) {
        setStrokeWidth(2);
    }
};

// A figure row: its label at the start, the value (with an optional glyph before it and the
// riyal sign after it) at the end, and a two-point edge on the side where reading starts.
class CloseSessionRow : public QWidget {
public:
    CloseSessionRow(const QString& label, ThemeColor edge, QWidget* parent = nullptr);
    void setValue(const QString& text, ThemeColor color = {});
    // A glyph before the value; an empty name shows none.
    void setGlyph(const QString& name, ThemeColor color = {});
    QString valueText() const;
    QString glyph() const { return glyph_; }
    KitText* label() const { return label_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemeColor edge_;
    KitText* label_;
    KitText* value_;
    CloseSessionGlyph* glyphBox_;
    SarIcon* sign_;
    QString glyph_;
};

// A framed one-line field with a clear button (×) shown while it holds text.
class CloseSessionField : public QWidget {
public:
    explicit CloseSessionField(QWidget* parent = nullptr);
    BareLineEdit* edit() const { return edit_; }
    QAbstractButton* clearButton() const;
    void setError(bool error);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    FramedFieldBox* box_;
    BareLineEdit* edit_;
    KitIconButton* clear_;
};

// The sheet's footer and PIN buttons: filled with the error colour's gradient, outlined, or
// inverse; disabled or busy it is drawn at 40 % (fading in 150 ms) and ignores taps.
class CloseSessionFooterButton : public QAbstractButton {
public:
    enum class Look { destructive, outlined, inverse };
    CloseSessionFooterButton(Look look, const QString& icon, const QString& text, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return busy_; }
    double shownOpacity() const { return opacity_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fadeTo();
    Look look_;
    QString icon_;
    bool busy_ = false;
    bool focusHeld_ = false;  // the parent holds the focus this button had when it turned busy
    double opacity_ = 1.0;
    QVariantAnimation* fade_;
    AppButtonSpinner* spinner_;
};

