/*
 * Runs the record mappers and the entity conversion inside try blocks, so an exception derived
 * from std::exception becomes the error text of a std::expected, and one bad realtime record
 * cannot throw into its receiver.
 */
#include "features/task_management/data/mappers/task_payload_decoder.h"

#include <exception>

#include "features/task_management/data/models/to_entity_extentions.h"

namespace task_payload_decoder {

std::expected<TaskEntity, QString> task(const QJsonObject& record) {
    try {
        return toEntity(TaskModelMapper::fromMap(record));
    } catch (const std::exception& e) {
        return std::unexpected(QString::fromUtf8(e.what()));
    }
}

std::expected<CommentEntity, QString> comment(const QJsonValue& record) {
    try {
        return toEntity(CommentModelMapper::fromMap(record));
    } catch (const std::exception& e) {
        return std::unexpected(QString::fromUtf8(e.what()));
    }
}

}  // namespace task_payload_decoder
