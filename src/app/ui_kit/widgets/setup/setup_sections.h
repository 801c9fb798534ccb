#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QBoxLayout;
class QScrollArea;

// The small pieces the setup steps share.
namespace setup_sections {

// A frameless, see-through vertical scroll view around the content.
QScrollArea* scrollArea(QWidget* content, QWidget* parent = nullptr);

// What a list shows before its items: the 120 spinner while loading, the error banner with
// Retry, or nothing (the caller shows the items or its empty state).
QWidget* listState(bool loading, const std::optional<QString>& errorMessage, const std::function<void()>& onRetry,
                   QWidget* owner);

// Puts `next` in the slot's place in the holder; the old one goes.
void replace(QPointer<QWidget>& slot, QWidget* next, QBoxLayout* holder);

// A fully rounded primary tint holding a centred glyph (a circle when square) or a short text.
class TintBadge : public QWidget {
public:
    // A 56 circle with a 24 glyph.
    static TintBadge* glyph(const QString& icon, QWidget* parent = nullptr);
    // A 22 high pill with the text in small bold primary type.
    static TintBadge* count(int value, QWidget* parent = nullptr);
    QString text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TintBadge(QString icon, QString text, QWidget* parent);
    QString icon_;
    QString text_;
};

}  // namespace setup_sections
