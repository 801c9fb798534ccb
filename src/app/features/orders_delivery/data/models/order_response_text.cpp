// OrderResponseMapper::fromText: the active-orders reply read with simdjson straight into its models,
// by the same reader as fromMap (see DeliveryModelReader).
#include <QJsonDocument>
#include <array>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/helpers/simd_json.h"
#include "features/orders_delivery/data/models/wire_fields.h"

namespace delivery::wire {

namespace {

// An object's members with their keys, taken once for the model's lookups; the last of equal keys
// is found first. An object with more members than are held is looked up in place. The slots past
// the members are never written (most objects are small).
class IndexedObject {
public:
    IndexedObject(simd_json::Object object) : object_(object) {  // NOLINT: made where the object is read
        for (const simdjson::dom::key_value_pair field : object) {
            if (count_ == kHeld) {
                count_ = -1;
                return;
            }
            new (&slots_[std::size_t(count_)].member) Member{field.key, field.value};
            ++count_;
        }
    }
    std::optional<simd_json::Element> find(std::string_view key) const {
        if (count_ < 0) return simd_json::member(object_, key);
        for (int i = count_ - 1; i >= 0; --i)
            if (slots_[std::size_t(i)].member.key == key) return slots_[std::size_t(i)].member.value;
        return std::nullopt;
    }

private:
    struct Member {
        std::string_view key;
        simd_json::Element value;
    };
    union Slot {
        Slot() {}
        Member member;
    };
    static_assert(std::is_trivially_destructible_v<Member>);
    static constexpr int kHeld = 32;
    simd_json::Object object_;
    int count_ = 0;
    std::array<Slot, kHeld> slots_;
};

// An object as Qt's parser reads its compact text: the same object as member by member, made with
// a few allocations instead of several for each member.
QJsonObject qtObjectOf(simd_json::Object object) {
    simdjson::internal::string_builder<> text;
    text.append(object);
    const std::string_view json = text.str();
    return QJsonDocument::fromJson(QByteArray::fromRawData(json.data(), qsizetype(json.size()))).object();
}

}  // namespace

// simdjson's objects as the model reader reads them: a member's value as Qt's object would hold it
// (the last of equal keys), made into Qt's value only when it is read as one.
template <>
struct JsonSource<simd_json::Object> {
    using Held = IndexedObject;
    using Member = std::optional<simd_json::Element>;
    using List = std::vector<simd_json::Element>;

    static Member find(const IndexedObject& json, const char* key) { return json.find(key); }
    static QJsonValue value(const Member& member) {
        if (!member) return QJsonValue(QJsonValue::Undefined);
        if (member->type() == simdjson::dom::element_type::OBJECT) return qtObjectOf(simd_json::Object(*member));
        return simd_json::value(*member);
    }
    static std::optional<QString> string(const Member& member) {
        if (!member || member->type() != simdjson::dom::element_type::STRING) return std::nullopt;
        return simd_json::text(std::string_view(*member));
    }
    static std::optional<simd_json::Object> object(const Member& member) {
        if (!member || member->type() != simdjson::dom::element_type::OBJECT) return std::nullopt;
        return simd_json::Object(*member);
    }
    static std::optional<List> list(const Member& member) {
        if (!member || member->type() != simdjson::dom::element_type::ARRAY) return std::nullopt;
        const simd_json::Array array(*member);
        List elements;
        elements.reserve(array.size());
        for (const simd_json::Element element : array) elements.push_back(element);
        return elements;
    }
    static QJsonObject qtObject(simd_json::Object json) { return qtObjectOf(json); }
};

}  // namespace delivery::wire

#include "features/orders_delivery/data/models/delivery_model_reader.h"

namespace delivery {

std::optional<OrderResponse> OrderResponseMapper::fromText(QByteArrayView text,
                                                          std::shared_ptr<simd_json::ParserCache> parsers) {
    const std::unique_ptr<simd_json::Document> document = simd_json::Document::parse(text, std::move(parsers));
    if (!document || document->root().type() != simdjson::dom::element_type::OBJECT) return std::nullopt;
    const simd_json::Object root(document->root());
    return DeliveryModelReader<simd_json::Object>::orderResponse(root);
}

}  // namespace delivery
