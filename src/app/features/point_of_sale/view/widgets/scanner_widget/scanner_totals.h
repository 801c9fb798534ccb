#pragma once

#include <QWidget>

#include "core/helpers/money.h"

class QHBoxLayout;

// A tab's figures under the scanned items: Subtotal, the discount (only when there is one, in
// the error colour), Tax and the emphasised Total, each a label above an amount with the riyal
// sign, grouped with two decimals.
class ScannerTotalsSection : public QWidget {
public:
    struct Figures {
        Money subtotal;
        Money discountTotal;
        Money taxTotal;
        Money total;
        bool operator==(const Figures&) const = default;
    };

    explicit ScannerTotalsSection(Figures figures = {}, QWidget* parent = nullptr);
    void setFigures(Figures figures);
    const Figures& figures() const { return figures_; }

    // The amount as the section shows it: grouped, two decimals.
    static QString amountText(Money amount);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    Figures figures_;
    QHBoxLayout* row_;
    bool rebuilding_ = false;
};
