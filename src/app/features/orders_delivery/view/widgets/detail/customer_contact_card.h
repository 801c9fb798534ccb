#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>
#include <functional>
#include <memory>

class KitText;

namespace delivery {

class CustomerContactLinks;

// A small round button: the icon in primary on the given background.
class ContactButton : public QAbstractButton {
public:
    ContactButton(QString icon, std::function<QColor(const QWidget*)> background, std::function<void()> onTap,
                  QWidget* parent = nullptr);
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
    std::function<QColor(const QWidget*)> background_;
};

// The customer's row: avatar, name, phone as stored and, when shown, the WhatsApp and call
// buttons. A WhatsApp link nothing opens gives "WhatsApp is not installed".
class CustomerContactCard : public QWidget {
public:
    CustomerContactCard(QString name, QString phone, bool showContactButtons, bool onSite,
                        std::shared_ptr<const CustomerContactLinks> links, QWidget* parent = nullptr);

    QAbstractButton* whatsappButton() const { return whatsapp_; }
    QAbstractButton* callButton() const { return call_; }
    void openWhatsapp();
    void call();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();

    QString name_;
    QString phone_;
    bool onSite_;
    std::shared_ptr<const CustomerContactLinks> links_;
    KitText* nameText_;
    KitText* phoneText_;
    QAbstractButton* whatsapp_ = nullptr;
    QAbstractButton* call_ = nullptr;
};

}  // namespace delivery
