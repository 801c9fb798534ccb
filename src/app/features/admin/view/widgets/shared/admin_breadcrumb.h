#pragma once

#include <QStringList>
#include <QWidget>

class KitText;

// The "Admin settings" trail heading the admin sections: a gear, "Admin settings", then a
// chevron and each text of the trail; the last text is emphasised.
class AdminBreadcrumb : public QWidget {
public:
    explicit AdminBreadcrumb(QStringList trail, QWidget* parent = nullptr);

    // The texts as shown, "Admin settings" first.
    QStringList shownTexts() const;
    const QStringList& trail() const { return trail_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    QStringList trail_;
    KitText* root_;
};

// Whether fixed admin labels show in Arabic where the widget stands (the localizations are not
// the English ones).
namespace admin_ui {
bool arabicLabels(const QWidget* widget);
// The English or the Arabic text by the widget's localizations.
QString tr(const QWidget* widget, const char* en, const char* ar);
// The language code of the widget's locale ("en" or "ar"): the key of names and server texts.
QString languageCode(const QWidget* widget);
}  // namespace admin_ui
