#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/helpers/result.h"
#include "features/chats/data/models/ticket_model.h"
#include "features/chats/view/pages/ticket_panel_services.h"

class AppActionButton;
class ClockTimer;
class DropDownCustom;
class InputField;
class KitText;
class QGridLayout;
class TextController;
struct TicketChatFeatureState;

// The creation form of the end pane: title, description, category and type from the ticket
// metadata, and (on a device that is not personal) the reporter among today's attendees. Submit
// looks enabled once title, description, category and type are given, and not while a creation
// runs; pressed on an incomplete form it shows each missing field's message. After a creation the
// check mark shows for 500 ms and the form empties.
class CreateTicketForm : public QWidget {
public:
    static constexpr std::chrono::milliseconds kResetDelay{500};

    CreateTicketForm(TicketPanelServices services, QWidget* parent = nullptr);
    ~CreateTicketForm() override;

    TextController* titleText() const { return title_; }
    TextController* descriptionText() const { return description_; }
    DropDownCustom* category() const { return category_; }
    DropDownCustom* type() const { return type_; }
    DropDownCustom* reporter() const { return reporter_; }
    AppActionButton* submit() const { return submit_; }
    QString failureText() const;
    bool showsCheck() const { return showsCheck_; }
    bool isFormValid() const;
    void pressSubmit();

private:
    void build();
    void apply();
    void render(const TicketChatFeatureState& state);
    void updateButton();
    void clearForm();
    bool personal() const;
    QCoro::Task<Result<QVariantList>> loadCategories();
    QCoro::Task<Result<QVariantList>> loadTypes();
    QCoro::Task<Result<QVariantList>> loadReporters();
    QCoro::Task<Result<TicketFieldsResponse>> fields();

    TicketPanelServices services_;
    TextController* title_;
    TextController* description_;
    QWidget* topBar_ = nullptr;
    KitText* heading_ = nullptr;
    KitText* subheading_ = nullptr;
    QWidget* fieldsBox_ = nullptr;
    QGridLayout* grid_ = nullptr;
    KitText* titleLabel_ = nullptr;
    KitText* descriptionLabel_ = nullptr;
    KitText* categoryLabel_ = nullptr;
    KitText* typeLabel_ = nullptr;
    KitText* reporterLabel_ = nullptr;
    InputField* titleField_ = nullptr;
    InputField* descriptionField_ = nullptr;
    DropDownCustom* category_ = nullptr;
    DropDownCustom* type_ = nullptr;
    DropDownCustom* reporter_ = nullptr;
    KitText* failure_ = nullptr;
    QWidget* buttonBar_ = nullptr;
    AppActionButton* submit_ = nullptr;
    QWidget* check_ = nullptr;
    QString builtLanguage_;
    std::optional<TicketFieldsResponse> fields_;
    bool showsCheck_ = false;
    bool resetting_ = false;
    bool wasCreated_ = false;
    std::unique_ptr<ClockTimer> reset_;
};
