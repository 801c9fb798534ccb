/*
 * Demangles a type's name through the C++ ABI and cuts the qualification in front of its outermost
 * name.
 */
#include "core/helpers/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

QString typeNameOf(const std::type_info& type) {
    int status = 0;
    // The demangled buffer comes from malloc, so free must release it; if demangling fails, the
    // raw name is used.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    QString name = QString::fromUtf8(status == 0 && demangled ? demangled.get() : type.name());
    // Drop namespaces and template arguments' qualification only at the top level.
    const qsizetype angle = name.indexOf(u'<');
    // Searching only before '<' turns a::Box<b::Item> into Box<b::Item> rather than "Item>".
    const QString head = angle < 0 ? name : name.left(angle);
    const qsizetype colons = head.lastIndexOf(QStringLiteral("::"));
    return colons < 0 ? name : name.mid(colons + 2);
}
