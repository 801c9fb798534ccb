// Tasks: the REST answers decoded into entities, and the realtime task and comment payloads, whose
// decoder answers a value or an error text and never throws.
#include "features/task_management/data/mappers/task_payload_decoder.h"
#include "features/task_management/data/models/task_model.h"
#include "features/task_management/data/models/to_entity_extentions.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The payload decoder is called outside fuzz::decodes because it reports failure in its
    // answer: an exception from the call below would leave this function uncaught.
    const QJsonValue value = fuzz::json(data, size);
    (void)task_payload_decoder::comment(value);
    // These two mappers take any JSON value, so they are tried on the whole input, arrays and
    // plain values included, before the pass over its objects.
    fuzz::decodes([&] { (void)toEntity(CommentsResponseMapper::fromMap(value)); });
    fuzz::decodes([&] { (void)toEntity(CommentModelMapper::fromMap(value)); });
    fuzz::forEachObject(value, [](const QJsonObject& o) {
        (void)task_payload_decoder::task(o);
        (void)task_payload_decoder::comment(o);
        // In each of these lambdas toEntity runs only on a model that fromMap could build; a throw
        // from either leaves the remaining decoders to run.
        fuzz::decodes([&] { (void)toEntity(TasksResponse::fromMap(o)); });
        fuzz::decodes([&] { (void)toEntity(ShowTaskResponse::fromMap(o)); });
        fuzz::decodes([&] { (void)toEntity(UpdateTaskResponse::fromMap(o)); });
        fuzz::decodes([&] { (void)toEntity(TaskDropdownResponse::fromMap(o)); });
        fuzz::decodes([&] { (void)toEntity(TaskModelMapper::fromMap(o)); });
        fuzz::decodes([&] { (void)toEntity(TasksListModelMapper::fromMap(o)); });
        fuzz::decodes([&] { (void)toEntity(DropdownsMapper::fromMap(o)); });
        fuzz::decodes([&] { (void)toEntity(FileModelMapper::fromMap(o)); });
    });
    return 0;
}
