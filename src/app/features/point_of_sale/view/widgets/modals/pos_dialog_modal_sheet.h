#pragma once

#include <QColor>
#include <QCoroTask>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/helpers/money.h"

class QAbstractButton;

// The sticky header of a point-of-sale modal.
struct PosStickyHeaderConfig {
    bool isDestructive = false;
    QString title;
    std::optional<QString> subtitle;  // an empty text counts as none
    std::optional<Money> price;
    QString icon;
};

// An icon tile on a diagonal gradient (error colours when destructive, primary ones otherwise),
// the title in bold with its subtitle or price below, and an outlined close button that closes
// the modal of the page it heads.
class PosStickyModalHeader : public QWidget {
public:
    static constexpr int kHeight = 72;
    PosStickyModalHeader(PosStickyHeaderConfig config, QWidget* parent = nullptr);
    QAbstractButton* closeButton() const { return close_; }
    const PosStickyHeaderConfig& config() const { return config_; }
    bool hasSubtitleLine() const { return subtitleShown_; }
    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override { return QSize(QWidget::sizeHint().width(), kHeight); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PosStickyHeaderConfig config_;
    QAbstractButton* close_;
    bool subtitleShown_ = false;
};

struct PosDialogModalSheetOptions {
    std::function<QWidget*(QWidget* context)> childBuilder;
    bool isDismissible = false;  // barrier taps, Escape and drags close it
    std::optional<QColor> pageBackgroundColor;
    std::optional<QColor> barrierColor;  // black at 38 % when none
    std::optional<PosStickyHeaderConfig> stickyHeader;
};

// Opens a point-of-sale modal in the window of `context`: a bottom sheet below a window width of
// 640, a centred dialog otherwise. Completes with the result the content closed it with, or none.
QCoro::Task<std::optional<QVariant>> showPosDialogModalSheet(QWidget* context, PosDialogModalSheetOptions options);
