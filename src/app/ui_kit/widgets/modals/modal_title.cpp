/*
 * Finds the header of the modal around a piece of content by walking up its parents, and sets the
 * header's texts from callbacks each time the theme follower runs.
 */
#include "ui_kit/widgets/modals/modal_title.h"

#include <QWidget>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/modals/app_modal_header.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// The header framed above the content, if the content stands in a titled modal.
AppModalHeader* headerAbove(const QWidget* content) {
    for (const QWidget* w = content; w; w = w->parentWidget()) {
        // The nearest frame ends the search, with or without a header, so a title meant for an
        // inner modal doesn't land on an outer one.
        if (w->objectName() != u"modalFrame") continue;
        for (QObject* child : w->children())
            if (auto* header = dynamic_cast<AppModalHeader*>(child)) return header;
        return nullptr;
    }
    return nullptr;
}

}  // namespace

void followModalTitle(QWidget* content, ModalTitleText title, ModalTitleText suffix) {
    if (!content || !title) return;
    ThemeFollower::install(content, [content, title = std::move(title), suffix = std::move(suffix)] {
        // Looked up on each run, since the content may enter or change its frame after the
        // installation.
        AppModalHeader* header = headerAbove(content);
        if (!header) return;
        const bool ar = ctx::isAr(content);
        header->titleText()->setText(title(ar));
        if (!suffix) return;
        // The suffix is the header's other text.
        for (QWidget* child : header->findChildren<QWidget*>())
            if (auto* text = dynamic_cast<KitText*>(child); text && text != header->titleText()) {
                text->setText(suffix(ar));
                break;
            }
    });
}

void followModalTitle(QWidget* content, const char16_t* en, const char16_t* ar) {
    // The pointers are kept, not the texts, so both must be zero-terminated and outlive the
    // content, as literals do.
    followModalTitle(content, [en, ar](bool arabic) { return QString::fromUtf16(arabic ? ar : en); });
}
