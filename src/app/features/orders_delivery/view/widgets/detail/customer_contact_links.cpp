/*
 * Turns a stored phone number into tel: and whatsapp: links and hands them to a LinkOpener. Both
 * actions pass through openChecked(); whatsapp() returns its result, while call() drops it.
 */
#include "features/orders_delivery/view/widgets/detail/customer_contact_links.h"

#include <QDesktopServices>
#include <QRegularExpression>

#include "core/constant/kit_texts.h"

namespace delivery {

bool DesktopLinkOpener::open(const QUrl& url) { return QDesktopServices::openUrl(url); }

CustomerContactLinks::CustomerContactLinks(std::shared_ptr<LinkOpener> opener, QString companyNameAr,
                                           QString companyNameEn)
    : opener_(std::move(opener)), companyNameAr_(std::move(companyNameAr)), companyNameEn_(std::move(companyNameEn)) {}

QUrl CustomerContactLinks::callUrl(const QString& phone) {
    const QString number = phone.startsWith(u'+') ? phone : u'+' + phone;
    // The "+" is left unescaped and other special characters are encoded: "20 55" becomes
    // tel:+20%2055.
    return QUrl(QStringLiteral("tel:") + QString::fromLatin1(QUrl::toPercentEncoding(number, "+")));
}

// Keeps digits and plus signs only, then makes sure of a leading plus: "20 (55) 1-2" becomes
// "+205512".
QString CustomerContactLinks::whatsappPhone(const QString& phone) {
    static const QRegularExpression other(QStringLiteral("[^0-9+]"));
    QString number = phone;
    number.remove(other);
    return number.startsWith(u'+') ? number : u'+' + number;
}

QUrl CustomerContactLinks::whatsappUrl(const QString& phone, const QString& message) {
    // Encoding the message keeps an "&" or line break in it from ending the text parameter.
    const QByteArray text = "whatsapp://send?phone=" + whatsappPhone(phone).toLatin1() + "&text=" +
                            QUrl::toPercentEncoding(message);
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

QString CustomerContactLinks::message(bool onSite) const {
    return whatsUpMsgSentToCustomer(onSite, companyNameAr_, companyNameEn_);
}

// Returns false without calling the opener if there is none, the URL is invalid or the scheme is
// another one.
bool CustomerContactLinks::openChecked(const QUrl& url) const {
    const QString scheme = url.scheme();
    if (!opener_ || !url.isValid() || (scheme != QLatin1String("tel") && scheme != QLatin1String("whatsapp"))) return false;
    return opener_->open(url);
}

void CustomerContactLinks::call(const QString& phone) const { (void)openChecked(callUrl(phone)); }

bool CustomerContactLinks::whatsapp(const QString& phone, bool onSite) const {
    return openChecked(whatsappUrl(phone, message(onSite)));
}

}  // namespace delivery
