#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

#include "core/helpers/ordered_json.h"
#include "core/networking/multipart_form.h"

namespace delivery {

// Completes an order with the customer's payment method and one-time code.
struct CompleteOrderParams {
    qint64 orderId = 0;
    QString customerPaymentMethod;  // "cash" or "credit"
    QString otp;

    CompleteOrderParams copyWith(std::optional<QString> newOtp = {}) const {
        return CompleteOrderParams{orderId, customerPaymentMethod, newOtp ? *newOtp : otp};
    }
    // {"order_id", "customer_payment_method", "otp"}, in this order.
    OrderedJsonObject toJson() const;
    bool operator==(const CompleteOrderParams&) const = default;
    QString describe() const;  // the code masked
};

// A delivery issue: the order's id as decimal text and the reason.
struct OrderIssueParam {
    QString orderId;
    QString issue;

    OrderedJsonObject toJson() const;
    bool operator==(const OrderIssueParam&) const = default;
    QString describe() const;
};

// The photo that cannot be sent: gone, unreadable, not an image, or too large.
class PhotoUnreadableError : public std::runtime_error {
public:
    explicit PhotoUnreadableError(bool tooLarge)
        : std::runtime_error(tooLarge ? "the photo is too large" : "the photo cannot be read"), tooLarge(tooLarge) {}
    bool tooLarge;
};

// Proof of delivery: the sub-order (or order) and the photo on disk ("" for none).
struct OrderUploadPodParams {
    static constexpr qint64 kMaxPhotoBytes = 20LL * 1024 * 1024;

    qint64 id = 0;
    QString filePath;

    // "sub_order_id" (or "order_id") and, with a photo, the file part "file" under the file's own
    // name, typed by its content and read from disk when sent. A photo that is not a readable
    // image of at most 20 MB raises PhotoUnreadableError.
    MultipartForm toJson(bool isSub = false) const;
    bool operator==(const OrderUploadPodParams&) const = default;
    QString describe() const;
};

}  // namespace delivery
