#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <expected>

#include "features/task_management/domain/entities/task_entity.h"

// The task and comment records of a realtime message, or why they do not decode.
namespace task_payload_decoder {

std::expected<TaskEntity, QString> task(const QJsonObject& record);
std::expected<CommentEntity, QString> comment(const QJsonValue& record);

}  // namespace task_payload_decoder
