/*
 * Holds a region code and a national number and signals a change of either. Both are stored as
 * given, without trimming or checking.
 */
#pragma once

#include <QObject>
#include <QString>

// The phone field's value: the chosen country and the national number typed, owned by the
// field's owner.
class PhoneController : public QObject {
    Q_OBJECT
public:
    explicit PhoneController(QString regionCode = QStringLiteral("SA"), QString nationalNumber = {},
                             QObject* parent = nullptr)
        : QObject(parent), region_(std::move(regionCode)), national_(std::move(nationalNumber)) {}

    QString regionCode() const { return region_; }
    QString nationalNumber() const { return national_; }
    // The value is stored before the signal goes out, so a slot that reads the controller sees the
    // new one.
    void setRegionCode(const QString& region) {
        if (region == region_) return;
        region_ = region;
        Q_EMIT countryChanged(region_);
    }
    // An equal value emits nothing, which ends the loop when a view writes back what it was just
    // told.
    void setNationalNumber(const QString& number) {
        if (number == national_) return;
        national_ = number;
        Q_EMIT numberChanged(national_);
    }

Q_SIGNALS:
    void countryChanged(const QString& regionCode);
    void numberChanged(const QString& nationalNumber);

private:
    QString region_;
    QString national_;
};
