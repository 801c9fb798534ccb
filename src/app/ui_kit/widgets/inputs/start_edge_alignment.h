#pragma once

#include <QObject>

class QLabel;
class QLineEdit;
class QWidget;

// Keeps a line edit's or a plain label's text at the start edge of its layout direction, whatever
// the text's own direction: a Latin name or query in a right-to-left line starts at the right, as
// Arabic text does (Qt aligns both by their text's direction). Follows direction changes.
class StartEdgeAlignment : public QObject {
public:
    static void install(QLineEdit* field);
    static void install(QLabel* label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit StartEdgeAlignment(QWidget* widget);
    static void apply(QWidget* widget);
};
