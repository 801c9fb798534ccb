/*
 * Draws a rounded search field and reports what the user types, at once or after a debounce. The
 * text is held by a TextController bound to the line edit. Typing runs through edited to report,
 * while submitted and clear drop a waiting report and act immediately. lastReported_ keeps the
 * text last passed on and decides whether an emptied field counts as cleared. Focus and hover
 * flags select the colours at paint time.
 */
#include "ui_kit/widgets/search/app_search_bar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "core/helpers/clock.h"
#include "ui_kit/widgets/scopes/widget_clock.h"
#include "ui_kit/layout/input_kind.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/start_edge_alignment.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/search/kbd_hint.h"
#include "ui_kit/widgets/search/search_icon.h"

QString AppSearchBar::standardHint(const QWidget* context) {
    return ctx::tr2(context, QStringLiteral("Search…"), QStringLiteral("بحث…"));
}

AppSearchBar::AppSearchBar(TextController* controller, Options options, QWidget* parent)
    : QWidget(parent), controller_(controller), options_(std::move(options)) {
    setObjectName(QStringLiteral("appSearchBar"));
    setAttribute(Qt::WA_Hover);
    setFixedHeight(int(options_.height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::IBeamCursor);

    field_ = new BareLineEdit({.role = TextRole::labelLarge,
                               .textColor = {},
                               .hintColor = [](const QWidget* w) { return ctx::colorScheme(w).outlineVariant; },
                               .cursorColor = {}},
                              this);
    field_->setObjectName(QStringLiteral("searchBarField"));
    field_->setPlaceholderText(options_.hintText);
    field_->setAccessibleName(options_.semanticLabel);
    field_->setEnabled(options_.enabled);
    // Two less than the bar leaves one pixel above and below for the painted border.
    field_->setFixedHeight(int(options_.height) - 2);
    // Aligned to the start in the direction of the surroundings, whatever the typed text's.
    StartEdgeAlignment::install(field_);

    clearButton_ = new KitIconButton(QStringLiteral("x"), 16, 28,
                                     [](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; }, this);
    clearButton_->setObjectName(QStringLiteral("searchBarClear"));
    clearButton_->setToolTip(ctx::tr2(this, QStringLiteral("Delete"), QStringLiteral("حذف")));
    connect(clearButton_, &QAbstractButton::clicked, this, [this] { clear(); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(0);
    QWidget* leading = options_.leading;
    // The default icon receives a function instead of a fixed colour, so its colour can follow
    // focused_.
    if (!leading)
        leading = new SearchIcon(18, [this](const QWidget* w) {
            return focused_ ? ctx::colorScheme(w).primary : ctx::colorScheme(w).onSurfaceVariant;
        });
    // The bar takes over the leading widget, whether its own icon or the caller's.
    leading->setParent(this);
    leading_ = leading;
    row->addWidget(leading, 0, Qt::AlignVCenter);
    row->addSpacing(10);
    row->addWidget(field_, 1);
    row->addWidget(clearButton_, 0, Qt::AlignVCenter);
    if (!options_.trailing.empty()) {
        row->addSpacing(8);
        for (QWidget* w : options_.trailing) row->addWidget(w, 0, Qt::AlignVCenter);
    }
    // The input kind is examined here once; a later change neither adds nor removes the hint.
    if (!options_.shortcutHint.isEmpty() && resolveInputKind() == InputKind::pointer) {
        row->addSpacing(6);
        hint_ = new KbdHint(options_.shortcutHint, this);
        row->addWidget(hint_, 0, Qt::AlignVCenter);
    }
    row->addSpacing(8);

    // textEdited comes from the user's edits, not from setText, so text set through the controller
    // is not reported by this path.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { edited(text); });
    connect(field_, &QLineEdit::returnPressed, this, [this] { submitted(); });
    connect(field_, &BareLineEdit::focusChanged, this, [this](bool focused) {
        focused_ = focused;
        // The border and the icon both depend on focused_, and the icon is a widget of its own, so
        // both are repainted.
        update();
        leading_->update();
    });
    connect(field_, &BareLineEdit::tapped, this, [this] {
        if (options_.onTap) options_.onTap();
    });
    // Comes last because it uses field_ and clearButton_.
    setController(controller);
}

AppSearchBar::~AppSearchBar() = default;

// Binds the first controller or swaps it for another; `controller` must not be null. The old one
// is cut off both ways, its signals to the bar and the field as well as the field's textChanged to
// it.
void AppSearchBar::setController(TextController* controller) {
    if (watched_) {
        disconnect(watched_, nullptr, this, nullptr);
        disconnect(watched_, nullptr, field_, nullptr);
        disconnect(field_, &QLineEdit::textChanged, watched_, nullptr);
    }
    const bool first = !watched_;
    controller_ = controller;
    watched_ = controller;
    // The starting text counts as already reported, so a bar opened with "abc" and emptied by the
    // user calls onCleared. A swap keeps the text the callbacks last heard.
    if (first) lastReported_ = controller->text();
    bindLineEdit(field_, controller);
    connect(controller, &TextController::changed, this, [this] { syncClearButton(); });
    syncClearButton();
}

bool AppSearchBar::clearButtonShown() const { return !clearButton_->isHidden(); }
bool AppSearchBar::shortcutHintShown() const { return hint_ != nullptr; }

void AppSearchBar::syncClearButton() {
    clearButton_->setVisible(options_.showClearButton && !controller_->isEmpty());
}

void AppSearchBar::cancelPending() { pending_.reset(); }

// Each edit replaces the waiting report, so "a", "ab" and "abc" typed within the debounce yield
// one report of "abc". Emptied text skips the wait. If "ab" is typed and deleted before its
// report, lastReported_ is still empty, so onChanged gets the empty text but onCleared is not
// called.
void AppSearchBar::edited(const QString& text) {
    const bool wasEmpty = lastReported_.isEmpty();
    if (!text.isEmpty() && options_.debounce.count() > 0) {
        cancelPending();
        pending_ = widgetClock(this, options_.clock).singleShot(options_.debounce, [this, text, wasEmpty] {
            auto timer = std::move(pending_);  // stays alive until the report is done
            report(text, wasEmpty);
        });
        return;
    }
    cancelPending();
    report(text, wasEmpty);
}

void AppSearchBar::report(const QString& text, bool wasEmpty) {
    lastReported_ = text;
    if (options_.onChanged) options_.onChanged(text);
    if (text.isEmpty() && !wasEmpty && options_.onCleared) options_.onCleared();
}

void AppSearchBar::submitted() {
    // Return soon after typing thus gives onSubmitted alone, without a late onChanged. Recording
    // the text lets a later emptying count as a clear.
    cancelPending();
    lastReported_ = controller_->text();
    if (options_.onSubmitted) options_.onSubmitted(lastReported_);
}

void AppSearchBar::clear() {
    // Without this, a waiting report would deliver the old text after the clear.
    cancelPending();
    controller_->clear();
    // Reported by hand, as the controller's change does not raise textEdited. Passing false makes
    // onCleared run even when the text removed was still waiting for its first report.
    report(QString(), false);
    field_->setFocus(Qt::OtherFocusReason);
}

// Focus outranks hover, and hover outranks the resting colour. The hover colour replaces even a
// given backgroundColor, but only with pointer input.
QColor AppSearchBar::currentBackground() const {
    const ColorScheme& s = ctx::colorScheme(this);
    if (focused_) return options_.backgroundColor.value_or(s.surface);
    if (hovered_ && resolveInputKind() == InputKind::pointer) return s.surfaceContainerHigh;
    return options_.backgroundColor.value_or(s.surfaceContainerLowest);
}

QColor AppSearchBar::currentBorder() const {
    const ColorScheme& s = ctx::colorScheme(this);
    if (focused_) return options_.focusedBorderColor.value_or(s.primary);
    return options_.borderColor.value_or(withAlpha(s.outlineVariant, 0.5));
}

void AppSearchBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = focused_ ? 1.2 : 1.0;
    // The radius stops at half the height: 999 on a bar 40 high gives 20, a full pill.
    const double r = std::min(options_.borderRadius, height() / 2.0);
    p.setPen(QPen(currentBorder(), w));
    p.setBrush(currentBackground());
    // The pen straddles its path, so the outline moves in by half its width, 0.6 when focused, to
    // stay inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), r, r);
}

void AppSearchBar::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void AppSearchBar::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

void AppSearchBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show takes the focus; showing the bar again leaves it where it is.
    if (options_.autofocus && !autofocusDone_) {
        autofocusDone_ = true;
        field_->setFocus(Qt::OtherFocusReason);
    }
}
