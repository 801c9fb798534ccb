#pragma once

#include <QObject>

class QLineEdit;

// Keeps a line edit's text at the start edge of its layout direction, whatever the text's own
// direction: a Latin or numeric query in a right-to-left field starts at the right, as Arabic
// text does (Qt aligns a line edit by its text's direction). Follows direction changes.
class StartEdgeAlignment : public QObject {
public:
    static void install(QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit StartEdgeAlignment(QLineEdit* field);
    static void apply(QLineEdit* field);
};
