#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <stdexcept>

#include "core/helpers/type_name.h"

// A lookup made below no provider of the type: the widget is placed outside its scope.
// what() is "out_of_scope: " followed by the message.
class ScopeError : public std::invalid_argument {
public:
    // What the missing provider is: a plain provided object, or a scope with aspects.
    enum class Kind { widget, model };

    static constexpr auto name = "out_of_scope";

    explicit ScopeError(const QString& typeName, Kind kind = Kind::widget)
        : std::invalid_argument(QStringLiteral("%1: %2").arg(QLatin1StringView(name), messageFor(typeName, kind)).toStdString()),
          typeName_(typeName),
          kind_(kind) {}

    // "Out of scope, not found inherited widget a SettingsScope of the exact type"
    static QString messageFor(const QString& typeName, Kind kind) {
        return QStringLiteral("Out of scope, not found inherited %1 a %2 of the exact type")
            .arg(kind == Kind::model ? QStringLiteral("model") : QStringLiteral("widget"), typeName);
    }

    QString message() const { return messageFor(typeName_, kind_); }
    const QString& typeName() const { return typeName_; }
    Kind kind() const { return kind_; }

private:
    QString typeName_;
    Kind kind_;
};

// Objects an ancestor widget provides to its descendants, found along the parent chain (a
// widget's parent object is its parent widget).
class Scope {
public:
    template <class T>
    static void provide(QObject* owner, T* object) {
        owner->setProperty(key<T>().constData(), QVariant::fromValue(static_cast<void*>(object)));
    }

    // An object placed away from where it was opened (a modal route on the window's overlay
    // host) finds what its opener finds: past the object's own providers the lookup goes on at
    // the opener, and along the object's parents again once the opener is gone.
    static void continueAt(QObject* object, QObject* opener) {
        object->setProperty(openerKey(), QVariant::fromValue(QPointer<QObject>(opener)));
    }

    // Only ancestors holding the key among their dynamic properties are asked for it, which
    // spares the walk over each class's declared properties that a plain property() makes.
    template <class T>
    static T* maybeOf(const QObject* widget) {
        const QByteArray& name = key<T>();
        const QObject* w = widget;
        while (w) {
            const QList<QByteArray> names = w->dynamicPropertyNames();
            if (names.contains(name)) return static_cast<T*>(w->property(name.constData()).value<void*>());
            const QObject* opener = names.contains(openerKey()) ? w->property(openerKey()).value<QPointer<QObject>>().data() : nullptr;
            w = opener ? opener : w->parent();
        }
        return nullptr;
    }

    // Throws ScopeError when nothing above the widget provides a T.
    template <class T>
    static T& of(const QObject* widget, ScopeError::Kind kind = ScopeError::Kind::widget) {
        if (T* found = maybeOf<T>(widget)) return *found;
        throw ScopeError(typeNameOf<T>(), kind);
    }

private:
    static constexpr const char* openerKey() { return "_scope_opener"; }
    // Built once per type.
    template <class T>
    static const QByteArray& key() {
        static const QByteArray name = "_scope_" + QByteArray(typeid(T).name());
        return name;
    }
};
