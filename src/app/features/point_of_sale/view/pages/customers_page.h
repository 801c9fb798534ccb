#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "core/components/database/engine/watch_hub.h"
#include "core/helpers/clock.h"
#include "features/point_of_sale/view/bootstrap_phase_source.h"

class AppActionButton;
class AppPageFrame;
class CustomersListModel;
class InputField;
class KitText;
class PosCustomersBloc;
class QListView;
class QStackedWidget;
class TextController;

// All customers of the point of sale, searched by phone key, with the add-customer modal. The
// list is the app-wide customers state holder's; the page keeps only its search text.
class CustomersPage : public QWidget {
public:
    enum class Shown { list, searching, empty, loading };

    CustomersPage(PosCustomersBloc* customers, std::optional<QString> prefill, BootstrapPhaseSource bootstrap,
                  Clock& clock, QWidget* parent = nullptr);
    ~CustomersPage() override;

    Shown shown() const { return shown_; }
    bool isBootstrapping() const { return bootstrapping_; }
    CustomersListModel* model() const { return model_; }
    TextController* searchText() const { return search_; }

    // The add-customer modal's submit: the error text, or none once the creation succeeded.
    QCoro::Task<std::optional<QString>> submitNewCustomer(QString phone, QString firstName, QString lastName,
                                                          QString email);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void render();
    void searchChanged(const QString& text);

    QPointer<PosCustomersBloc> customers_;
    AppPageFrame* frame_ = nullptr;
    Clock& clock_;
    TextController* search_;
    InputField* field_ = nullptr;
    AppActionButton* add_ = nullptr;
    AppActionButton* addCompact_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QListView* list_ = nullptr;
    CustomersListModel* model_;
    db::WatchSubscription bootstrap_;
    bool bootstrapping_ = false;
    Shown shown_ = Shown::list;
};
