/*
 * Shared helpers for the setup steps: a frameless vertical scroll area, the widget that stands in
 * for a list while it loads or has failed, and the swap of one widget for another in a box layout.
 */
#include "features/location/view/widgets/setup/shared/setup_sections.h"

#include <QBoxLayout>
#include <QScrollArea>

#include "features/location/view/widgets/setup/shared/setup_summary.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/vanto_banner.h"

namespace setup_sections {

QScrollArea* scrollArea(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    return scroll;
}

// Loading comes before an error, so a retry shows the spinner even if the old message is still
// set. Null means neither applies and the caller shows its own list.
QWidget* listState(bool loading, const std::optional<QString>& errorMessage, const std::function<void()>& onRetry,
                   QWidget* owner) {
    if (loading) return new SetupSectionLoading(120, owner);
    if (errorMessage)
        return new SetupSectionError(*errorMessage, onRetry,
                                     ctx::tr2(owner, QStringLiteral("Retry"), QStringLiteral("إعادة المحاولة")), owner);
    return nullptr;
}

// The new widget goes to the end of the holder; it must not be null or the one already in the
// slot, which would be deleted.
void replace(QPointer<QWidget>& slot, QWidget* next, QBoxLayout* holder) {
    if (slot) {
        // Hiding takes the old widget out of the layout at once, while deletion waits for the
        // event loop, so a swap started from the old widget's own handler doesn't destroy it
        // midway.
        slot->hide();
        slot->deleteLater();
    }
    slot = next;
    holder->addWidget(next);
}

}  // namespace setup_sections
