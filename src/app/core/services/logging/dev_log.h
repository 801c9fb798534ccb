#pragma once

#include <QString>

// A developer channel ("sync", "print", ...): traces for developers, silent unless enabled.
class DevChannelLog {
public:
    explicit DevChannelLog(QString name) : name_(std::move(name)) {}
    void operator()(const QString& message, const QString& error = {}) const;
    const QString& name() const { return name_; }

private:
    QString name_;
};

struct DevLog {
    static inline bool enabled = false;  // the delivered build keeps every channel silent
    static DevChannelLog channel(QString name) { return DevChannelLog(std::move(name)); }
};
