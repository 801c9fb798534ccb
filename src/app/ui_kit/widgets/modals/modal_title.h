#pragma once

#include <QString>
#include <functional>

class QWidget;

// Keeps the title (and the suffix after it, when given) of the modal that holds `content` in
// the current language: the header takes the texts again on each language change.
using ModalTitleText = std::function<QString(bool arabic)>;
void followModalTitle(QWidget* content, ModalTitleText title, ModalTitleText suffix = {});
// The same for a fixed pair of texts.
void followModalTitle(QWidget* content, const char16_t* en, const char16_t* ar);
