#pragma once

#include <QCoroTask>
#include <QMargins>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/helpers/result.h"
#include "ui_kit/widgets/inputs/app_form.h"

class AnchoredPopup;
class AppSpinner;
class KitText;
class QListWidget;
class QStackedLayout;

enum class DropDownMode { form, custom };

// A selector whose items are loaded each time its menu opens. In `form` mode it is a form
// field with a label and a required check; in `custom` mode the caller draws the trigger.
// A load that finishes after its menu was closed (or opened again) is dropped.
class DropDownCustom : public QWidget, public AppFormField {
public:
    // The items, or the failure the menu shows.
    using Loader = std::function<QCoro::Task<Result<QVariantList>>()>;
    struct Options {
        std::function<bool(const QVariant&, const QVariant&)> isSameItem{};
        Loader loadItems{};
        QString emptyString{};
        std::function<QString(const QVariant&)> itemLabel{};
        QString label{};
        DropDownMode mode = DropDownMode::form;
        std::function<void(const QVariant&)> onChanged{};
        bool isRequired = false;
        std::function<QWidget*(const QVariant& selected)> dropdownBuilder{};
        QMargins margin{};
        std::optional<int> maxHeight{};
        std::optional<int> maxWidth{};
    };
    explicit DropDownCustom(Options options, QWidget* parent = nullptr);
    ~DropDownCustom() override;

    QVariant selected() const { return selected_; }
    // The open menu's widest (a share of the window's width is measured as it opens).
    void setMaxWidth(std::optional<int> width) { options_.maxWidth = width; }
    void setSelected(const QVariant& item);
    // The closed field's caption ("Select " and the label) and shown text.
    QString caption() const;
    QString shownText() const;
    void open();
    void close();
    bool isOpen() const;
    // What the open menu shows.
    enum class MenuState { closed, loading, items, empty, failed };
    MenuState menuState() const { return menuState_; }
    QString menuMessage() const;
    QListWidget* menuList() const { return list_; }
    int loadCount() const { return loads_; }
    // The text of a load failure in the widget's language.
    // The failure's message in the language, "Error" when it has none.
    static QString failureText(const Failure& failure, bool arabic);

    bool validate() override;
    std::optional<QString> errorMessage() const override;
    QString shownError() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> load(quint64 generation);
    void showMenuState(MenuState state, const QString& message = {});
    void widenToItems();
    void buildTrigger();

    Options options_;
    QVariant selected_;
    QWidget* trigger_ = nullptr;
    KitText* captionText_ = nullptr;
    KitText* valueText_ = nullptr;
    KitText* error_ = nullptr;
    AnchoredPopup* menu_ = nullptr;
    QStackedLayout* menuPages_ = nullptr;
    AppSpinner* spinner_ = nullptr;
    KitText* menuText_ = nullptr;
    QListWidget* list_ = nullptr;
    QVariantList items_;
    MenuState menuState_ = MenuState::closed;
    quint64 generation_ = 0;
    int loads_ = 0;
    bool focused_ = false;
};
