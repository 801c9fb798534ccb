#pragma once

#include <QList>
#include <QWidget>
#include <functional>

enum class BiometricType { face, fingerprint, iris, strong, weak };

// The biometric sign-in button: a Face ID picture when the platform offers face or strong
// biometrics, the fingerprint glyph otherwise. It is shown only while `available` says yes.
class BiometricButton : public QWidget {
public:
    BiometricButton(std::function<bool()> available, QList<BiometricType> availableTypes, std::function<void()> onTap,
                    QWidget* parent = nullptr);

    bool faceLayout() const;
    // Asks `available` again and shows or hides the button.
    void refresh();
    QSize sizeHint() const override { return QSize(100, 100); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<bool()> available_;
    QList<BiometricType> types_;
    std::function<void()> onTap_;
};
