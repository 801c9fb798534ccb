/*
 * Implements a button that shows the chosen employees and opens a searchable menu to toggle them.
 * The menu is a child of the window and exists only while open; menu_, search_ and rowsLayout_ are
 * set and cleared together. Typing, new members and toggles lead to rebuildMenu, which creates one
 * row for each entry of listed. A click on a row goes through toggleListed, which changes the
 * button's own selection first and then tells the owner. A press outside the menu and the button
 * closes it through the event filter.
 */
#include "features/task_management/view/widget/search_drop_down.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <QVBoxLayout>

#include "features/task_management/view/widget/task_view_text.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/search/search_icon.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// openMenu derives the menu's height from these three sizes, so a change to a row or to the search
// area must be made here.
constexpr int menuMaxHeight = 320;
constexpr int searchAreaHeight = 64;
constexpr int rowHeight = 52;

class MenuRow final : public QAbstractButton {
public:
    MenuRow(const QString& name, bool checked, QWidget* parent) : QAbstractButton(parent), checked_(checked) {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(rowHeight);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 0, 16, 0);
        row->setSpacing(8);
        // Leaves the space in which paintEvent draws the 20 pixel check box, after the 16 pixel
        // margin.
        row->addSpacing(20);
        label_ = new KitText(name, TextRole::bodyMedium, this);
        label_->setWeight(checked ? 600 : 400);
        // Lets presses on the name pass through to the row, which is the button.
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(label_, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The painter does not mirror by itself here, so right to left is worked out: 36 is the 16
        // margin plus the 20 box, and a row 400 wide has its box at 364.
        const QRectF box(rtl ? width() - 36 : 16, height() / 2.0 - 10, 20, 20);
        KitIcons::paint(painter, box, checked_ ? QStringLiteral("square-check") : QStringLiteral("square"),
                        checked_ ? s.primary : s.outline);
    }

private:
    bool checked_;
    KitText* label_;
};

// The menu's frame: surface fill, outline-variant border at 0.6, radius 12.
class EmployeeMenu final : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& s = ctx::colorScheme(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(task_view::withAlpha(s.outlineVariant, 0.6), 1));
        painter.setBrush(s.surface);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

// The search field heading the menu: search icon, low-surface fill, radius 8 border in
// outline-variant, primary while focused.
class MenuSearchBox final : public QWidget {
public:
    explicit MenuSearchBox(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("employeeSearchBox"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 8, 16, 8);
        row->setSpacing(8);
        row->addWidget(new SearchIcon(20, [](const QWidget* w) { return task_view::secondaryText(ctx::colorScheme(w)); }, this));
        field = new BareLineEdit(BareLineEdit::Look{
                                     .role = TextRole::bodySmall,
                                     .textColor = [](const QWidget* w) { return ctx::colorScheme(w).onSurface; },
                                     .hintColor = [](const QWidget* w) { return task_view::secondaryText(ctx::colorScheme(w)); },
                                 },
                                 this);
        field->setObjectName(QStringLiteral("employeeSearch"));
        row->addWidget(field, 1);
        // The border is painted by this box and not by the field, so a focus change has to trigger
        // its repaint.
        connect(field, &BareLineEdit::focusChanged, this, [this] { update(); });
    }
    QColor borderColor() const {
        const ColorScheme& s = ctx::colorScheme(this);
        return field->hasFocus() ? s.primary : s.outlineVariant;
    }
    BareLineEdit* field;

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& s = ctx::colorScheme(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(borderColor(), 1));
        painter.setBrush(s.surfaceContainerLow.isValid() ? s.surfaceContainerLow : s.surface);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

}  // namespace

Searchdropdown::Searchdropdown(QList<UserRef> chosen, QList<UserRef> members, std::function<void(const UserRef&)> onToggle,
                               QWidget* parent)
    : QAbstractButton(parent), selected_(std::move(chosen)), members_(std::move(members)), onToggle_(std::move(onToggle)) {
    setObjectName(QStringLiteral("employeeDropdown"));
    setCursor(Qt::PointingHandCursor);
    // The same click opens and closes the menu, depending on whether it exists.
    connect(this, &QAbstractButton::clicked, this, [this] { isMenuOpen() ? closeMenu() : openMenu(); });
    ThemeFollower::install(this, [this] {
        setText(selectedUsersLabel());
        // The search field exists only while the menu is open.
        if (search_) search_->setPlaceholderText(ctx::tr2(this, QStringLiteral("search"), QStringLiteral("بحث")));
        update();
    });
}

bool Searchdropdown::isChosen(const UserRef& user) const {
    // Matches the same reference or an equal id, so a member loaded again as a new object still
    // counts as chosen.
    for (const UserRef& each : selected_)
        if (each == user || (each && user && each->id && each->id == user->id)) return true;
    return false;
}

void Searchdropdown::setChosen(QList<UserRef> chosen) {
    selected_ = std::move(chosen);
    setText(selectedUsersLabel());
    update();
    if (isMenuOpen()) rebuildMenu();
}

void Searchdropdown::setMembers(QList<UserRef> members) {
    members_ = std::move(members);
    // Only the rows are replaced, so a search text already typed stays and applies to the new
    // members.
    if (isMenuOpen()) rebuildMenu();
}

// Trims the name and raises its first letter, leaving the rest as it is: " abc" becomes "Abc". A
// blank name becomes a dash, so the row is not empty.
QString Searchdropdown::displayName(const User& user) {
    const QString trimmed = user.name.trimmed();
    if (trimmed.isEmpty()) return QStringLiteral("-");
    return trimmed.left(1).toUpper() + trimmed.mid(1);
}

QString Searchdropdown::selectedUsersLabel() const {
    QStringList names;
    for (const UserRef& user : selected_)
        if (user && !user->name.trimmed().isEmpty()) names << user->name.trimmed();
    if (selected_.isEmpty()) return ctx::tr2(this, QStringLiteral("Select Employee"), QStringLiteral("اختر عميل"));
    if (selected_.size() <= 2) return names.join(QStringLiteral(", "));
    // Five chosen members with names A to E give "A, B +3".
    return names.mid(0, 2).join(QStringLiteral(", ")) + QStringLiteral(" +") + QString::number(selected_.size() - 2);
}

// The rows' index space: rebuildMenu numbers its rows by this list, and toggleListed looks the
// number up in it again. This holds because a change of query or members rebuilds the rows.
QList<UserRef> Searchdropdown::listed() const {
    const QString query = search_ ? search_->text().trimmed() : QString();
    if (query.isEmpty()) return members_;
    QList<UserRef> out;
    for (const UserRef& user : members_)
        if (user && user->name.contains(query, Qt::CaseInsensitive)) out << user;
    return out;
}

void Searchdropdown::openMenu() {
    if (isMenuOpen()) return;
    // Placed in the window and not in the button's parent, so a surrounding scroll area does not
    // clip the menu.
    QWidget* host = window();
    menu_ = new EmployeeMenu(host);
    menu_->setObjectName(QStringLiteral("employeeMenu"));
    // Set explicitly because the menu's parent is the window, whose direction may differ from the
    // button's.
    menu_->setLayoutDirection(layoutDirection());
    auto* column = new QVBoxLayout(menu_);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    auto* searchArea = new QWidget(menu_);
    searchArea->setFixedHeight(searchAreaHeight);
    auto* searchRow = new QVBoxLayout(searchArea);
    searchRow->setContentsMargins(16, 4, 16, 8);
    auto* box = new MenuSearchBox(searchArea);
    searchRow->addWidget(box, 0, Qt::AlignTop);
    column->addWidget(searchArea);
    search_ = box->field;
    search_->setPlaceholderText(ctx::tr2(this, QStringLiteral("search"), QStringLiteral("بحث")));
    connect(search_, &QLineEdit::textChanged, this, [this] { rebuildMenu(); });
    auto* scroll = new QScrollArea(menu_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The style sheet contains a fixed colour, so it is written again when the theme changes.
    ThemeFollower::install(scroll->verticalScrollBar(), [bar = scroll->verticalScrollBar()] {
        bar->setStyleSheet(QStringLiteral("QScrollBar:vertical { width: 4px; background: transparent; margin: 0; }"
                                          "QScrollBar::handle:vertical { background: %1; border-radius: 2px; min-height: 24px; }"
                                          "QScrollBar::add-line, QScrollBar::sub-line, QScrollBar::add-page, "
                                          "QScrollBar::sub-page { height: 0; background: none; }")
                               .arg(ctx::colorScheme(bar).outlineVariant.name(QColor::HexArgb)));
    });
    auto* inner = new QWidget;
    rowsLayout_ = new QVBoxLayout(inner);
    rowsLayout_->setContentsMargins(0, 4, 0, 4);
    rowsLayout_->setSpacing(0);
    scroll->setWidget(inner);
    inner->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    // Needs search_ and rowsLayout_, which are both set by now.
    rebuildMenu();
    const QPoint below = mapTo(host, QPoint(0, height() + 6));
    // The 2 is the frame's margins and the 8 the row list's. Three members need 2 + 64 + 8 + 156 =
    // 230; none would need 74 and gets 120; five would need 334 and get 320, and the list scrolls.
    const int wanted = 2 + searchAreaHeight + 8 + int(members_.size()) * rowHeight;
    menu_->setGeometry(below.x(), below.y(), width(), std::clamp(wanted, 120, menuMaxHeight));
    menu_->show();
    menu_->raise();
    // Lets eventFilter see the window's mouse presses while the menu is open; closeMenu removes it
    // again.
    host->installEventFilter(this);
    search_->setFocus();
}

void Searchdropdown::closeMenu() {
    if (!menu_) return;
    window()->removeEventFilter(this);
    menu_->hide();
    menu_->deleteLater();
    // The field and the rows belong to the menu and go with it, so all pointers to them are
    // dropped now, before the deferred deletion.
    menu_ = nullptr;
    search_ = nullptr;
    rowsLayout_ = nullptr;
    rows_.clear();
}

bool Searchdropdown::isMenuOpen() const { return menu_ != nullptr; }

void Searchdropdown::rebuildMenu() {
    if (!rowsLayout_) return;
    for (QAbstractButton* row : rows_) {
        // Deleted later because a row's own click leads here through toggleListed, and deleting
        // the sender inside its signal would crash.
        row->hide();
        row->deleteLater();
    }
    rows_.clear();
    while (QLayoutItem* item = rowsLayout_->takeAt(0)) delete item;
    const QList<UserRef> shown = listed();
    for (int i = 0; i < shown.size(); ++i) {
        auto* row = new MenuRow(displayName(*shown[i]), isChosen(shown[i]), rowsLayout_->parentWidget());
        row->setObjectName(QStringLiteral("employee%1").arg(i));
        connect(row, &QAbstractButton::clicked, this, [this, i] { toggleListed(i); });
        rowsLayout_->addWidget(row);
        rows_ << row;
    }
    // The loop above removed the previous stretch along with the row items, so it is added again
    // to keep a few rows at the top.
    rowsLayout_->addStretch(1);
}

void Searchdropdown::toggleListed(int row) {
    const QList<UserRef> shown = listed();
    // A row number outside the current list is ignored.
    if (row < 0 || row >= shown.size()) return;
    const UserRef user = shown[row];
    bool removed = false;
    for (qsizetype i = 0; i < selected_.size(); ++i) {
        const UserRef& each = selected_[i];
        if (each == user || (each && each->id && each->id == user->id)) {
            selected_.removeAt(i);
            removed = true;
            break;
        }
    }
    if (!removed) selected_ << user;
    setText(selectedUsersLabel());
    update();
    // The selection is already updated when the owner hears of the toggle. The rows are rebuilt
    // afterwards to show the new check mark, and the menu stays open for further choices.
    if (onToggle_) onToggle_(user);
    rebuildMenu();
}

bool Searchdropdown::eventFilter(QObject* watched, QEvent* event) {
    if (menu_ && event->type() == QEvent::MouseButtonPress) {
        const QPoint global = QCursor::pos();
        // The menu's geometry is in window coordinates and the button's rect in its own, so the
        // global position is mapped for each. A press on the button is left alone: closing here
        // would let the click that follows open the menu again.
        if (!menu_->geometry().contains(window()->mapFromGlobal(global)) && !rect().contains(mapFromGlobal(global)))
            closeMenu();
    }
    // The press is passed on after closing, not swallowed.
    return QAbstractButton::eventFilter(watched, event);
}

QSize Searchdropdown::sizeHint() const { return QSize(200, 48); }

void Searchdropdown::paintEvent(QPaintEvent*) {
    const ColorScheme& s = ctx::colorScheme(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(s.outlineVariant, 1));
    painter.setBrush(s.surface);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The 24 pixel arrow sits 8 pixels from the trailing edge: at a width of 200 it spans 168 to
    // 192, and 8 to 32 from right to left.
    const QRectF arrow(rtl ? 8 : width() - 32, height() / 2.0 - 12, 24, 24);
    KitIcons::paint(painter, arrow, QStringLiteral("chevron-down"), task_view::secondaryText(s));
    painter.setFont(ctx::font(this, TextRole::bodyMedium));
    painter.setPen(selected_.isEmpty() ? task_view::secondaryText(s) : s.onSurface);
    // The 40 on the arrow's side is its 8 margin, its 24 width and a gap of 8, so at a width of
    // 200 the text runs from 16 to 160.
    const QRectF text = QRectF(rect()).adjusted(rtl ? 40 : 16, 0, rtl ? -16 : -40, 0);
    // Absolute: the painter takes the widget's direction and would mirror a relative side again.
    painter.drawText(text, Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                     bidi::elided(selectedUsersLabel(), painter.font(), text.width()));
}
