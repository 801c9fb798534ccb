#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

class CircleBackButton;
class KitText;
class QGridLayout;
class QHBoxLayout;

// A screen's title row: an optional back button, the title (headline, extra bold) with an
// optional subtitle under it at the start, and the screen's actions at the end, which wrap
// under the title when the row is too short for both. Follows the language and theme where it
// stands; the row mirrors in right-to-left languages and the back chevron turns with it.
class AppPageHeader : public QWidget {
public:
    struct Options {
        QString titleEn{}, titleAr{};
        QString subtitleEn{}, subtitleAr{};  // both empty: no subtitle
        // The title's last word on, with "...." after it, in the primary colour ("Orders List....").
        bool accentTail = false;
        std::function<void()> onBack{};  // set: a back button before the title
    };
    explicit AppPageHeader(Options options, QWidget* parent = nullptr);

    // A title split at its last blank: the part before it, and the rest from the blank on with
    // "...." appended; no rest for a text without a blank or whose last blank is its first character.
    static std::pair<QString, QString> splitTitle(const QString& text);

    // Appends a trailing action (in reading order: the last one stands at the end).
    void addAction(QWidget* action);
    const QList<QWidget*>& actions() const { return actions_; }
    void setTitle(QString en, QString ar);
    void setSubtitle(QString en, QString ar);
    void pressBack();

    KitText* title() const { return head_; }
    // The coloured rest of an accented title; hidden when there is none.
    KitText* titleTail() const { return tail_; }
    KitText* subtitle() const { return subtitle_; }
    CircleBackButton* backButton() const { return back_; }
    QWidget* actionsBox() const { return actionsBox_; }
    bool isWrapped() const { return wrapped_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void relayout();

    Options options_;
    QGridLayout* grid_;
    QWidget* lead_;
    CircleBackButton* back_ = nullptr;
    KitText* head_;
    KitText* tail_;
    KitText* subtitle_;
    QWidget* actionsBox_;
    QHBoxLayout* actionsRow_;
    QList<QWidget*> actions_;
    bool wrapped_ = false;
};
