#pragma once

#include <functional>

#include "ui_kit/widgets/pickers/anchored_popup.h"

class QLineEdit;
class QListWidget;

// The phone field's country list with a filter line; picking a country closes it.
class CountryPickerPopup : public AnchoredPopup {
public:
    CountryPickerPopup(QWidget* window, std::function<void(const QString& regionCode)> onPicked);
    // Opens it under `anchor` (or centred when there is no room).
    void openBelow(const QWidget* anchor);
    QListWidget* list() const { return list_; }
    QLineEdit* filter() const { return filter_; }

private:
    void fill(const QString& filter);
    std::function<void(const QString&)> onPicked_;
    QLineEdit* filter_;
    QListWidget* list_;
};
