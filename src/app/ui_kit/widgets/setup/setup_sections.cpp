/*
 * Builds the small widgets the setup steps have in common and swaps one state widget for another
 * in a layout. listState covers loading and failure and returns null when the caller's own content
 * is due, while replace puts a widget into a slot the caller keeps. Nothing here holds state:
 * slot, layout and retry callback all come from outside.
 */
#include "ui_kit/widgets/setup/setup_sections.h"

#include "ui_kit/widgets/holder_layout.h"

#include <QBoxLayout>
#include <QPainter>
#include <QScrollArea>

#include "ui_kit/widgets/setup/setup_summary.h"
#include "ui_kit/widgets/chips/vanto_badge.h"
#include "ui_kit/widgets/display/app_icon_badge.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/feedback/vanto_banner.h"
#include "ui_kit/widgets/kit_icons.h"

namespace setup_sections {

QScrollArea* scrollArea(QWidget* content, QWidget* parent) {
    QScrollArea* scroll = seeThroughScrollArea(content, parent);
    // The card or page behind shows through, not the window colour.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget#qt_scrollarea_viewport, "
                                         "QScrollArea > QWidget > QWidget { background: transparent; }"));
    return scroll;
}

QWidget* listState(bool loading, const std::optional<QString>& errorMessage, const std::function<void()>& onRetry,
                   QWidget* owner) {
    // Loading wins when an error is set too, so a retry can show the spinner before the old
    // message is cleared.
    if (loading) return new SetupSectionLoading(120, owner);
    if (errorMessage)
        return new SetupSectionError(*errorMessage, onRetry,
                                     ctx::tr2(owner, QStringLiteral("Retry"), QStringLiteral("إعادة المحاولة")), owner);
    return nullptr;
}

// `next` must be a different widget from the one in the slot, which is on its way to deletion. It
// is appended to the holder, so it takes the old position only when the slot is the last item
// there.
void replace(QPointer<QWidget>& slot, QWidget* next, QBoxLayout* holder) {
    if (slot) {
        // deleteLater waits for the event loop; hiding first takes the old widget out of the
        // layout at once, so the two are not shown together.
        slot->hide();
        slot->deleteLater();
    }
    slot = next;
    holder->addWidget(next);
}

AppIconBadge* tintGlyph(const QString& icon, QWidget* parent) {
    return AppIconBadge::tinted(icon, 56, [](const QWidget* w) { return ctx::colorScheme(w).primary; }, 0.12, 16, parent);
}

AppCountBadge* tintCount(int value, QWidget* parent) {
    // Read once from the parent, whereas tintGlyph hands over a function that reads the colour
    // from a widget.
    const QColor primary = ctx::colorScheme(parent).primary;
    auto* badge = new AppCountBadge(value, true, AppCountBadge::Colors{primary, withAlpha(primary, 0.12), {}, {}}, parent);
    badge->setObjectName(QStringLiteral("registeredCount"));
    return badge;
}

}  // namespace setup_sections
