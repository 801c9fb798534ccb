#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "features/admin/domain/admin_section.h"
#include "features/admin/view/admin_panel_services.h"
#include "features/admin/view/widgets/admin_section_detail.h"
#include "features/admin/view/widgets/admin_section_list.h"
#include "ui_kit/widgets/app_bar/wide_app_bar.h"

class AdminSessionBloc;
class QVBoxLayout;

// The page of the admin route: the sections grouped by category and the content of one, as a
// rail beside a detail pane from 920 wide, as cards opening a sheet below. Whether it may show
// is decided once, when it first stands in the window; without admin rights it hands over to
// the credentials modal. An authorised page ends the admin session when it closes, by any path.
class AdminPanelPage : public QWidget {
public:
    explicit AdminPanelPage(AdminPanelServices services, QWidget* parent = nullptr);
    ~AdminPanelPage() override;

    // Empty until decided.
    std::optional<bool> authorised() const { return authorised_; }
    AdminSection selectedSection() const { return selected_; }
    bool isWideLayout() const { return wideBuilt_.value_or(false); }
    WideAppBar* topBar() const { return bar_; }
    AdminSectionList* sectionList() const { return list_; }
    AdminSectionDetail* detail() const { return detail_; }

    // The rail's selection.
    void selectSection(AdminSection section);
    // The narrow layout's sheet of a section; completes when it closes.
    void showSectionSheet(AdminSection section);
    // Decides the rights now if not yet done (the first show does it otherwise).
    void ensureDecided();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildTopBar();
    void buildBody();
    void exitAdmin();
    void leave();

    AdminPanelServices services_;
    std::shared_ptr<AdminSessionBloc> admin_;
    std::optional<bool> authorised_;
    AdminSection selected_ = AdminSection::locationBinding;
    bool activeFlag_ = false;
    bool personalFlag_ = false;
    std::optional<bool> wideBuilt_;
    QVBoxLayout* column_ = nullptr;
    QPointer<WideAppBar> bar_;
    QPointer<QWidget> body_;
    QPointer<AdminSectionList> list_;
    QPointer<AdminSectionDetail> detail_;
    QPointer<QWidget> detailHolder_;
};
