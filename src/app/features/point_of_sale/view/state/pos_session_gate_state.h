/*
 * Defines the session gate's states as one variant of small comparable values. Only the error
 * carries data, a message in both languages; the others are told apart by their type alone, so two
 * values of the same dataless type are equal.
 */
#pragma once

#include <QString>
#include <variant>

#include "core/networking/bilingual_message.h"

struct PosSessionGateInitial {
    bool operator==(const PosSessionGateInitial&) const = default;
    QString describe() const { return QStringLiteral("PosSessionGateState.initial()"); }
};
struct PosSessionGateLoading {
    bool operator==(const PosSessionGateLoading&) const = default;
    QString describe() const { return QStringLiteral("PosSessionGateState.loading()"); }
};
struct PosSessionGateNoSession {
    bool operator==(const PosSessionGateNoSession&) const = default;
    QString describe() const { return QStringLiteral("PosSessionGateState.noSession()"); }
};
struct PosSessionGateHasSession {
    bool operator==(const PosSessionGateHasSession&) const = default;
    QString describe() const { return QStringLiteral("PosSessionGateState.hasSession()"); }
};
struct PosSessionGateError {
    BilingualMessage message;
    bool operator==(const PosSessionGateError&) const = default;
    QString describe() const {
        /* Both texts are filled in one pass, so a place mark such as %2 inside the English text
           stays as it is. */
        return QStringLiteral("PosSessionGateState.error(message: {en: %1, ar: %2})").arg(message.en, message.ar);
    }
};

using PosSessionGateState = std::variant<PosSessionGateInitial, PosSessionGateLoading, PosSessionGateNoSession,
                                         PosSessionGateHasSession, PosSessionGateError>;
