#pragma once

#include <algorithm>
#include <exception>
#include <iterator>
#include <vector>

#include "core/helpers/work_pool.h"

// Maps the positions 0 .. count - 1 through `mapOne` into a container, in order, in slices run on
// the work pool (the calling thread takes its share and waits for the rest). When a position
// throws, the first one that does (in order) throws its own error once every slice has ended.
// A count within one slice is mapped on the calling thread alone. `mapOne` must be safe to run
// on several threads at once.
template <class Container, class MapOne>
Container mapInSlices(qsizetype count, MapOne mapOne, qsizetype sliceSize = 25) {
    Container out;
    out.reserve(count);
    if (count <= sliceSize) {
        for (qsizetype i = 0; i < count; ++i) out.push_back(mapOne(i));
        return out;
    }
    struct Slice {
        qsizetype begin = 0;
        qsizetype end = 0;
        Container values;
        std::exception_ptr error;
    };
    std::vector<Slice> slices;
    slices.reserve(static_cast<std::size_t>((count + sliceSize - 1) / sliceSize));
    for (qsizetype begin = 0; begin < count; begin += sliceSize)
        slices.push_back({begin, std::min(count, begin + sliceSize), {}, nullptr});
    work_pool::forEach(slices, [&mapOne](Slice& slice) {
        try {
            slice.values.reserve(slice.end - slice.begin);
            for (qsizetype i = slice.begin; i < slice.end; ++i) slice.values.push_back(mapOne(i));
        } catch (...) {
            slice.error = std::current_exception();
        }
    });
    for (Slice& slice : slices) {
        if (slice.error) std::rethrow_exception(slice.error);
        std::move(slice.values.begin(), slice.values.end(), std::back_inserter(out));
    }
    return out;
}
