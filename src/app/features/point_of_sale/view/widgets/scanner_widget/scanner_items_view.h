#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "features/point_of_sale/domain/entities/pos_cart_line_entity.h"
#include "features/point_of_sale/view/widgets/scanner_widget/scanner_totals.h"
#include "ui_kit/widgets/table/grid_column.h"

class PosDataGrid;
class QScrollArea;
class QVBoxLayout;

// The scanned lines of a tab: a grid with the tab's totals under it, or cards in the narrow
// layout. A tap selects a line; a red cross removes it. The grid is built again when the
// language changes, so its titles follow.
class ScannerItemsView : public QWidget {
public:
    struct Input {
        std::vector<PosCartLineEntity> lines;
        int selectedIndex = -1;
        ScannerTotalsSection::Figures figures;
        bool operator==(const Input&) const = default;
    };

    ScannerItemsView(bool narrow, std::function<void(int index)> onSelect, std::function<void(qint64 itemId)> onRemove,
                     QWidget* parent = nullptr);
    void setInput(Input input);
    const Input& input() const { return input_; }
    bool isNarrow() const { return narrow_; }

    PosDataGrid* grid() const { return grid_; }
    ScannerTotalsSection* totals() const { return totals_; }
    QWidget* cardList() const { return cards_; }
    // Taps the grid's cell of a row and field, or a card (field "actions" removes), as a user would.
    void tapRow(int index, const QString& field = QStringLiteral("name"));

    // The grid's columns and rows for the lines, names in the language given.
    static GridColumns columns(const QWidget* themed);
    static GridRows rows(const std::vector<PosCartLineEntity>& lines, const QString& languageCode);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void rebuildGrid();
    void rebuildCards();
    void cellTapped(int shownRow, int column);

    bool narrow_;
    std::function<void(int)> onSelect_;
    std::function<void(qint64)> onRemove_;
    Input input_;
    QVBoxLayout* layout_;
    PosDataGrid* grid_ = nullptr;
    QString gridLanguage_;
    ScannerTotalsSection* totals_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* cards_ = nullptr;
    // The shown cards with what each was built from: an unchanged line keeps its card.
    struct CardSlot {
        PosCartLineEntity line;
        bool selected = false;
        QString look;
        QWidget* card = nullptr;
    };
    std::vector<CardSlot> cardSlots_;
    QVBoxLayout* cardColumn_ = nullptr;
};
