/*
 * Creates a self-deleting QDialog, fills it with the widget that childBuilder returns, then sizes,
 * places and opens it. PosSheet holds the dismissal rule for both shapes of the sheet. The content
 * goes in before adjustSize(), because the bottom position is computed from the resulting height.
 */
#include "features/point_of_sale/view/widgets/pos_modal_sheet.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "ui_kit/widgets/context_extension.h"

namespace {
class PosSheet : public QDialog {
public:
    PosSheet(QWidget* parent, bool dismissible) : QDialog(parent), dismissible_(dismissible) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && !dismissible_) return;
        QDialog::keyPressEvent(event);
    }
    // QDialog also routes the window's close button through reject(), so the rule holds there too.
    // accept() and done() still close a sheet that is not dismissible.
    void reject() override {
        if (dismissible_) QDialog::reject();
    }

private:
    bool dismissible_;
};
}  // namespace

QDialog* showPosDialogModalSheet(QWidget* context, PosModalSheetOptions options) {
    QWidget* window = context->window();
    auto* sheet = new PosSheet(window, options.isDismissible);
    sheet->setObjectName(QStringLiteral("posModalSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setModal(true);
    // A window does not take its parent's language: the sheet's texts follow the screen's.
    sheet->setLocale(context->locale());
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    if (options.childBuilder) layout->addWidget(options.childBuilder(sheet));
    const bool bottom = ctx::deviceSizeWidth(context) < 640;
    sheet->setWindowFlag(Qt::FramelessWindowHint, bottom);
    sheet->adjustSize();
    if (bottom) {
        sheet->setFixedWidth(window->width());
        sheet->move(window->mapToGlobal(QPoint(0, window->height() - sheet->height())));
    } else {
        // A window 1000 wide gives min(960, 720) = 720; one 700 wide gives 660.
        sheet->resize(std::min(window->width() - 40, 720), sheet->sizeHint().height());
    }
    sheet->open();
    return sheet;
}
