#pragma once

#include <QObject>

// The tickets and chats state holder, one for the run.
class TicketChatBloc final : public QObject {
public:
    using QObject::QObject;
};
