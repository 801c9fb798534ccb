#pragma once

#include <QWidget>
#include <memory>

class CloseSessionValues;
class KitText;
class PosSessionGateBloc;
class QAbstractButton;
class QLineEdit;

// The close-session sheet's second page: the employee id and the PIN, sent with the counted
// cash and the note to the gate. The PIN field masks, cannot be copied or dragged, and is
// emptied when the page goes.
class CloseSessionPinPage : public QWidget {
    Q_OBJECT
public:
    CloseSessionPinPage(std::shared_ptr<PosSessionGateBloc> gate, CloseSessionValues& values,
                        QWidget* parent = nullptr);
    ~CloseSessionPinPage() override;

    QLineEdit* employeeField() const { return employee_; }
    QLineEdit* pinField() const { return pin_; }
    QAbstractButton* submitButton() const { return submit_; }
    QAbstractButton* backButton() const { return back_; }
    QString employeeError() const;
    QString pinError() const;
    bool isSubmitting() const { return submitting_; }
    bool canSubmit() const;

    // Empties both fields and their errors.
    void reset();
    void submit();

Q_SIGNALS:
    void backRequested();
    // The gate closed the session.
    void closed();

private:
    QWidget* fieldGroup(const QString& en, const QString& ar, QWidget* field, KitText* error);
    void render();
    void gateChanged();

    std::shared_ptr<PosSessionGateBloc> gate_;
    CloseSessionValues& values_;
    bool submitting_ = false;
    QAbstractButton* back_ = nullptr;
    KitText* title_ = nullptr;
    KitText* prompt_ = nullptr;
    QLineEdit* employee_ = nullptr;
    QLineEdit* pin_ = nullptr;
    KitText* employeeError_ = nullptr;
    KitText* pinError_ = nullptr;
    QAbstractButton* submit_ = nullptr;
};
