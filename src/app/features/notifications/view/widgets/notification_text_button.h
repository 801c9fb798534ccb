#pragma once

#include <QToolButton>
#include <functional>

// A flat text button in the primary colour with an optional glyph after its label; shows busy
// (disabled) while `busy` says so.
class NotificationTextButton : public QToolButton {
public:
    NotificationTextButton(QString objectName, QString glyph, QWidget* parent = nullptr);
    void setGlyph(const QString& glyph);
    void setBusy(bool busy);

private:
    void restyle();
    QString glyph_;
};
