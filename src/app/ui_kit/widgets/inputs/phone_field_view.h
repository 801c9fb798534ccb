#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "ui_kit/widgets/inputs/app_form.h"
#include "ui_kit/widgets/inputs/input_decoration.h"

class BareLineEdit;
class CountryPickerPopup;
class FramedFieldBox;
class KitText;
class PhoneController;
class QPushButton;

// A phone number field with a country button, always left to right, checked as a mobile
// number of the chosen country. On devices with the on-screen keyboard it takes that
// keyboard's keys while focused.
class PhoneFieldView : public QWidget, public AppFormField {
public:
    struct Options {
        std::function<void()> onSubmitted{};
        std::optional<InputDecoration> decoration{};
        std::optional<bool> onscreenKeyboard{};  // by the device when absent
    };
    PhoneFieldView(PhoneController* controller, Options options, QWidget* parent = nullptr);
    ~PhoneFieldView() override;

    BareLineEdit* lineEdit() const { return line_; }
    QPushButton* countryButton() const { return country_; }
    CountryPickerPopup* countryPicker() const { return picker_; }
    void openCountryPicker();
    bool isAttached() const { return attached_; }
    // Keys of the on-screen keyboard, taken only while attached.
    void onscreenText(const QString& key);
    void onscreenAction(const QString& action);

    bool validate() override;
    std::optional<QString> errorMessage() const override;
    QString shownError() const;

private:
    void focusChanged(bool focused);
    void showCountry();

    PhoneController* controller_;
    Options options_;
    FramedFieldBox* box_;
    QPushButton* country_;
    BareLineEdit* line_;
    KitText* error_;
    CountryPickerPopup* picker_ = nullptr;
    bool interacted_ = false;
    bool attached_ = false;
};
