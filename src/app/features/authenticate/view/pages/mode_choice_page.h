#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/app_session/domain/app_session_snapshot.h"

class AppSessionBloc;
class AppActionButton;
class AppIconChoiceCard;

// How a newly claimed device will be used: personal use (the session goes to personal mode) or
// a location (the device setup wizard). A user without the right to change the device location
// never gets the choice: the page shows the turning logo and chooses personal use by itself,
// once per page.
class ModeChoicePage : public QWidget {
public:
    static inline const QString personal = QStringLiteral("personal");
    static inline const QString location = QStringLiteral("location");

    explicit ModeChoicePage(AppSessionBloc* session, QWidget* parent = nullptr);

    QString selected() const { return selected_; }
    void select(const QString& choice);
    // Continue: personal use, or the setup wizard in place of this page.
    void onContinue();
    bool showsLoader() const { return loader_; }
    bool isCompact() const { return compact_; }
    bool autoChosen() const { return autoChoice_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    AppSessionSnapshotPtr snapshot() const;
    void sessionChanged();
    void maybeChooseAutomatically();
    void choosePersonal(const AppSessionSnapshotPtr& snapshot);
    void rebuild();
    QWidget* content(bool compact);

    QPointer<AppSessionBloc> session_;
    QString selected_ = personal;
    bool autoChoice_ = false;
    bool loader_ = false;
    bool compact_ = true;
    bool built_ = false;
    AppSessionSnapshotPtr shown_;
    QWidget* body_ = nullptr;
    AppIconChoiceCard* personalCard_ = nullptr;
    AppIconChoiceCard* locationCard_ = nullptr;
};
