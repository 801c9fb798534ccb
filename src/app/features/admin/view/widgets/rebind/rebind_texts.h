#pragma once

#include <QString>
#include <chrono>

class Clock;

// The rebind wizard's texts, by whether the labels are Arabic.
namespace rebind_texts {
// The trimmed name and "(new registration)", "—" for an empty name.
QString deviceLabel(const QString& name, bool arabic);
QString modeLabel(bool personal, bool arabic);
QString successTitle(bool arabic);
QString successMessage(bool requiresLogout, const QString& location, const QString& tenant, bool arabic);
QString successButton(bool requiresLogout, bool arabic);
QString duplicateName(bool arabic);
QString bindFailed(bool arabic);
QString loadFailed(bool arabic);
}  // namespace rebind_texts

// Lets a further page be asked at most once per period: the first call passes, later ones
// only when the last passing one is at least the period old on the clock's monotonic reading.
class LoadMoreGate {
public:
    explicit LoadMoreGate(const Clock& clock, std::chrono::milliseconds period = std::chrono::milliseconds(800))
        : clock_(clock), period_(period) {}
    // Records the time and returns true when the gate is open.
    bool pass();

private:
    const Clock& clock_;
    std::chrono::milliseconds period_;
    bool recorded_ = false;
    std::chrono::milliseconds last_{0};
};
