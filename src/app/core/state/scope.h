#pragma once

#include <QVariant>
#include <QWidget>
#include <stdexcept>

#include "core/helpers/type_name.h"

// Objects an ancestor widget provides to its descendants, found along the parent chain.
class Scope {
public:
    template <class T>
    static void provide(QWidget* owner, T* object) {
        owner->setProperty(key<T>().constData(), QVariant::fromValue(static_cast<void*>(object)));
    }

    template <class T>
    static T* maybeOf(const QWidget* widget) {
        for (const QWidget* w = widget; w; w = w->parentWidget()) {
            const QVariant value = w->property(key<T>().constData());
            if (value.isValid()) return static_cast<T*>(value.value<void*>());
        }
        return nullptr;
    }

    template <class T>
    static T& of(const QWidget* widget) {
        if (T* found = maybeOf<T>(widget)) return *found;
        throw std::logic_error("No " + typeNameOf<T>().toStdString() + " is provided above this widget");
    }

private:
    template <class T>
    static QByteArray key() {
        return "_scope_" + QByteArray(typeid(T).name());
    }
};
