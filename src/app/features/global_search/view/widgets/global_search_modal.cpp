/*
 * Opens the command palette over a window and moves it between its list and input steps.
 * GlobalSearchModal::show resets the bloc with the session's commands, opens a GlassDialogShell
 * and waits until it finishes. The shell pictures the window behind it, blurred, and holds a card
 * with a GlobalSearchView. That view renders on the bloc's state changes: it replaces the step
 * view when the kind of step changes, cross-fades the two, passes the state on and has the shell
 * fit the card again. openPalette is shared by the static functions and keeps a second palette
 * from opening.
 */
#include "features/global_search/view/widgets/global_search_modal.h"

#include <QGraphicsBlurEffect>
#include <QGraphicsOpacityEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <cmath>
#include <qcorosignal.h>

#include "features/global_search/domain/search_command.h"
#include "features/global_search/domain/search_verifiers.h"
#include "features/global_search/view/state/global_search_bloc.h"
#include "features/global_search/view/widgets/command_input_view.h"
#include "features/global_search/view/widgets/command_list_view.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// Turns null by itself once the dialog is deleted, so closing needs no reset. A finished dialog
// lives on hidden until its deferred delete, which is why isOpen also asks for visibility.
QPointer<QDialog> openPalette;

// A graphics effect works only on something being drawn, so the image passes through a throwaway
// scene as a pixmap item. The scene owns the item and the item owns the effect.
QImage blurred(const QImage& source, double sigma) {
    if (source.isNull()) return source;
    QGraphicsScene scene;
    auto* item = new QGraphicsPixmapItem(QPixmap::fromImage(source));
    auto* blur = new QGraphicsBlurEffect;
    blur->setBlurRadius(sigma * 2.5);  // Qt's radius is about 2.5 sigma
    blur->setBlurHints(QGraphicsBlurEffect::QualityHint);
    item->setGraphicsEffect(blur);
    scene.addItem(item);
    QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels, which would show through the blur's soft edges.
    out.fill(Qt::transparent);
    QPainter p(&out);
    // The source rectangle is the image's own size: the blur widens the item's bounds, and
    // rendering the scene's full extent would shrink the picture.
    scene.render(&p, QRectF(), QRectF(0, 0, source.width(), source.height()));
    return out;
}

const QColor kScrim(0, 0, 0, 46);  // black at 18 %

// The blurred window under the scrim, made once: a repaint draws one image instead of two layers.
QImage scrimmed(QImage backdrop) {
    // A null image passes through, and the shell's paintEvent then falls back to a plain fill.
    if (backdrop.isNull()) return backdrop;
    QPainter p(&backdrop);
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);  // the blur's soft edges stay soft
    p.fillRect(backdrop.rect(), kScrim);
    return backdrop;
}

// The card: the surface colour, a thin diagonal rim of white and the primary colour, soft shadow.
class GlassCard : public QWidget {
public:
    explicit GlassCard(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("globalSearchCard"));
        setAttribute(Qt::WA_StyledBackground, false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        // The rim's 1.2 pen is centred on the box's edge and reaches 0.6 outward, so an inset of 1
        // keeps it from being clipped.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(Qt::NoPen);
        p.setBrush(s.surface);
        p.drawRoundedRect(box, 18, 18);
        QLinearGradient rim(box.topLeft(), box.bottomRight());
        QColor white(255, 255, 255, ctx::isDark(this) ? 50 : 200);
        QColor primary = s.primary;
        primary.setAlphaF(0.45);
        rim.setColorAt(0, white);
        rim.setColorAt(1, primary);
        p.setPen(QPen(QBrush(rim), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 18, 18);
    }
};

}  // namespace

bool GlobalSearchModal::isOpen() { return !openPalette.isNull() && openPalette->isVisible(); }
QDialog* GlobalSearchModal::current() { return openPalette.data(); }

// Returns at once when a palette is open or when the context or bloc is missing. The bloc and
// verifiers move into locals of the coroutine, so they last until the dialog has finished.
QCoro::Task<> GlobalSearchModal::show(QWidget* context, GlobalSearchServices services) {
    if (isOpen() || !context || !services.bloc) co_return;
    const std::shared_ptr<GlobalSearchBloc> bloc = std::move(services.bloc);
    const std::shared_ptr<const SearchVerifiers> verifiers = std::move(services.verifiers);
    const AppSessionSnapshotPtr snapshot = chrome::snapshotOf(context);
    const std::optional<DeviceMode> mode = snapshot ? std::optional(snapshot->deviceMode) : std::nullopt;
    // Added before the shell exists, because the view reads the bloc's state already in its
    // constructor.
    bloc->add(GlobalSearchReset{SearchCommandRegistry::forSession(!ctx::isAr(context), mode, verifiers)});

    // Under the window's theme holder, so the palette reads the theme and the language there.
    KitThemeHolder* theme = KitThemeHolder::maybeOf(context);
    QWidget* parent = theme && theme->host() ? theme->host() : context->window();
    // The parent owns the dialog and may delete it during the wait, hence the QPointer and the
    // check after it.
    QPointer<GlassDialogShell> dialog = new GlassDialogShell(parent, bloc, context);
    openPalette = dialog;
    dialog->open();
    // Both accept and reject emit finished. The coroutine can resume inside that signal, so the
    // dialog is deleted later and not on the spot.
    co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog) dialog->deleteLater();
}

GlobalSearchView::GlobalSearchView(std::shared_ptr<GlobalSearchBloc> bloc, QPointer<QWidget> context,
                                   std::function<void()> close, QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc)), context_(std::move(context)), close_(std::move(close)),
      fade_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("globalSearchView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    fade_->setObjectName(QStringLiteral("paletteStepSwitch"));
    fade_->setDuration(int(AppMotion::shortDuration.count()));
    fade_->setStartValue(0.0);
    fade_->setEndValue(1.0);
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { showSwitchAt(v.toDouble()); });
    connect(fade_, &QVariantAnimation::finished, this, [this] { endSwitch(); });
    connect(bloc_.get(), &BlocBase::stateChanged, this, &GlobalSearchView::render);
    // The signal reports only later changes, so the first step is made here. kind_ is still -1, so
    // it appears without a fade.
    render();
}

// Null when the other kind of step is showing or there is none yet; render uses this to tell the
// steps apart.
CommandListView* GlobalSearchView::listView() const { return qobject_cast<CommandListView*>(current_); }
CommandInputView* GlobalSearchView::inputView() const { return qobject_cast<CommandInputView*>(current_); }
bool GlobalSearchView::isFading() const { return fade_->state() == QAbstractAnimation::Running; }

// The new step fades in sliding up from 4 % of its height (ease-out cubic); the old one fades out
// where it stood (ease-in).
void GlobalSearchView::showSwitchAt(double t) {
    static const QEasingCurve in(QEasingCurve::OutCubic);
    // ease-in, cubic-bezier(0.42, 0, 1, 1)
    auto easeIn = [](double x) {
        // One coordinate of a cubic Bézier from 0 to 1 with control values a and b: 0.42 and 1 for
        // x, 0 and 1 for y.
        auto at = [](double a, double b, double u) { return 3 * a * u * (1 - u) * (1 - u) + 3 * b * u * u * (1 - u) + u * u * u; };
        double lo = 0, hi = 1;
        // Bisection finds the u whose x matches the given one. x rises steadily with u, so each
        // pass halves the bracket, and 40 passes leave it narrower than 1e-12.
        for (int i = 0; i < 40; ++i) {
            const double mid = (lo + hi) / 2;
            (at(0.42, 1, mid) < x ? lo : hi) = mid;
        }
        return at(0, 1, (lo + hi) / 2);
    };
    const double shown = in.valueForProgress(t);
    if (current_) {
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(current_->graphicsEffect())) effect->setOpacity(shown);
        // Set before the move, because the move event reaches eventFilter, which compares the
        // position with liftedY.
        lift_ = 1 - shown;
        current_->move(0, liftedY());
    }
    // The curve is run backwards, so the opacity goes from 1 at t = 0 to 0 at t = 1.
    if (outgoing_)
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(outgoing_->graphicsEffect()))
            effect->setOpacity(easeIn(1 - t));
}

// Settles the view, and may run with no switch under way. lift_ is cleared before the move, or
// eventFilter would push the step down again.
void GlobalSearchView::endSwitch() {
    if (outgoing_) outgoing_->deleteLater();
    outgoing_ = nullptr;
    lift_ = 0;
    if (current_) {
        current_->setGraphicsEffect(nullptr);
        current_->move(0, 0);
    }
}

// The layout puts the new step back in its place when it runs; while it rises it stays where the
// switch has it.
bool GlobalSearchView::eventFilter(QObject* watched, QEvent* event) {
    // The move made here sends another move event; by then y equals liftedY, which ends the
    // recursion.
    if (watched == current_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize) && lift_ > 0 &&
        current_->y() != liftedY())
        current_->move(current_->x(), liftedY());
    return QWidget::eventFilter(watched, event);
}

// A step 400 high starts 16 below its place. Halfway through the time the ease-out stands at
// 0.875, so lift_ is 0.125 and the offset 2.
int GlobalSearchView::liftedY() const { return current_ ? int(std::lround(0.04 * current_->height() * lift_)) : 0; }

void GlobalSearchView::render() {
    const GlobalSearchState& state = bloc_->state();
    const int kind = state.input() ? 1 : 0;
    if (kind != kind_) {
        const bool animate = kind_ >= 0 && AppMotion::fromContext(this, AppMotion::shortDuration).count() > 0;
        kind_ = kind;
        // Stopping early does not emit finished, so endSwitch is called directly. A change during
        // a fade thus drops the older outgoing step and clears the current one's effect before it
        // goes out in turn.
        fade_->stop();
        endSwitch();
        QWidget* old = current_;
        if (kind == 0) current_ = new CommandListView(bloc_, this);
        else current_ = new CommandInputView(bloc_, context_, close_, this);
        if (old) {
            layout()->removeWidget(old);
            if (animate) {
                // Stays where it stood, under the new step and out of reach, while it fades.
                outgoing_ = old;
                old->setAttribute(Qt::WA_TransparentForMouseEvents);
                old->setFocusPolicy(Qt::NoFocus);
                for (QWidget* child : old->findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
                old->setGraphicsEffect(new QGraphicsOpacityEffect(old));
                old->lower();
            } else {
                old->hide();
                old->deleteLater();
            }
        }
        layout()->addWidget(current_);
        current_->installEventFilter(this);
        if (animate) {
            auto* effect = new QGraphicsOpacityEffect(current_);
            effect->setOpacity(0);
            current_->setGraphicsEffect(effect);
            // Sets the lift and both opacities now, so no frame shows the new step in its final
            // place.
            showSwitchAt(0);
            fade_->start();
        }
        // Focus moves only when a step is made; doing it on every state would pull it back while
        // the user is elsewhere.
        if (auto* list = listView()) list->field()->setFocus();
        if (auto* input = inputView()) input->field()->setFocus();
    }
    if (auto* list = listView()) list->render(state);
    if (auto* input = inputView()) input->render(state);
    // New content can change the size hint, so the card is fitted after the step has rendered.
    if (auto* shell = qobject_cast<GlassDialogShell*>(window())) shell->placeCard();
}

GlassDialogShell::GlassDialogShell(QWidget* owner, std::shared_ptr<GlobalSearchBloc> bloc, QPointer<QWidget> context)
    : QDialog(owner, Qt::FramelessWindowHint | Qt::Dialog) {
    QWidget* window = owner ? owner->window() : nullptr;
    setObjectName(QStringLiteral("globalSearchPalette"));
    setModal(true);
    setAttribute(Qt::WA_TranslucentBackground, false);
    // Grabbed before the dialog is shown, so the palette is not in its own backdrop.
    if (window) backdrop_ = scrimmed(blurred(window->grab().toImage(), 3));
    followLanguage();
    card_ = new GlassCard(this);
    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(1, 1, 1, 1);
    // The close callback is handed on to the input step, so it checks that the shell still exists.
    QPointer<GlassDialogShell> self(this);
    view_ = new GlobalSearchView(std::move(bloc), std::move(context), [self] { if (self) self->accept(); }, card_);
    column->addWidget(view_);
    ThemeFollower::install(this, [this] {
        followLanguage();
        update();
    });
    if (window) setGeometry(window->geometry());
    placeCard();
}

// A window takes neither the locale nor the direction of its owner: it is given the theme holder's.
void GlassDialogShell::followLanguage() {
    const KitThemeHolder* holder = KitThemeHolder::maybeOf(this);
    if (!holder) return;
    setLocale(holder->locale());
    setLayoutDirection(isArabicScript(holder->locale()) ? Qt::RightToLeft : Qt::LeftToRight);
}

void GlassDialogShell::placeCard() {
    if (!card_ || !card_->layout()) return;
    const int width = std::min(600, this->width() - 80);
    // A shell of 1000 by 700 gets a card 600 wide at x = 200 and at most 508 high; one 500 wide
    // gets 420 at x = 40. Below a height of 312 the floor of 120 takes over.
    const int maxHeight = std::max(120, height() - 192);
    // view_ is still null when the view's constructor first renders, so 120 serves until the
    // shell's constructor places the card again. The 2 covers the card layout's top and bottom
    // margins.
    const int height = std::min(maxHeight, view_ ? view_->sizeHint().height() + 2 : 120);
    card_->setGeometry((this->width() - width) / 2, 96, width, height);
}

void GlassDialogShell::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placeCard();
}

void GlassDialogShell::mousePressEvent(QMouseEvent* event) {
    // Presses that the card's widgets ignore also travel up to here, so the position decides
    // whether to close.
    if (!card_->geometry().contains(event->position().toPoint())) reject();  // a tap on the barrier
    else QDialog::mousePressEvent(event);
}

void GlassDialogShell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!backdrop_.isNull()) {
        // Stretched to the current size: a resize scales the first picture and does not grab a new
        // one.
        p.drawImage(rect(), backdrop_);
        return;
    }
    p.fillRect(rect(), ctx::pageBackground(this));
    p.fillRect(rect(), kScrim);
}
