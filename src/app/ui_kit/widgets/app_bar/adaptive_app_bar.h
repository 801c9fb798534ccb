#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ui_kit/widgets/app_bar/preferred_size_widget.h"

struct AdaptiveAppBarOptions {
    bool showBack = true;
    bool centerTitle = true;
    // The compact bar's widgets are made afresh each time it is chosen.
    std::function<std::vector<QWidget*>()> compactActions{};
    std::function<QWidget*()> compactBackground{};
    std::optional<double> compactHeight{};
    std::function<QWidget*()> compactLeading{};
    std::function<QWidget*()> compactTitleWidget{};
    std::function<void()> onFilter{};
    std::function<void()> onBack{};  // the bars' own back when empty
    bool showNotifications = false;  // the wide bar's bell
};

// Holds the bar that suits the window: from 920 wide a WideAppBar in its search layout with
// the tenant logo, otherwise a CompactAppBar with the title. It reports the held bar's
// preferred height and swaps bars when the window crosses 920.
class AdaptiveAppBar : public QWidget, public PreferredSizeWidget {
public:
    using Options = AdaptiveAppBarOptions;
    static AdaptiveAppBar* of(QWidget* context, const QString& title, Options options = {});

    QWidget* bar() const { return bar_; }
    bool isWideBar() const { return wide_; }
    int preferredHeight() const override;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    AdaptiveAppBar(QWidget* context, QString title, Options options);
    void choose();

    QString title_;
    Options options_;
    QPointer<QWidget> bar_;
    QPointer<QWidget> window_;
    bool wide_ = false;
};
