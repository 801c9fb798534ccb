#pragma once

#include <QString>
#include <typeinfo>

// The readable, unqualified name of a type ("SettingsLocaleChanged"), for logs and errors.
QString typeNameOf(const std::type_info& type);

// Worked out once per type: states and events name their types on every transition.
template <class T>
QString typeNameOf() {
    static const QString name = typeNameOf(typeid(T));
    return name;
}
