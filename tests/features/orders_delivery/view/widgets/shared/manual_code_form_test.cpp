/*
 * Puts the typed-code forms into a themed window in English or Arabic and follows one code from
 * the field to the callback. The button must refuse blank text, Enter must deliver the trimmed
 * code once, and the field must be empty both after sending and after hiding. A small helper
 * searches the widget tree for the expected label.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "features/orders_delivery/view/pages/scan_order_page.h"
#include "features/orders_delivery/view/pages/transfer_wallet_page.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/inputs/app_input.h"
#include "ui_kit/widgets/inputs/text_controller.h"

namespace {

using namespace delivery;

// Whether a label, painted text or field hint under `w` reads `text`.
bool shows(const QWidget* w, const QString& text) {
    // The search covers all descendants but not the widget itself, and the three checks match the
    // whole text, not a part of it.
    for (const QWidget* child : w->findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(child); label && label->text() == text) return true;
        if (const auto* painted = dynamic_cast<const KitText*>(child); painted && painted->text() == text) return true;
        if (const auto* line = qobject_cast<const QLineEdit*>(child); line && line->placeholderText() == text) return true;
    }
    return false;
}

// Each typed-code form of the camera pages, in each language: the button waits for a code, Enter
// passes it on trimmed, and the field keeps none afterwards nor once its sheet closes.
TEST(ManualCodeFormTest, EachFormPassesTheTrimmedCodeOnEnterAndKeepsNone) {
    struct Case {
        const char* language;
        int form;  // 0 order code, 1 sub-order code, 2 collection code
        const char* label;
        const char* button;
    };
    // Three forms spread over two languages; the collection form appears in both.
    const Case cases[] = {{"en", 0, "Order code", "Send"},          {"ar", 1, "رمز الطلب الفرعي", "إرسال"},
                          {"en", 2, "Collection code", "Transfer"}, {"ar", 2, "رمز التحصيل", "تحويل"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.form));
        ThemedWindow themed(GalleryCase{false, c.language});
        themed.window().resize(600, 400);
        themed.window().show();
        QStringList codes;
        const auto onCode = [&codes](const QString& code) { codes << code; };
        // The cast gives both branches of the conditional one common pointer type, without which
        // it would not compile.
        ManualCodeForm* form = c.form == 2 ? static_cast<ManualCodeForm*>(new ManualCollectForm(onCode))
                                           : new ManualCodeSheet(c.form == 1, onCode);
        themed.scope().setChild(form);
        QApplication::processEvents();
        EXPECT_TRUE(shows(form->input(), QString::fromUtf8(c.label)));
        EXPECT_EQ(form->button()->text(), QString::fromUtf8(c.button));
        EXPECT_FALSE(form->button()->acceptsPress());
        // Spaces alone count as no code, so the button stays closed.
        form->code()->setText(QStringLiteral("   "));
        EXPECT_FALSE(form->button()->acceptsPress());
        form->code()->setText(QStringLiteral(" 57 "));
        EXPECT_TRUE(form->button()->acceptsPress());
        // The key goes to the editor inside the input, as a real key press would.
        QTest::keyClick(form->input()->editor(), Qt::Key_Return);
        QApplication::processEvents();
        // One entry exactly, so Enter did not deliver the code twice, and " 57 " arrived without
        // its spaces.
        EXPECT_EQ(codes, QStringList{QStringLiteral("57")});
        EXPECT_TRUE(form->code()->text().isEmpty());
        // Text that was never sent; hiding the form stands for closing its sheet and must clear
        // it.
        form->code()->setText(QStringLiteral("left-behind"));
        form->hide();
        EXPECT_TRUE(form->code()->text().isEmpty());
    }
}

}  // namespace
