#pragma once

#include <QString>
#include <QUrl>
#include <memory>

namespace delivery {

// The operating system's opener of "tel" and "whatsapp" links; answers whether anything opened
// the link. Only these two schemes pass; nothing goes through a shell.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual bool open(const QUrl& url) = 0;
};

// QDesktopServices::openUrl.
class DesktopLinkOpener final : public LinkOpener {
public:
    bool open(const QUrl& url) override;
};

// The customer's two links, built from the stored phone number (never logged): a call, and a
// WhatsApp message that greets in the active company's names.
class CustomerContactLinks {
public:
    CustomerContactLinks(std::shared_ptr<LinkOpener> opener, QString companyNameAr, QString companyNameEn);

    // "tel:" and the number with one "+" in front; nothing else changes.
    static QUrl callUrl(const QString& phone);
    // Digits and "+" only, with a "+" in front; no country code is inferred.
    static QString whatsappPhone(const QString& phone);
    // "whatsapp://send?phone=<number>&text=<message as one URI component>".
    static QUrl whatsappUrl(const QString& phone, const QString& message);
    QString message(bool onSite) const;

    // Opens the call link; the answer is ignored.
    void call(const QString& phone) const;
    // Opens the WhatsApp link; false when nothing opened it.
    bool whatsapp(const QString& phone, bool onSite) const;

private:
    bool openChecked(const QUrl& url) const;

    std::shared_ptr<LinkOpener> opener_;
    QString companyNameAr_;
    QString companyNameEn_;
};

}  // namespace delivery
