#pragma once

#include <QWidget>
#include <functional>

class FooterBtn;
class KitText;

// The bar along the bottom of the wide page frames: the powered-by line at the start and, at
// the end, a reload button and a filled action button when their callbacks are given.
class AppWideFooter : public QWidget {
public:
    AppWideFooter(std::function<void()> onReload, std::function<void()> onAction, QString actionLabel = {},
                  QWidget* parent = nullptr);
    FooterBtn* reloadButton() const { return reload_; }
    FooterBtn* actionButton() const { return action_; }
    bool hasGap() const { return gap_; }
    KitText* credits() const { return credits_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    FooterBtn* reload_ = nullptr;
    FooterBtn* action_ = nullptr;
    KitText* credits_;
    bool gap_ = false;
};
