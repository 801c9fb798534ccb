/*
 * Shows a fixed set of options as rows and sends an edit when another one is tapped. The rows are
 * built once, and rebuild then refreshes their text, colour and mark in place from selected_ and
 * busy_. A tap moves the mark as soon as the edit is accepted, without waiting for its result;
 * previous_ keeps the old value so that onFailed can put it back.
 */
#include "features/task_management/view/widget/modal/modal_content/list_modal_content.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "features/task_management/view/widget/task_view_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// One option: its label and, on the chosen one, the check mark or three dots.
class OptionRow final : public QAbstractButton {
public:
    OptionRow(QWidget* parent) : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 12, 12, 12);
        label_ = new KitText(QString(), TextRole::bodyLarge, this);
        label_->setWeight(700);
        // Without this the label would take the mouse events over its area, and the button would
        // miss those clicks.
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(label_, 1);
        // Keeps the label clear of the status slot: with the 12 px margin it ends at width - 40,
        // and the 20 px slot starts at width - 32. Right to left, the same numbers count from the
        // left edge.
        row->addSpacing(28);
    }
    KitText* label_;
    bool marked = false;
    bool busy = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        painter.setPen(QPen(task_view::withAlpha(s.outlineVariant, 0.5), 1));
        // The half pixel centres the 1 px pen on the last pixel row; on a whole coordinate
        // antialiasing would spread it over two rows.
        painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
        if (!marked) return;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF slot(rtl ? 12 : width() - 32, height() / 2.0 - 10, 20, 20);
        task_view::paintStatusSlot(painter, slot, busy, s.primary);
    }
};

}  // namespace

ListModalContent::ListModalContent(TasksBloc& bloc, const QString& title, QList<QJsonObject> options, QString current,
                                   ItemColor itemColor, Select select, QWidget* parent)
    : ModificationContent(bloc, title, QStringLiteral("clipboard-plus"), parent),
      options_(std::move(options)),
      selected_(current),
      previous_(std::move(current)),
      itemColor_(std::move(itemColor)),
      select_(std::move(select)) {
    setObjectName(QStringLiteral("listModalContent"));
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setMaximumHeight(420);
    scroll->viewport()->setAutoFillBackground(false);
    auto* inner = new QWidget;
    list_ = new QVBoxLayout(inner);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(0);
    for (int i = 0; i < options_.size(); ++i) {
        auto* row = new OptionRow(inner);
        row->setObjectName(QStringLiteral("option%1").arg(i));
        // The captured index stays right because rows_ and options_ are filled in the same order
        // and neither changes length afterwards.
        connect(row, &QAbstractButton::clicked, this, [this, i] { tap(i); });
        list_->addWidget(row);
        rows_ << row;
    }
    list_->addStretch(1);
    scroll->setWidget(inner);
    setBody(scroll);
    ThemeFollower::install(this, [this] { rebuild(); });
}

void ListModalContent::rebuild() {
    const bool arabic = ctx::isAr(this);
    for (int i = 0; i < rows_.size(); ++i) {
        auto* row = static_cast<OptionRow*>(rows_[i]);
        const QJsonObject& option = options_[i];
        row->label_->setText(task_view::optionLabel(option, arabic));
        // The colour function and the option are copied into the lambda, so it does not depend on
        // this object when the label calls it. Without a colour function the label uses onSurface.
        const ItemColor color = itemColor_;
        row->label_->setColor([color, option](const QWidget* w) { return color ? color(w, option) : ctx::colorScheme(w).onSurface; });
        row->marked = task_view::optionValue(option).compare(selected_, Qt::CaseInsensitive) == 0;
        row->busy = busy_;
        row->update();
    }
}

void ListModalContent::tap(int index) {
    if (index < 0 || index >= options_.size() || isBusy()) return;
    const QString value = task_view::optionValue(options_[index]);
    // An exact match is ignored. A current value that differs from it but equals the shown label
    // apart from case closes the modal without an edit: "high" against value and label "High" ends
    // here.
    if (selected_ == value) return;
    if (selected_.compare(task_view::optionLabel(options_[index], ctx::isAr(this)), Qt::CaseInsensitive) == 0) {
        ctx::safePop(this);
        return;
    }
    if (!select_) return;
    const QString before = selected_;
    // selected_ and previous_ change only after send accepts the request, so a refused one leaves
    // the mark where it was.
    if (!send(select_(value))) return;
    previous_ = before;
    selected_ = value;
    rebuild();
}

void ListModalContent::onBusy(bool busy) {
    busy_ = busy;
    rebuild();
}

// Undoes the early mark: after Low to High fails, previous_ still holds Low and the check mark
// returns to it.
void ListModalContent::onFailed() {
    selected_ = previous_;
    rebuild();
}
