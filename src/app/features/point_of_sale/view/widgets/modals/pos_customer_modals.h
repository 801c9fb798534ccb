#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/helpers/clock.h"
#include "core/helpers/result.h"
#include "features/point_of_sale/domain/entities/pos_customer_entity.h"

class QWidget;

// What the select-customer modal is given.
struct PosSelectCustomerInput {
    bool hasCustomer = false;
    std::vector<PosCustomerEntity> customers;  // to suggest from
    std::optional<QString> prefillPhone;
    // The tab's own customer, selected when the modal opens with its phone.
    std::optional<PosCustomerEntity> preselected;
    // Called with the normalised phone and the chosen customer, if any; the modal closes after it.
    std::function<QCoro::Task<>(QString phoneNumber, std::optional<PosCustomerEntity> selected)> onContinue;
    std::function<void()> onClear;
    // The server's customer search; none leaves the local suggestions.
    std::function<QCoro::Task<Result<std::vector<PosCustomerEntity>>>(QString query)> searchRemote;
    Clock* clock = nullptr;  // the run's; required
};

// A creation form's submit: the normalised phone, the trimmed names and e-mail; answers an error
// text, or none when the modal may close.
using PosCustomerSubmit =
    std::function<QCoro::Task<std::optional<QString>>(QString phone, QString firstName, QString lastName, QString email)>;

// The first customer whose phone key equals the key; none for an empty key.
std::optional<PosCustomerEntity> customerWithPhoneKey(const std::vector<PosCustomerEntity>& customers,
                                                      const QString& key);
// Up to `limit` customers, in order, whose phone key holds the key of the text.
std::vector<PosCustomerEntity> phoneSuggestions(const std::vector<PosCustomerEntity>& customers, const QString& text,
                                                std::size_t limit = 3);

// Each completes when its modal has closed.
QCoro::Task<> PosSelectCustomerModal(QWidget* context, PosSelectCustomerInput input);
// An error answer shows as an error toast and keeps the modal open.
QCoro::Task<> PosCustomerNotFoundModal(QWidget* context, QString phone, PosCustomerSubmit submit);
// An error answer shows under the fields; none shows the success toast and closes the modal.
QCoro::Task<> PosAddCustomerModal(QWidget* context, PosCustomerSubmit submit);
