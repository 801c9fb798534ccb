#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <optional>

// Parses a large JSON document (an object or an array) on the worker threads: its long lists and
// objects are cut at their top-level commas into slices that Qt's parser reads one each, and the
// slices are joined back in order. The value equals QJsonDocument::fromJson's. Anything this
// does not read exactly as that parser would (bad JSON, a key repeated across slices, very deep
// nesting, a byte-order mark) gives nullopt: the caller parses the whole text as usual then.
// Runs on the calling thread and the global pool; the caller waits for all slices.
namespace parallel_json {

// Slices are cut at about this many bytes; a document under two slices is not cut at all.
inline constexpr qsizetype kSliceBytes = 32 * 1024;

std::optional<QJsonValue> parse(const QByteArray& text, qsizetype sliceBytes = kSliceBytes);

}  // namespace parallel_json
