#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <functional>

class QLineEdit;

// The point of sale's own stepper, apart from the kit's stepper of the same name.
namespace pos {

// The size presets of the point of sale's stepper.
enum class QtyStepperSize { sm, md, lg };

// The lengths of a preset.
struct QtyMetrics {
    double height;
    double button;
    double icon;
    double field;
    double gap;
    double afterPlus;
    static QtyMetrics of(QtyStepperSize size);
    double width() const { return 2 * button + field + 2 * gap + afterPlus; }
};

// The point of sale's minus / number / plus stepper. The caller owns the value: the stepper
// reports each new value (clamped to [min, max]) and shows what the caller sets. At 1 the
// minus button is the red delete icon.
class QuantityStepper : public QWidget {
public:
    struct Options {
        int min = 0;
        int max = 999;
        int value = 0;
        std::function<void(int)> onChanged{};
        bool inputEnabled = false;
        QtyStepperSize size = QtyStepperSize::sm;
    };
    explicit QuantityStepper(Options options, QWidget* parent = nullptr);

    int value() const { return options_.value; }
    // The caller's new value; the text follows it.
    void setValue(int value);
    QString text() const;
    QLineEdit* field() const { return field_; }
    QAbstractButton* minusButton() const { return minus_; }
    QAbstractButton* plusButton() const { return plus_; }
    // The minus button shows the delete icon.
    bool minusDeletes() const { return options_.value == 1; }

    // The stepper as drawn in a list's card: the same look, without child widgets.
    enum class Part { none, minus, plus };
    static void paint(QPainter& painter, const QRectF& rect, int value, QtyStepperSize size, const QWidget* themed);
    static Part partAt(const QRectF& rect, const QPointF& point, QtyStepperSize size, const QWidget* themed);

private:
    void commit(int number);
    void showText(const QString& text);
    void edited(const QString& text);
    void submitted();

    Options options_;
    QAbstractButton* minus_;
    QLineEdit* field_;
    QAbstractButton* plus_;
};

}  // namespace pos
