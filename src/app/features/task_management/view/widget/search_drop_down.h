#pragma once

#include <QAbstractButton>
#include <QList>
#include <functional>

#include "features/chats/api/user.h"

class QFrame;
class QLineEdit;
class QVBoxLayout;

// The employee choice of the filter: a button with the chosen names, opening an in-window menu
// of check boxes under a name search; a tap toggles a member and leaves the menu open.
class Searchdropdown : public QAbstractButton {
public:
    Searchdropdown(QList<UserRef> chosen, QList<UserRef> members, std::function<void(const UserRef&)> onToggle,
                   QWidget* parent = nullptr);

    void setChosen(QList<UserRef> chosen);
    void setMembers(QList<UserRef> members);
    const QList<UserRef>& selected() const { return selected_; }
    // "Select Employee", one or two names, or two names and " +" the rest.
    QString selectedUsersLabel() const;
    static QString displayName(const User& user);

    void openMenu();
    void closeMenu();
    bool isMenuOpen() const;
    QLineEdit* searchField() const { return search_; }
    // The members the search keeps (names, any letter case).
    QList<UserRef> listed() const;
    void toggleListed(int row);
    QList<QAbstractButton*> menuRows() const { return rows_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isChosen(const UserRef& user) const;
    void rebuildMenu();
    QList<UserRef> selected_;
    QList<UserRef> members_;
    std::function<void(const UserRef&)> onToggle_;
    QFrame* menu_ = nullptr;
    QLineEdit* search_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    QList<QAbstractButton*> rows_;
};
