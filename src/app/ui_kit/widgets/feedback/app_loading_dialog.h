#pragma once

#include <QWidget>

// The loading dialog: a centred ink-drop animation in primary, 70 units, over a barrier in the
// outline colour at 30 % that a click does not close. It is an overlay inside the window.
class AppLoadingDialog : public QWidget {
public:
    static AppLoadingDialog* showLoading(QWidget* context);
    // Closes the window's loading dialog, if one is shown.
    static void hideLoading(QWidget* context);
    static AppLoadingDialog* current(QWidget* context);

    explicit AppLoadingDialog(QWidget* host);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// The loading animation alone (the dialog's content).
QWidget* makeLoadingIndicator(int size = 70);
