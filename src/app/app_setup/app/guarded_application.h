#pragma once

#include <QApplication>
#include <functional>

class Logger;

// The application object: an exception that escapes an event handler is logged as a
// dispatcher error (and counts as handled) instead of ending the program.
class GuardedApplication final : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv, Logger& logger);
    GuardedApplication(int& argc, char** argv);  // with the root logger

    bool notify(QObject* receiver, QEvent* event) override;

private:
    Logger& logger_;
};

// Runs one delivery; an exception it throws goes to the logger's dispatcher-error handler.
bool deliverGuarded(Logger& logger, const std::function<bool()>& deliver);
