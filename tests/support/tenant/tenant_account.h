#pragma once

#include <QString>
#include <QStringList>

// One person the development tenant knows: how they sign in, who they are, what they may do.
struct TenantAccount {
    QString email;
    QString password;
    QString name;
    qint64 userId = 0;
    QString employeeId;  // typed with the PIN when closing a session
    QString pin;
    QStringList permissions;
};
