/*
 * Shows a titled device-name input and replaces parts of it when something they were built from
 * changes. The theme follower's callback swaps the title and rebuilds the input, and a new error
 * text rebuilds the input alone. The text itself is held by the controller, which is handed to
 * each new input; focus and cursor position are carried over by rebuildInput().
 */
#include "ui_kit/widgets/setup/device_name_field.h"

#include <QPainter>
#include <QVBoxLayout>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/inputs/app_input.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/field_title.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// The input's prefix: a small device glyph, in the error colour while the field shows an error.
class DeviceGlyph : public QWidget {
public:
    // The error state is fixed for the glyph's life; a change of error brings a new glyph with the
    // rebuilt input.
    explicit DeviceGlyph(bool error) : error_(error) { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        KitIcons::paint(p, QRectF(rect()), QStringLiteral("devices"), error_ ? s.error : s.onSurfaceVariant);
    }

private:
    bool error_;
};

}  // namespace

DeviceNameField::DeviceNameField(TextController* controller, std::function<void()> onChanged,
                                 std::optional<QString> errorText, QWidget* parent)
    : QWidget(parent), controller_(controller), onChanged_(std::move(onChanged)), errorText_(std::move(errorText)) {
    setObjectName(QStringLiteral("deviceNameField"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The title and the input take the language where the field stands, again on each change.
    auto* title = new FieldTitle(QString(), true);
    column->addWidget(title);
    ThemeFollower::install(this, [this, column, title]() mutable {
        auto* next = new FieldTitle(ctx::tr2(this, QStringLiteral("Device Name"), QStringLiteral("اسم الجهاز")), true);
        // replaceWidget() hands back the old layout item, which the caller must delete, and leaves
        // the old title widget alive, so both are deleted. The capture then moves on to the new
        // title, which is why the lambda is mutable: the next run must replace that one.
        delete column->replaceWidget(title, next);
        delete title;
        title = next;
        rebuildInput();
    });
    // Typed or set: every change of the text counts as an edit.
    if (controller_)
        connect(controller_, &TextController::changed, this, [this] {
            if (onChanged_) onChanged_();
        });
}

void DeviceNameField::setErrorText(std::optional<QString> errorText) {
    // An unchanged error keeps the present input, so repeated calls cost nothing.
    if (errorText == errorText_) return;
    errorText_ = std::move(errorText);
    rebuildInput();
}

void DeviceNameField::rebuildInput() {
    bool focused = false;
    // -1 means there was no earlier line edit, so no cursor is restored.
    int cursor = -1;
    if (input_) {
        if (BareLineEdit* edit = input_->lineEdit()) {
            focused = edit->hasFocus();
            cursor = edit->cursorPosition();
        }
        input_->hide();
        // Deletion waits for the event loop because a rebuild can start inside the old input's own
        // edit, when onChanged calls setErrorText(). Hiding it first takes it out of the layout at
        // once.
        input_->deleteLater();
    }
    AppInput::Options options;
    options.label = ctx::tr2(this, QStringLiteral("Device Name"), QStringLiteral("اسم الجهاز"));
    options.hint = ctx::tr2(this, QStringLiteral("Enter device name"), QStringLiteral("أدخل اسم الجهاز"));
    options.errorText = errorText_.value_or(QString());
    // Any error present, even an empty string, turns the glyph to the error colour.
    options.prefix = new DeviceGlyph(errorText_.has_value());
    options.textCapitalization = TextCapitalization::words;
    options.decoration = outlinedInputDecoration(this);
    input_ = AppInput::text(controller_, options.label, options);
    input_->setObjectName(QStringLiteral("deviceNameInput"));
    static_cast<QVBoxLayout*>(layout())->addWidget(input_);
    if (BareLineEdit* edit = input_->lineEdit()) {
        if (cursor >= 0) edit->setCursorPosition(cursor);
        if (focused) edit->setFocus();
    }
}
