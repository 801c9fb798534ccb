#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class AppCountBadge;
class AppIconBadge;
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

// A 56 circle of the primary tint holding a 24 glyph.
AppIconBadge* tintGlyph(const QString& icon, QWidget* parent = nullptr);
// A count pill in primary on its tint.
AppCountBadge* tintCount(int value, QWidget* parent);

}  // namespace setup_sections
