#pragma once

#include <QString>
#include <typeinfo>

// The readable, unqualified name of a type ("SettingsLocaleChanged"), for logs and errors.
QString typeNameOf(const std::type_info& type);

template <class T>
QString typeNameOf() {
    return typeNameOf(typeid(T));
}
