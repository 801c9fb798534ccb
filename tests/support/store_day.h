#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <chrono>
#include <memory>
#include <vector>

#include "app_setup/app/app_runner.h"
#include "app_setup/app/window_manager_handler.h"
#include "app_setup/settings/settings_scope.h"
#include "core/components/database/app_database.h"
#include "core/env/env.h"
#include "core/helpers/clock.h"
#include "core/helpers/service_locator.h"
#include "core/networking/network_transport.h"
#include "core/services/update/update_checker.h"
#include "features/location/view/widgets/setup/shared/setup_location_cards.h"
#include "features/point_of_sale/view/catalog_pane.h"
#include "features/point_of_sale/view/widgets/pos_keypad.h"
#include "injection_container/boot_steps.h"
#include "support/await.h"
#include "support/development_tenant.h"
#include "support/gallery_check.h"
#include "support/posted_events.h"
#include "support/running_animations.h"
#include "support/settle.h"
#include "support/sntp_test_responder.h"
#include "support/test_transport.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/display/kit_text.h"

// Drives the real program (its own registry and composition root, the global `sl`) in an
// offscreen window, its network mapped onto the development tenant, by clicks and typing on
// widgets found by object name.
class StoreDay {
    using milliseconds = std::chrono::milliseconds;

public:
    explicit StoreDay(DevelopmentTenant& tenant) : tenant_(tenant) {}
    // The root and then the registry go while events still run, as the program's own shutdown
    // does: a registry left to the process's exit waits for ever on the database's thread.
    ~StoreDay() {
        delete window_.takeCentralWidget();
        if (std::function<void()> release = boot_steps::standard().releaseServices) release();
    }

    void start() {
        const int port = tenant_.port();
        const std::optional<QSslCertificate> certificate = tenant_.certificate();
        const QUrl socket(tenant_.socketUrl());
        // Trusted time from a loopback NTP server: the public ones are not reached from here.
        const std::vector<std::pair<QString, quint16>> timeServers{{QStringLiteral("127.0.0.1"), time_.port()}};
        sl.registerLazySingleton<NetworkTransport>([port, certificate, socket, timeServers, made = transports_] {
            return std::make_shared<NetworkTransport>(NetworkTransport{[port, certificate, made] {
                auto transport = std::make_unique<TestTransport>();
                for (const QString& host : {QUrl(Env::central_host()).host(),
                                            TestTransport::tenantHost(QString::fromLatin1(DevelopmentTenant::kTenant))}) {
                    if (certificate) transport->mapHost(host, port, *certificate);
                    else transport->mapHost(host, port);
                }
                // Those of the UI thread are read there; a worker's own stays its own.
                if (QThread::currentThread() == QCoreApplication::instance()->thread()) made->push_back(transport.get());
                return transport;
            }, [socket](const QUrl&) { return socket; }, timeServers});
        });
        window_.resize(WindowManagerHandler::initialSize);
        runner_ = std::make_unique<AppRunner>(QStringList{}, report_, PlatformServices{&window_, &updater_, checkForUpdates_},
                                              boot_steps::standard());
        test_support::await(runner_->run());
    }

    QMainWindow& window() { return window_; }
    // The program's manual update check (the shell's menu item), handed over at start; none by default.
    void setUpdateCheck(std::function<QCoro::Task<>()> check) { checkForUpdates_ = std::move(check); }

    // Every visible widget of the window (and its popups) named `name`.
    std::vector<QWidget*> named(const QString& name) const {
        std::vector<QWidget*> found;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) continue;
            if (top->objectName() == name) found.push_back(top);
            for (QWidget* w : top->findChildren<QWidget*>(name))
                if (w->isVisible()) found.push_back(w);
        }
        return found;
    }
    QWidget* find(const QString& name) const {
        const auto found = named(name);
        return found.empty() ? nullptr : found.front();
    }
    bool waitFor(const QString& name, milliseconds timeout = milliseconds(10000)) const {
        return test_support::waitUntil([&] { return find(name) != nullptr; }, timeout);
    }
    // The texts the window shows.
    QStringList texts() const {
        QStringList all;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) continue;
            for (QWidget* w : top->findChildren<QWidget*>()) {
                if (!w->isVisible()) continue;
                if (auto* label = qobject_cast<QLabel*>(w)) all << label->text();
                else if (auto* button = qobject_cast<QAbstractButton*>(w)) all << button->text();
                else if (auto* text = dynamic_cast<KitText*>(w)) all << text->text();
            }
        }
        return all;
    }
    bool shows(const QString& text, milliseconds timeout = milliseconds(10000)) const {
        return test_support::waitUntil([&] { return texts().join(u'\n').contains(text); }, timeout);
    }
    QString describe() const {
        QStringList names;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) continue;
            for (QWidget* w : top->findChildren<QWidget*>())
                if (w->isVisible() && !w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"))
                    names << w->objectName();
        }
        names.removeDuplicates();
        return names.join(u' ') + QStringLiteral("\n texts: ") + texts().join(QStringLiteral(" | "));
    }

    // A tap on the widget named `name` once it shows, with nothing awaited after it.
    bool tap(const QString& name) {
        waitFor(name);
        QWidget* w = find(name);
        if (!w) return false;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) button->click();
        else QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        return true;
    }
    // A tap, then what it set going settles.
    bool click(const QString& name) {
        if (!tap(name)) return false;
        settle();
        return true;
    }

    // Runs the event loop until the program rests: none of its requests in flight, the database
    // idle, no posted work left and no animation running that ends by itself. False when it does
    // not rest within the time-out.
    bool settle(milliseconds timeout = milliseconds(10000)) const {
        return test_support::settleUntil([this] { return requestsInFlight() == 0 && databaseIdle() && !test_support::animating(); },
                                         timeout);
    }
    // The program's requests made and not yet answered.
    int requestsInFlight() const {
        int open = 0;
        for (const QPointer<TestTransport>& transport : *transports_)
            if (transport) open += transport->inFlight();
        return open;
    }
    // Types into the line edit named `name` or the first one inside it.
    bool type(const QString& name, const QString& text) {
        waitFor(name);
        QWidget* w = find(name);
        if (!w) return false;
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (!edit)
            for (QLineEdit* inside : w->findChildren<QLineEdit*>())
                if (inside->isVisible()) {
                    edit = inside;
                    break;
                }
        if (!edit) return false;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        settle();
        return true;
    }

    // The text a label, button or kit text named `name` shows.
    QString textOf(const QString& name) const {
        QWidget* w = find(name);
        if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
        if (auto* text = dynamic_cast<KitText*>(w)) return text->text();
        QStringList inside;
        // KitText has no meta-object of its own: a qobject_cast would take any widget for one.
        if (w)
            for (QWidget* child : w->findChildren<QWidget*>())
                if (auto* t = dynamic_cast<KitText*>(child)) inside << t->text();
        return inside.join(u' ');
    }

    // One more sale from the success pane of the last: one line of the row's item, paid in cash.
    // The reference number it shows, or nothing when it did not complete.
    QString sellOne(int row) {
        if (!click(QStringLiteral("successNewOrder"))) return {};
        if (!waitFor(QStringLiteral("catalogItems"))) return {};
        if (!tapCard(row)) return {};
        if (!click(QStringLiteral("continueButton")) || !click(QStringLiteral("paymentCashButton"))) return {};
        if (!click(QStringLiteral("paymentValidate")) || !click(QStringLiteral("collectionConfirmCash"))) return {};
        if (!waitFor(QStringLiteral("paymentSuccessPane"))) return {};
        return textOf(QStringLiteral("successReference"));
    }

    // Types the account's e-mail and password on the sign-in screen, ready for its Sign In.
    bool fillSignIn(const DevelopmentTenant::Account& account) {
        return waitFor(QStringLiteral("LoginScreen")) && type(QStringLiteral("identifierInputField"), account.email) &&
               type(QStringLiteral("passwordInput"), account.password);
    }

    // From the mode choice to the store's landing: the set-up wizard binds a new device name.
    bool bindStoreDevice(const QString& deviceName) { return bindDevice(deviceName, QStringLiteral("sharedCard")); }
    // The same for a device one person uses at the location.
    bool bindPersonalDevice(const QString& deviceName) { return bindDevice(deviceName, QStringLiteral("personalCard")); }
    bool bindDevice(const QString& deviceName, const QString& userTypeCard) {
        if (!click(QStringLiteral("locationChoice")) || !click(QStringLiteral("continueButton"))) return false;
        if (!waitFor(QStringLiteral("setupPage")) || !next() || !click(userTypeCard) || !next()) return false;
        if (!waitFor(QStringLiteral("setupLocationCards"))) return false;
        auto* cards = dynamic_cast<SetupLocationCards*>(find(QStringLiteral("setupLocationCards")));
        const QString location = QString::number(DevelopmentTenant::kLocationId);
        if (!cards || !test_support::waitUntil([&] { return !cards->cardRect(location).isEmpty(); })) return false;
        QTest::mouseClick(cards, Qt::LeftButton, {}, cards->cardRect(location).center());
        if (!next() || !type(QStringLiteral("deviceNameInput"), deviceName) || !next() || !next()) return false;
        return click(QStringLiteral("successButton")) && waitFor(QStringLiteral("storeModeLandingScreen"));
    }

    // From the landing to the point of sale, its catalog downloaded and shown.
    bool openPosWithCatalog() {
        if (!click(QStringLiteral("landingHub_pos-landing")) || !click(QStringLiteral("catalogReload"))) return false;
        if (!click(QStringLiteral("reloadStart")) || !shows(QStringLiteral("All data loaded successfully"), milliseconds(60000)))
            return false;
        if (!click(QStringLiteral("reloadBack"))) return false;
        return test_support::waitUntil([&] {
            auto* grid = qobject_cast<QListView*>(find(QStringLiteral("catalogItems")));
            return grid && grid->model()->rowCount() > 0;
        });
    }

    // Taps the plus of the card of the catalog's row (left to right); false without a catalog.
    bool tapCard(int row) {
        auto* pane = dynamic_cast<CatalogPane*>(find(QStringLiteral("catalogPane")));
        auto* grid = qobject_cast<QListView*>(find(QStringLiteral("catalogItems")));
        if (!pane || !grid) return false;
        const QRect stepper = pane->stepperRect(row);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(stepper.right() - stepper.height() / 2, stepper.center().y()));
        settle();  // the next tap reads the quantity this one set
        return true;
    }
    // Taps the key with this label on the keypad named `keypad`.
    bool tapKey(const QString& keypad, const QString& label) {
        auto* pad = dynamic_cast<PosKeypad*>(find(keypad));
        if (!pad) return false;
        for (std::size_t r = 0; r < pad->rows().size(); ++r)
            for (std::size_t c = 0; c < pad->rows()[r].size(); ++c)
                if (pad->rows()[r][c].label == label) {
                    QTest::mouseClick(pad, Qt::LeftButton, {}, pad->keyRect(int(r), int(c)).center());
                    settle();
                    return true;
                }
        return false;
    }

    // The set-up wizard's Next, once it takes a press.
    bool next() {
        if (!waitFor(QStringLiteral("setupNext"))) return false;
        auto* button = dynamic_cast<AppActionButton*>(find(QStringLiteral("setupNext")));
        if (!button || !test_support::waitUntil([&] { return button->acceptsPress(); })) return false;
        button->click();
        settle();  // the next step in place, or the check this press asked for under way
        return true;
    }

#ifdef VANTO_TEST_ARTIFACTS
    void screenshot(const QString& name) {
        window_.grab().save(QStringLiteral(VANTO_TEST_ARTIFACTS "/acceptance_%1.png").arg(name));
    }
    // The window in the current look saved as the named picture once the program rests and no
    // fade runs (or after 3 s), with what the gallery checks find wrong in it.
    // With `root`, the checks look at that widget alone (a sheet or drawer over the page).
    QStringList picture(const QString& name, const QStringList& dataTexts = {}, const QString& root = {}) {
        auto* scope = window_.findChild<SettingsScope*>();
        const test_support::PictureCase look{scope && scope->isArabic(), scope && scope->isDark(), dataTexts};
        // The flashes of the last step are closed first.
        for (QWidget* close : named(QStringLiteral("appFlashClose"))) QTest::mouseClick(close, Qt::LeftButton);
        test_support::waitUntil([&] { return !find(QStringLiteral("flashCard")); });
        settle();
        // The old look fades out over the whole window, also around a checked root.
        test_support::waitUntil([&] { return !find(QStringLiteral("themeChangeFade")); });
        QStringList problems;
        test_support::waitUntil([&] {
            QWidget* checked = root.isEmpty() ? &window_ : find(root);
            problems = checked ? test_support::galleryProblems(*checked, look) : QStringList{root + QStringLiteral(" is not shown")};
            return !problems.join(u'\n').contains(QStringLiteral("taken "));
        }, milliseconds(3000));
        const QString suffix = QString::fromLatin1(look.arabic ? "_ar" : "_en") + QString::fromLatin1(look.dark ? "_dark" : "_light");
        window_.grab().save(QStringLiteral(VANTO_TEST_ARTIFACTS "/acceptance_%1%2.png").arg(name, suffix));
        return problems;
    }
#endif

    // Switches the program's language and theme as its settings do; true once both are in force.
    bool setLook(bool arabic, bool dark) {
        auto* scope = window_.findChild<SettingsScope*>();
        if (!scope) return false;
        scope->setLocale(QLocale(arabic ? QLocale::Arabic : QLocale::English));
        scope->setThemeMode(dark ? ThemeMode::dark : ThemeMode::light);
        return test_support::waitUntil([&] { return scope->isArabic() == arabic && scope->isDark() == dark; });
    }

private:
    bool databaseIdle() const { return !sl.isBuilt<AppDatabase>() || sl.get<AppDatabase>()->isIdle(); }

    DevelopmentTenant& tenant_;
    std::shared_ptr<std::vector<QPointer<TestTransport>>> transports_ = std::make_shared<std::vector<QPointer<TestTransport>>>();
    SntpTestResponder time_;
    QMainWindow window_;
    UpdateChecker updater_{QStringLiteral(VANTO_VERSION), Clock::system()};
    BootReport report_;
    std::unique_ptr<AppRunner> runner_;
    std::function<QCoro::Task<>()> checkForUpdates_;
};

