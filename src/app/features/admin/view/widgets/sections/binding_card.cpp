#include "features/admin/view/widgets/sections/binding_card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/cards/app_divider.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {

class IconCircle : public QWidget {
public:
    IconCircle(QString icon, bool success) : icon_(std::move(icon)), success_(success) { setFixedSize(40, 40); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor tone = success_ ? ctx::colors(this).success : ctx::colorScheme(this).primary;
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(tone, 0.12));
        p.drawEllipse(QRectF(rect()));
        KitIcons::paint(p, QRectF(10, 10, 20, 20), icon_, tone);
    }

private:
    QString icon_;
    bool success_;
};

class Monogram : public QWidget {
public:
    explicit Monogram(QString letters) : letters_(std::move(letters)) {
        setObjectName(QStringLiteral("bindingMonogram"));
        setFixedSize(40, 40);
        setAccessibleName(letters_);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        p.setPen(Qt::NoPen);
        p.setBrush(s.primary);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        p.setFont(ctx::font(this, TextRole::labelLarge, 700));
        p.setPen(s.onPrimary);
        p.drawText(rect(), Qt::AlignCenter, letters_);
    }

private:
    QString letters_;
};

}  // namespace

QWidget* bindingIconCircle(const QString& icon, bool success) { return new IconCircle(icon, success); }
QWidget* bindingMonogram(const QString& letters) { return new Monogram(letters); }

BindingCard::BindingCard(std::vector<BindingCardRow> rows, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("bindingCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 6, 18, 6);
    column->setSpacing(0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        BindingCardRow& r = rows[i];
        if (i > 0) column->addWidget(AppDivider::hairline());
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("bindingRow%1").arg(i));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 12, 0, 12);
        line->setSpacing(14);
        if (r.leading) line->addWidget(r.leading, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* label = new KitText(r.label, TextRole::labelSmall);
        label->setUppercase(true);
        label->setLetterSpacing(0.6);
        label->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
        texts->addWidget(label);
        auto* value = new KitText(r.value, TextRole::titleSmall);
        value->setObjectName(QStringLiteral("bindingValue"));
        value->setWeight(600);
        value->setMaxLines(2);
        texts->addWidget(value);
        values_ << r.value;
        line->addLayout(texts, 1);
        if (r.trailing) line->addWidget(r.trailing, 0, Qt::AlignVCenter);
        column->addWidget(row);
    }
}

void BindingCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ctx::colorScheme(this).outlineVariant, 1));
    p.setBrush(ctx::pageBackground(this));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}
