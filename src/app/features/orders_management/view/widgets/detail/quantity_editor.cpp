/*
 * Lets the user change a whole number by typing it or picking it from a list, while the number
 * itself stays with the owner. Both ways only call onChanged_; value_ moves solely in setValue, so
 * the owner has to pass an accepted number back through it. The menu is built on demand from
 * value_ and max_ and is dropped when the value or the theme changes, so the next opening builds
 * it anew.
 */
#include "features/orders_management/view/widgets/detail/quantity_editor.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

QuantityEditor::QuantityEditor(int value, int max, std::function<void(int)> onChanged, QWidget* parent)
    : QWidget(parent), value_(value), max_(max), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("quantityEditor"));
    setFixedSize(80, 30);
    setAttribute(Qt::WA_TranslucentBackground);
    // Keeps the chevron to the right of the digits under a right-to-left language too.
    setLayoutDirection(Qt::LeftToRight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 2, 0);
    row->setSpacing(0);
    field_ = new QLineEdit(QString::number(value), this);
    field_->setObjectName(QStringLiteral("quantityEditorField"));
    field_->setFrame(false);
    field_->setAlignment(Qt::AlignCenter);
    // A max of 25 allows two characters, so 99 can still be typed and it is commit that turns it
    // down. The floor of 1 keeps the length at one digit when max is 0 or negative.
    field_->setMaxLength(int(QString::number(std::max(max, 1)).size()));
    field_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field_));
    field_->setInputMethodHints(Qt::ImhDigitsOnly);
    field_->setAttribute(Qt::WA_MacShowFocusRect, false);
    connect(field_, &QLineEdit::returnPressed, this, [this] { commit(); });
    connect(field_, &QLineEdit::editingFinished, this, [this] { commit(); });
    row->addWidget(field_, 1);
    chevron_ = new QToolButton(this);
    chevron_->setObjectName(QStringLiteral("quantityEditorChevron"));
    chevron_->setAutoRaise(true);
    chevron_->setFixedSize(22, 26);
    chevron_->setIconSize(QSize(14, 14));
    connect(chevron_, &QToolButton::clicked, this, [this] {
        if (menu_ && menu_->isVisible()) menu_->hide();
        else openMenu();
    });
    row->addWidget(chevron_);
    ThemeFollower::install(this, [this] {
        const ColorScheme& scheme = ctx::colorScheme(this);
        chevron_->setIcon(QIcon(KitIcons::pixmap(this, QStringLiteral("chevron-down"), 14, scheme.onSurfaceVariant, devicePixelRatioF())));
        field_->setFont(ctx::font(this, TextRole::labelMedium));
        // Bare: the editor draws the frame; the theme's field padding would hide the digits.
        field_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0px; margin: 0px; color: %1; }")
                                  .arg(scheme.onSurface.name()));
        if (menu_) {
            menu_->deleteLater();
            menu_ = nullptr;
        }
    });
}

void QuantityEditor::setValue(int value) {
    // The text is compared as well as the number: with value_ 5 and a typed 7, setValue(5) must
    // still put the 5 back.
    if (value == value_ && field_->text() == QString::number(value)) return;
    value_ = value;
    field_->setText(QString::number(value));
    if (menu_) {
        // Deferred, since the owner may call setValue from onChanged_ while an action of this very
        // menu is still emitting.
        menu_->deleteLater();
        menu_ = nullptr;
    }
}

void QuantityEditor::commit() {
    bool ok = false;
    const int typed = field_->text().toInt(&ok);
    if (!ok || typed < 1 || typed > max_) {
        field_->setText(QString::number(value_));
        return;
    }
    // An unchanged number is not reported, so merely leaving the field causes no call.
    if (typed != value_ && onChanged_) onChanged_(typed);
}

QMenu* QuantityEditor::menu() {
    if (menu_) return menu_;
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("quantityEditorMenu"));
    menu_->setFixedWidth(80);
    menu_->setMaximumHeight(220);
    menu_->setStyleSheet(QStringLiteral("QMenu { menu-scrollable: 1; }"));
    for (int n = 1; n <= max_; ++n) {
        QAction* action = menu_->addAction(QString::number(n));
        // The mark is fixed when the menu is built, which is why setValue drops the menu.
        if (n == value_) {
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
            action->setCheckable(true);
            action->setChecked(true);
        }
        connect(action, &QAction::triggered, this, [this, n] {
            if (onChanged_) onChanged_(n);
        });
    }
    return menu_;
}

void QuantityEditor::openMenu() { menu()->popup(mapToGlobal(QPoint(0, height() + 4))); }

void QuantityEditor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // Insetting by half of the 0.3 pen keeps the whole stroke inside the widget; with no brush
    // set, only the outline is drawn.
    box.addRoundedRect(QRectF(rect()).adjusted(0.15, 0.15, -0.15, -0.15), 4, 4);
    p.setPen(QPen(ctx::colorScheme(this).outlineVariant, 0.3));
    p.drawPath(box);
}
