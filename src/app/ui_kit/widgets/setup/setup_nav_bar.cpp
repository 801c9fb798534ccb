/*
 * Keeps a back and a forward button in step with the wizard's state and the available width.
 * setState() stores the state, updates both buttons and forces a new layout; resizing calls
 * relayout() too, which does work only when the arrangement really changes. The buttons live as
 * long as the bar's arrangements come and go: only the layout items are rebuilt.
 */
#include "ui_kit/widgets/setup/setup_nav_bar.h"

#include <QEvent>
#include <QHBoxLayout>

#include "ui_kit/widgets/setup/setup_accent.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"

SetupNavBar::SetupNavBar(int currentStep, bool busy, bool canAdvance, std::function<void()> onBack,
                         std::function<void()> onNext, bool isSummary, QWidget* parent)
    : QWidget(parent), step_(currentStep), busy_(busy), canAdvance_(canAdvance), summary_(isSummary) {
    setObjectName(QStringLiteral("setupNavBar"));
    AppActionButton::Options back;
    back.style = AppButtonStyles::secondaryStyle();
    previous_ = new AppActionButton(ctx::tr2(this, QStringLiteral("Previous Step"), QStringLiteral("الخطوة السابقة")),
                                    std::move(onBack), back);
    previous_->setObjectName(QStringLiteral("setupPrevious"));
    AppActionButton::Options forward;
    forward.style = AppButtonStyles::primaryStyle(setupAccent());
    next_ = new AppActionButton(nextLabel(this, busy, isSummary), std::move(onNext), forward);
    next_->setObjectName(QStringLiteral("setupNext"));
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(12);
    // Goes through the same path as later updates, so it needs both buttons and row_ to exist
    // already.
    setState(currentStep, busy, canAdvance, isSummary);
}

QString SetupNavBar::nextLabel(const QWidget* context, bool busy, bool isSummary) {
    // Busy is tested first, so a busy summary reads "Binding…" and not "Submit".
    if (busy) return ctx::tr2(context, QStringLiteral("Binding…"), QStringLiteral("جارٍ الربط…"));
    if (isSummary) return ctx::tr2(context, QStringLiteral("Submit"), QStringLiteral("إرسال"));
    return ctx::tr2(context, QStringLiteral("Next Step"), QStringLiteral("الخطوة التالية"));
}

void SetupNavBar::setState(int currentStep, bool busy, bool canAdvance, bool isSummary) {
    step_ = currentStep;
    busy_ = busy;
    canAdvance_ = canAdvance;
    summary_ = isSummary;
    previous_->setActionEnabled(!busy);
    next_->setLabel(nextLabel(this, busy, isSummary));
    next_->setLoading(busy);
    next_->setActionEnabled(canAdvance && !busy);
    // No arrangement has the key -1, so relayout() cannot return early.
    laidOutNarrow_ = -1;
    relayout();
}

void SetupNavBar::relayout() {
    const bool narrow = !ctx::isWide(this);
    // One key for each arrangement: 0 is wide, 1 is narrow with both buttons, 2 is narrow on step
    // 0 with the forward button alone. Going from step 1 to step 2 in a narrow window keeps the
    // key 1.
    const int key = narrow ? (step_ == 0 ? 2 : 1) : 0;
    if (key == laidOutNarrow_) return;
    laidOutNarrow_ = key;
    while (row_->count() > 0) delete row_->takeAt(0);
    if (narrow) {
        previous_->setVisible(step_ != 0);
        // Equal stretch factors share the width between the two buttons.
        if (step_ != 0) row_->addWidget(previous_, 1);
        row_->addWidget(next_, 1);
    } else {
        previous_->setVisible(true);
        row_->addStretch(1);
        row_->addWidget(previous_);
        row_->addWidget(next_);
    }
}

void SetupNavBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void SetupNavBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A new parent can bring another window width, so the remembered arrangement is dropped.
    if (event->type() == QEvent::ParentChange) {
        laidOutNarrow_ = -1;
        relayout();
    }
}
