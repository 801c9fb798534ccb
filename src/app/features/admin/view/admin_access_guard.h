#pragma once

#include <QCoroTask>

class QWidget;

// Opens the admin panel once the admin rights are there; the credentials modal comes with
// the admin screens.
class AdminAccessGuard {
public:
    static QCoro::Task<> openAdminPanel(QWidget* context);
};
