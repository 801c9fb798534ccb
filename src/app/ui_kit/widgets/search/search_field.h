#pragma once

#include <QMargins>
#include <QWidget>
#include <functional>
#include <optional>

class BareLineEdit;
class KitIconButton;
class TextController;

// A plain outlined search field. Its direction follows the script of its text (right to
// left as soon as it holds an Arabic letter; by the language while empty).
class SearchField : public QWidget {
public:
    struct Options {
        QString hintText{};
        std::function<void(const QString&)> onChanged{};
        std::function<void(const QString&)> onSubmitted{};
        std::function<void()> onClear{};
        std::optional<QMargins> padding{};
        double height = 50;
        // The fill, read from the theme where the field stands when it paints.
        std::function<QColor(const QWidget*)> fillColor{};
    };
    SearchField(TextController* controller, Options options, QWidget* parent = nullptr);

    BareLineEdit* field() const { return field_; }
    void setHintText(const QString& hint);
    bool clearButtonShown() const;
    Qt::LayoutDirection textDirection() const;
    // Right to left for a text holding a letter of the Arabic block; by the language while empty.
    static Qt::LayoutDirection directionFor(const QString& text, bool arabicLocale);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    TextController* controller_;
    Options options_;
    BareLineEdit* field_;
    KitIconButton* clearButton_;
    bool focused_ = false;
};
