#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

// A list that copies by sharing: states that hold a long list (a catalog's 100,000 items) are
// copied at every event, and each copy of the list itself would be a copy of every element.
// The elements never change once made; a new list is a new value. Two lists made from one are
// equal without comparing their elements.
template <class T>
class SharedList {
public:
    SharedList() = default;
    SharedList(std::vector<T> values)  // NOLINT: a list reads as the vector it was made from
        : values_(values.empty() ? nullptr : std::make_shared<const std::vector<T>>(std::move(values))) {}
    SharedList(std::initializer_list<T> values) : SharedList(std::vector<T>(values)) {}

    const std::vector<T>& vector() const { return values_ ? *values_ : none(); }
    operator const std::vector<T>&() const { return vector(); }  // NOLINT

    auto begin() const { return vector().begin(); }
    auto end() const { return vector().end(); }
    std::size_t size() const { return vector().size(); }
    bool empty() const { return vector().empty(); }
    const T& operator[](std::size_t index) const { return vector()[index]; }
    const T& at(std::size_t index) const { return vector().at(index); }
    const T& front() const { return vector().front(); }
    const T& back() const { return vector().back(); }
    // Whether both were made from one list (then they are equal without a look at the elements).
    bool sharesWith(const SharedList& other) const { return values_ == other.values_; }

    bool operator==(const SharedList& other) const { return sharesWith(other) || vector() == other.vector(); }
    bool operator==(const std::vector<T>& other) const { return vector() == other; }

private:
    static const std::vector<T>& none() {
        static const std::vector<T> empty;
        return empty;
    }

    std::shared_ptr<const std::vector<T>> values_;
};
