#include "ui_kit/widgets/inputs/country_picker_popup.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/phone_number_rules.h"

CountryPickerPopup::CountryPickerPopup(QWidget* window, std::function<void(const QString&)> onPicked)
    : QFrame(window), onPicked_(std::move(onPicked)) {
    setObjectName(QStringLiteral("countryPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    filter_ = new BareLineEdit({}, this);
    filter_->setObjectName(QStringLiteral("countryFilter"));
    filter_->setPlaceholderText(ctx::tr2(this, QStringLiteral("Search"), QStringLiteral("بحث")));
    filter_->setFixedHeight(32);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("countryList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setFont(ctx::textTheme(this)[TextRole::bodyMedium].toFont());
    column->addWidget(filter_);
    column->addWidget(list_, 1);
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& t) { fill(t); });
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const QString region = item->data(Qt::UserRole).toString();
        hide();
        if (onPicked_) onPicked_(region);
    });
    connect(list_, &QListWidget::itemActivated, list_, &QListWidget::itemClicked);
    fill(QString());
    hide();
}

void CountryPickerPopup::fill(const QString& filter) {
    list_->clear();
    const bool ar = ctx::isAr(this);
    for (const PhoneCountry& c : PhoneNumberRules::countries(ar)) {
        const QString dial = QStringLiteral("+%1").arg(c.dialCode);
        if (!filter.isEmpty() && !c.name.contains(filter, Qt::CaseInsensitive) && !dial.contains(filter) &&
            !c.regionCode.contains(filter, Qt::CaseInsensitive))
            continue;
        auto* item = new QListWidgetItem(QStringLiteral("%1  %2  %3").arg(c.flag(), c.name, dial), list_);
        item->setData(Qt::UserRole, c.regionCode);
    }
}

void CountryPickerPopup::openBelow(const QWidget* anchor) {
    QWidget* win = parentWidget();
    const int w = std::min(360, win->width() - 16);
    const int h = std::min(420, win->height() - 16);
    QPoint at = anchor->mapTo(win, QPoint(0, anchor->height() + 4));
    if (at.y() + h > win->height()) at.setY(std::max(8, (win->height() - h) / 2));
    at.setX(std::clamp(at.x(), 8, std::max(8, win->width() - w - 8)));
    setGeometry(at.x(), at.y(), w, h);
    filter_->clear();
    qApp->installEventFilter(this);  // removed again when it hides
    show();
    raise();
    filter_->setFocus(Qt::PopupFocusReason);
}

bool CountryPickerPopup::eventFilter(QObject* watched, QEvent* event) {
    if (!isVisible()) return false;
    if (event->type() == QEvent::MouseButtonPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w != this && !isAncestorOf(w)) hide();
    } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        hide();
        return true;
    }
    return false;
}

void CountryPickerPopup::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QFrame::hideEvent(event);
}

void CountryPickerPopup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    p.setPen(QPen(withAlpha(s.outlineVariant, 0.6), 1));
    p.setBrush(s.surfaceContainerHigh);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
