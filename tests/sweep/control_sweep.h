#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>

#include "core/routing/app_router.h"
#include "core/services/logging/app_bloc_observer.h"
#include "core/services/logging/logger_logging.h"
#include "core/state/bloc_observer.h"
#include "support/await.h"
#include "support/development_tenant.h"
#include "support/store_day.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/frame/app_page_frame.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/pickers/anchored_popup.h"

// Counts the transitions of every state holder, passing everything on to the program's own observer.
class CountingBlocObserver final : public BlocObserver {
public:
    CountingBlocObserver() : inner_(LoggerLogging::root()) {}
    void onEvent(const BlocBase& bloc, const QString& type, const QString& text) override { inner_.onEvent(bloc, type, text); }
    void onTransition(const BlocBase& bloc, const BlocTransition& transition) override {
        ++transitions;
        inner_.onTransition(bloc, transition);
    }
    void onError(const BlocBase& bloc, const QString& error) override { inner_.onError(bloc, error); }
    int transitions = 0;

private:
    AppBlocObserver inner_;
};

// Presses every enabled control of a screen once, and of every menu, sheet and drawer a press
// opens, and tells the controls after whose press nothing observable happened.
class ControlSweep {
    using milliseconds = std::chrono::milliseconds;

public:
    // Brings the program from anywhere back to the landing of its account (signs in again, binds
    // again) and returns whether it got there.
    using Home = std::function<bool()>;
    // Opens the screen from the landing.
    using Open = std::function<bool()>;

    ControlSweep(StoreDay& day, DevelopmentTenant& tenant, QString profile, std::set<QString> inert, Home home)
        : day_(day), tenant_(tenant), profile_(std::move(profile)), inert_(std::move(inert)), home_(std::move(home)) {
        observer_ = std::make_shared<CountingBlocObserver>();
        BlocObserver::setGlobal(observer_);
    }

    struct Result {
        int pressed = 0;
        QStringList dead;     // keys of controls whose press did nothing
        QStringList missing;  // controls that did not show again in a fresh state
    };

    // Sweeps the screen that `open` reaches from the landing; `skip` holds keys pressed elsewhere.
    Result sweep(const QString& screen, const Open& open, const std::set<QString>& skip = {}) {
        Result result;
        QElapsedTimer clock;
        clock.start();
        if (!fresh(open)) {
            result.missing << screen;
            return result;
        }
        const Look base = look();
        const std::vector<QString> keys = controlKeys();
        const std::set<QString> baseKeys(keys.begin(), keys.end());
        if (qEnvironmentVariableIsSet("SWEEP_VERBOSE")) {
            QStringList all(keys.begin(), keys.end());
            std::cout << "[sweep] " << screen.toStdString() << " at " << base.location.toStdString() << " ("
                      << tenant_.server().requestCount() << " requests so far): "
                      << all.join(u' ').toStdString() << std::endl;
        }
        for (const QString& key : keys) {
            if (skip.count(key)) continue;
            if (!atBase(base) && !fresh(open)) {
                result.missing << key;
                continue;
            }
            QWidget* control = controlOf(key);
            if (!control) {
                result.missing << key;
                continue;
            }
            const bool moved = pressed(control);
            ++result.pressed;
            if (qEnvironmentVariableIsSet("SWEEP_VERBOSE"))
                std::cout << "  " << key.toStdString() << (moved ? " moved" : " DEAD") << (overlayOpen() ? " overlay" : "")
                          << std::endl;
            if (!moved && !inert(screen, key)) result.dead << key;
            if (moved && overlayOpen()) sweepOverlay(screen, key, open, baseKeys, result);
        }
        std::cout << "[sweep] " << screen.toStdString() << ": " << result.pressed << " controls pressed (" << clock.elapsed()
                  << " ms)" << std::endl;
        return result;
    }

    // The key of each control on show now, in order.
    std::vector<QString> controlKeys() const {
        std::vector<QString> keys;
        std::map<QString, int> seen;
        for (QWidget* w : controls()) {
            const QString stem = stemOf(w);
            const int n = seen[stem]++;
            keys.push_back(n ? stem + QStringLiteral("#") + QString::number(n) : stem);
        }
        return keys;
    }

private:
    struct Look {
        QString location;
        int depth = 0;
        int modals = 0;
        int popups = 0;
        bool drawer = false;
        int requests = 0;
        int transitions = 0;
        int topLevels = 0;
        QString shown;  // texts, names, checks and indexes on show
        QString files;  // the profile's files with their sizes and times
    };

    AppRouter* router() const { return AppRouter::maybeOf(day_.window().centralWidget()); }

    Look look() const {
        Look l;
        if (AppRouter* r = router()) {
            l.location = r->location();
            l.depth = r->depth();
        }
        for (ModalHost* host : modalHosts()) l.modals += int(host->routes().size());
        l.popups = visiblePopups();
        l.drawer = drawerOpen();
        l.requests = tenant_.server().requestCount();
        l.transitions = observer_->transitions;
        QStringList shown = day_.texts();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) continue;
            ++l.topLevels;
            for (QWidget* w : top->findChildren<QWidget*>()) {
                if (!w->isVisible()) continue;
                if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_")) shown << w->objectName();
                if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) shown << QString(b->isChecked() ? QChar(u'+') : QChar(u'-'));
                if (auto* s = qobject_cast<QStackedWidget*>(w)) shown << QString::number(s->currentIndex());
                if (auto* t = qobject_cast<QTabBar*>(w)) shown << QString::number(t->currentIndex());
            }
        }
        l.shown = shown.join(u'\n');
        QStringList files;
        QDirIterator it(profile_, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            files << info.filePath() + QString::number(info.size()) + QString::number(info.lastModified().toMSecsSinceEpoch());
        }
        l.files = files.join(u'\n');
        return l;
    }
    static bool differ(const Look& a, const Look& b) {
        return a.location != b.location || a.depth != b.depth || a.modals != b.modals || a.popups != b.popups ||
               a.drawer != b.drawer || a.requests != b.requests || a.transitions != b.transitions ||
               a.topLevels != b.topLevels || a.shown != b.shown || a.files != b.files;
    }
    // The window as drawn, or nothing while it animates on its own (two grabs in a row differ).
    QImage stillGrab() const {
        const QImage first = day_.window().grab().toImage();
        QCoreApplication::processEvents();
        const QImage second = day_.window().grab().toImage();
        return first == second ? first : QImage();
    }
    // Presses the control and tells whether anything observable followed. The current choice (a
    // checked button) pressed again may rightly change nothing: it counts as having acted.
    bool pressed(QWidget* widget) {
        QPointer<QWidget> control(widget);
        // The pointer rests on the control first, so that its hover look is in both pictures.
        if (!qobject_cast<QAbstractButton*>(control)) QTest::mouseMove(control, control->rect().center());
        QCoreApplication::processEvents();
        if (!control) return true;  // it went as the pointer came: the screen changed
        auto* button = qobject_cast<QAbstractButton*>(control);
        const bool current = button && button->isCheckable() && button->isChecked();
        // Its surroundings as drawn, scrolled into view or not (a rebuilt control goes, its parent stays).
        QPointer<QWidget> around = control->parentWidget();
        const QImage aroundBefore = around ? around->grab().toImage() : QImage();
        const Look before = look();
        const QImage drawn = stillGrab();
        if (!control) return true;
        press(control);
        int turn = 0;
        const bool moved = test_support::waitUntil([&] {
            if (differ(before, look())) return true;
            if (++turn % 8 != 0) return false;
            if (!drawn.isNull() && day_.window().grab().toImage() != drawn) return true;
            return around && !aroundBefore.isNull() && around->grab().toImage() != aroundBefore;
        }, milliseconds(1000));
        if (qEnvironmentVariableIsSet("SWEEP_VERBOSE") && !moved)
            std::cout << "    requests " << before.requests << " -> " << tenant_.server().requestCount() << ", transitions "
                      << before.transitions << " -> " << observer_->transitions << ", still " << !drawn.isNull() << std::endl;
        return moved || current;
    }

    // The modal hosts of every window (each theme holder's overlay host has its own).
    static std::vector<ModalHost*> modalHosts() {
        std::vector<ModalHost*> hosts;
        for (QWidget* top : QApplication::topLevelWidgets())
            for (QObject* o : top->findChildren<QObject*>(QStringLiteral("modalHost")))
                if (auto* host = dynamic_cast<ModalHost*>(o)) hosts.push_back(host);
        return hosts;
    }
    static int visiblePopups() {
        int n = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            for (QWidget* w : top->findChildren<QWidget*>())
                if (dynamic_cast<AnchoredPopup*>(w) && w->isVisible()) ++n;
        return n;
    }
    AppPageFrame* openFrame() const {
        for (QWidget* w : day_.window().findChildren<QWidget*>())
            if (auto* f = dynamic_cast<AppPageFrame*>(w); f && f->isVisible() && f->isDrawerOpen()) return f;
        return nullptr;
    }
    bool drawerOpen() const { return openFrame() != nullptr; }
    bool overlayOpen() const {
        const Look l = look();
        return l.modals > 0 || l.popups > 0 || l.drawer;
    }
    bool atBase(const Look& base) const {
        const Look l = look();
        return l.location == base.location && l.depth == base.depth && l.modals == 0 && l.popups == 0 && !l.drawer &&
               l.topLevels == base.topLevels;
    }

    // Closes what a press opened and brings the screen back fresh: from the landing, opened again.
    bool fresh(const Open& open) {
        closeOverlays();
        if (!home_()) return false;
        if (!open()) return false;
        settle();
        return true;
    }
    void closeOverlays() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != &day_.window() && top->isWindow()) top->close();
        for (QWidget* top : QApplication::topLevelWidgets())
            for (QWidget* w : top->findChildren<QWidget*>())
                if (dynamic_cast<AnchoredPopup*>(w) && w->isVisible()) w->hide();
        for (ModalHost* host : modalHosts())
            while (host->pop()) {
            }
        if (AppPageFrame* f = openFrame()) f->closeDrawer();
        test_support::waitUntil([&] {
            const Look l = look();
            return l.modals == 0 && l.popups == 0 && !l.drawer;
        }, milliseconds(1500));
    }
    // Waits until the screen stops changing on its own (loads, animations into place): the
    // program rests.
    void settle() const { day_.settle(); }

    // Whether the control is meant to do nothing: listed by its name, or by the screen and its name.
    bool inert(const QString& screen, const QString& key) const {
        return inert_.count(key) || inert_.count(screen + QStringLiteral(":") + key);
    }
    void sweepOverlay(const QString& screen, const QString& opener, const Open& open, const std::set<QString>& baseKeys, Result& result) {
        auto reopen = [&] {
            if (!fresh(open)) return false;
            QWidget* w = controlOf(opener);
            if (!w) return false;
            press(w);
            test_support::waitUntil([&] { return overlayOpen(); }, milliseconds(3000));
            settle();
            return overlayOpen();
        };
        settle();
        std::vector<QString> inside;
        for (const QString& key : controlKeys())
            if (!baseKeys.count(key)) inside.push_back(key);
        if (inside.empty()) return;
        bool first = true;
        for (const QString& key : inside) {
            if (!first && !reopen()) {
                result.missing << opener + QStringLiteral(" > ") + key;
                continue;
            }
            first = false;
            // The overlay opened again may still be building its content.
            QWidget* control = nullptr;
            test_support::waitUntil([&] { return (control = controlOf(key)) != nullptr; }, milliseconds(3000));
            if (!control) {
                result.missing << opener + QStringLiteral(" > ") + key;
                continue;
            }
            const bool moved = pressed(control);
            ++result.pressed;
            if (qEnvironmentVariableIsSet("SWEEP_VERBOSE"))
                std::cout << "  " << opener.toStdString() << " > " << key.toStdString() << (moved ? " moved" : " DEAD") << std::endl;
            if (!moved && !inert(screen, key)) result.dead << opener + QStringLiteral(" > ") + key;
        }
        closeOverlays();
    }

    static bool pressable(QWidget* w) {
        if (!w->isVisible() || !w->isEnabled() || w->objectName().startsWith(u"qt_")) return false;
        for (QWidget* p = w; p; p = p->parentWidget())
            if (p->testAttribute(Qt::WA_TransparentForMouseEvents)) return false;
        if (qobject_cast<QTabBar*>(w->parentWidget())) return false;  // its scroll arrows
        // The kit's action buttons are disabled by their action's state, drawn so.
        if (auto* action = dynamic_cast<AppActionButton*>(w); action && !action->acceptsPress()) return false;
        if (qobject_cast<QAbstractButton*>(w)) return true;
        return w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::PointingHandCursor;
    }
    std::vector<QWidget*> controls() const {
        std::vector<QWidget*> found;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) continue;
            for (QWidget* w : top->findChildren<QWidget*>())
                if (pressable(w)) found.push_back(w);
        }
        return found;
    }
    // A name that stays when the data it carries changes: the bell's carries the unread count,
    // which the bell's first press loads.
    static QString stableName(const QString& name) {
        return name.startsWith(u"notification-") ? QStringLiteral("notification") : name;
    }
    // The object name, or the nearest named ancestor's with the class and text.
    static QString stemOf(QWidget* w) {
        if (!w->objectName().isEmpty()) return stableName(w->objectName());
        QString anchor;
        for (QWidget* p = w->parentWidget(); p && anchor.isEmpty(); p = p->parentWidget())
            if (!p->objectName().startsWith(u"qt_")) anchor = p->objectName();
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text().isEmpty() ? b->toolTip() : b->text();
        return anchor + QStringLiteral("/") + QString::fromLatin1(w->metaObject()->className()) +
               (text.isEmpty() ? QString() : QStringLiteral("[") + text + QStringLiteral("]"));
    }
    QWidget* controlOf(const QString& key) const {
        // Widgets a rebuild left for deletion go first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const std::vector<QString> keys = controlKeys();
        const std::vector<QWidget*> found = controls();
        for (std::size_t i = 0; i < keys.size() && i < found.size(); ++i)
            if (keys[i] == key) return found[i];
        return nullptr;
    }
    static void press(QWidget* w) {
        if (auto* b = qobject_cast<QAbstractButton*>(w)) b->click();
        else QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

    StoreDay& day_;
    DevelopmentTenant& tenant_;
    QString profile_;
    std::set<QString> inert_;
    Home home_;
    std::shared_ptr<CountingBlocObserver> observer_;
};
