/*
 * Runs the palette's query step as a loop with the bloc: edits, submissions and steps back go out
 * as events, and render brings the field, chip and strip in line with the state that comes back. A
 * check's outcome is acted on once, by comparing the submit pointer with the last one kept in
 * shownSubmit_. Enter and the bottom bar share submit(), while the event filter on the field
 * catches Enter and Backspace before the line edit handles them.
 */
#include "features/global_search/view/widgets/command_input_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include "features/global_search/view/state/global_search_bloc.h"
#include "features/global_search/view/widgets/palette_bottom_bar.h"
#include "features/global_search/view/widgets/palette_logo_tile.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/inputs/start_edge_alignment.h"

namespace {
// The given alpha replaces the colour's own, so the default of 1 makes a translucent colour
// opaque.
QString rgba(QColor c, double a = 1) {
    c.setAlphaF(a);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}
}  // namespace

// The 2 px strip under the input: an indeterminate bar while the check runs.
class VerifyingStrip : public QWidget {
public:
    explicit VerifyingStrip(QWidget* parent) : QWidget(parent), sweep_(new QVariantAnimation(this)) {
        setObjectName(QStringLiteral("paletteVerifyingStrip"));
        setFixedHeight(2);
        sweep_->setStartValue(0.0);
        sweep_->setEndValue(1.0);
        sweep_->setDuration(1200);
        // Loops without end; only setRunning(false) or reduced motion stops the sweep.
        sweep_->setLoopCount(-1);
        connect(sweep_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
    // render calls this for every input state. Starting an animation that already runs does
    // nothing, so repeated calls with true don't make the bar jump back.
    void setRunning(bool running) {
        running_ = running;
        if (running && !AppMotion::reduceMotion()) sweep_->start();
        else sweep_->stop();
        update();
    }
    bool running() const { return running_; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!running_) return;
        QPainter p(this);
        const QColor primary = ctx::colorScheme(this).primary;
        QColor track = primary;
        track.setAlphaF(0.2);
        p.fillRect(rect(), track);
        // With reduced motion the sweep never starts, so the bar stands still at 0.3 of its path
        // and still shows that a check is running.
        const double t = sweep_->state() == QAbstractAnimation::Running ? sweep_->currentValue().toDouble() : 0.3;
        const int w = width() / 3;
        // The path is one bar longer than the strip, so the bar enters and leaves fully out of
        // sight. At a width of 600 the bar is 200 wide: t = 0 puts it at -200, t = 1 at 600, and
        // the still 0.3 at about 40.
        p.fillRect(QRect(int(t * (width() + w)) - w, 0, w, height()), primary);
    }

private:
    QVariantAnimation* sweep_;
    bool running_ = false;
};

// Not found wins over a failure's own message, and a message that is empty in the chosen language
// falls through to the generic text. An input of "  A12 " is quoted as "A12".
QString CommandInputView::failureMessage(const SubmitFailure& failure, const QString& input, bool arabic) {
    const QString quoted = QStringLiteral("\"") + input.trimmed() + QStringLiteral("\"");
    if (failure.notFound)
        return (arabic ? QStringLiteral("لا توجد نتائج لـ ") : QStringLiteral("No results for ")) + quoted;
    if (failure.failure) {
        const QString message = arabic ? failure.failure->ar : failure.failure->en;
        if (!message.isEmpty()) return message;
    }
    return arabic ? QStringLiteral("حدث خطأ ما !") : QStringLiteral("Something went wrong!");
}

CommandInputView::CommandInputView(std::shared_ptr<GlobalSearchBloc> bloc, QPointer<QWidget> context,
                                   std::function<void()> close, QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc)), context_(std::move(context)), close_(std::move(close)) {
    setObjectName(QStringLiteral("gs-input"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new QWidget(this);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(8);
    row->addWidget(new PaletteLogoTile(false, top), 0, Qt::AlignVCenter);
    chip_ = new QLabel(top);
    chip_->setObjectName(QStringLiteral("paletteBreadcrumb"));
    chip_->setTextFormat(Qt::PlainText);
    // As high as its text: the row is as high as the field.
    row->addWidget(chip_, 0, Qt::AlignVCenter);
    slash_ = new QLabel(QStringLiteral("/"), top);
    row->addWidget(slash_, 0, Qt::AlignVCenter);
    field_ = new QLineEdit(top);
    field_->setObjectName(QStringLiteral("paletteQueryField"));
    field_->setFrame(false);
    field_->setMinimumHeight(38);
    StartEdgeAlignment::install(field_);
    field_->installEventFilter(this);
    // textChanged also fires for changes made by code, so the clear() in render sends an empty
    // text to the bloc if the field held any.
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) { bloc_->add(GlobalSearchInputChanged{text}); });
    row->addWidget(field_, 1);
    column->addWidget(top);
    strip_ = new VerifyingStrip(this);
    column->addWidget(strip_);
    column->addWidget(new PaletteBottomBar([this] { submit(); }, [this] { bloc_->add(GlobalSearchBack{}); }, this));
    ThemeFollower::install(this, [this] { retranslate(); });
}

void CommandInputView::retranslate() {
    const ColorScheme& s = ctx::colorScheme(this);
    chip_->setFont(ctx::font(this, TextRole::labelLarge, 600));
    chip_->setStyleSheet(QStringLiteral("QLabel{color:%1;background:%2;border-radius:8px;padding:4px 10px;}")
                             .arg(rgba(s.primary), rgba(s.primaryContainer, 0.6)));
    slash_->setStyleSheet(QStringLiteral("color:%1;").arg(rgba(s.onSurfaceVariant)));
    field_->setFont(ctx::font(this, TextRole::bodyLarge));
    field_->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;border:none;color:%1;}").arg(rgba(s.onSurface)));
}

void CommandInputView::render(const GlobalSearchState& state) {
    const CommandInputStep* step = state.input();
    if (!step) {
        field_->clear();
        return;
    }
    // Typing brings new states with the same command id; the chip, hint and focus are set only
    // when the id changes.
    if (commandId_ != step->command.id) {
        commandId_ = step->command.id;
        chip_->setText(step->command.actionLabel);
        field_->setPlaceholderText(step->command.hint);
        field_->setAccessibleName(step->command.actionLabel);
        field_->setFocus();
    }
    const bool verifying = std::holds_alternative<SubmitVerifying>(*step->submit);
    // The query can't be edited while its check runs, so the text on screen stays the one that was
    // submitted.
    field_->setReadOnly(verifying);
    strip_->setRunning(verifying);
    // Pointer identity tells a new outcome from a state emitted again for another reason. Without
    // this return a later render would navigate or show the toast a second time.
    if (step->submit == shownSubmit_) return;
    const bool first = !shownSubmit_;
    shownSubmit_ = step->submit;
    // The submit state found at the first render is only recorded: it was there before this view
    // began to watch, so it triggers nothing.
    if (first) return;
    if (const auto* success = std::get_if<SubmitSuccess>(step->submit.get())) {
        // Copied first because go runs outside code that may replace the state behind step or
        // destroy this view; close must still be callable afterwards. The context is a QPointer,
        // so go receives null once that widget is gone.
        const SearchCommand command = step->command;
        QPointer<QWidget> context = context_;
        std::function<void()> close = close_;
        if (command.go) command.go(context.data(), success->query, success->data);
        if (close) close();
    } else if (const auto* failure = std::get_if<SubmitFailure>(step->submit.get())) {
        // In the palette's own window, over the barrier (the page's overlay lies beneath it).
        new ToastOverlay(window(), failureMessage(*failure, step->input, ctx::isAr(this)), true, ToastOverlay::kDisplayTime);
        field_->setFocus();
    }
}

// Reads the bloc's current state, not the last rendered one, and sends nothing outside the input
// step or during a check.
void CommandInputView::submit() {
    const CommandInputStep* step = bloc_->state().input();
    if (!step || std::holds_alternative<SubmitVerifying>(*step->submit)) return;
    bloc_->add(GlobalSearchSubmitted{});
}

bool CommandInputView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != field_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Holding Enter down submits once; the repeats are swallowed.
        if (!key->isAutoRepeat()) submit();
        return true;  // always consumed
    }
    // Backspace leaves the step only when the field is already empty. Holding it to delete the
    // text stops at the empty field, because repeats are swallowed too; going back takes a fresh
    // press.
    if (key->key() == Qt::Key_Backspace && field_->text().isEmpty()) {
        if (!key->isAutoRepeat()) bloc_->add(GlobalSearchBack{});
        return true;
    }
    return false;
}
