/*
 * Declares a page that builds its content on first show and rebuilds it when the language changes.
 * State that must survive a rebuild is held by value or by unique_ptr, while the raw widget
 * pointers are replaced each time.
 */
#pragma once

#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>

class AppActionButton;
class AppChip;
class CompactAppBar;
class TextController;

// The page of the theme's colours and type styles and a few kit widgets, live.
class DesignSystemPage : public QWidget {
    Q_OBJECT
public:
    // The back button calls `onBack`, else pops the page's route.
    explicit DesignSystemPage(std::function<void()> onBack = {}, QWidget* parent = nullptr);
    ~DesignSystemPage() override;

    bool isLoading() const { return loading_; }
    const QSet<QString>& selectedChips() const { return selected_; }
    // Null until the page is built, or when no chip has this English key.
    AppChip* chip(const QString& label) const;
    QWidget* loadingButton() const { return loadingButton_; }
    QWidget* list() const { return list_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    void toggleChip(const QString& label);
    void toggleLoading();
    void refreshChips();
    void refreshLoading();

    std::function<void()> onBack_;
    std::unique_ptr<TextController> search_;
    bool loading_ = false;
    // Holds the chips' English keys, so a selection still matches after a language change.
    QSet<QString> selected_{QStringLiteral("Selected")};
    QWidget* page_ = nullptr;
    QWidget* list_ = nullptr;
    QWidget* chipsHost_ = nullptr;
    QWidget* loadingButton_ = nullptr;
    QWidget* loadingLabel_ = nullptr;
    QWidget* spinner_ = nullptr;
    // Set by the first build and never cleared.
    bool built_ = false;
};
