#pragma once

#include <QFrame>
#include <functional>

class QLineEdit;
class QListWidget;

// The phone field's country list, shown inside the window over its content, with a filter
// line; picking a country or pressing outside closes it.
class CountryPickerPopup : public QFrame {
public:
    CountryPickerPopup(QWidget* window, std::function<void(const QString& regionCode)> onPicked);
    // Opens it under `anchor` (or centred when there is no room).
    void openBelow(const QWidget* anchor);
    QListWidget* list() const { return list_; }
    QLineEdit* filter() const { return filter_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fill(const QString& filter);
    std::function<void(const QString&)> onPicked_;
    QLineEdit* filter_;
    QListWidget* list_;
};
