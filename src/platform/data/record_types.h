#pragma once
// Content records (catalogue entries) referred to as {"category": "...", "id": N}. The game
// registers how a record type is found and described; platform code knows no record type.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/data/field_codec.h"

namespace cs {

template <class T>
struct RecordType {
    // Fills `out` for (category, id); false with the reason when there is no such record.
    std::function<bool(Engine&, const std::string& category, int id, T& out, std::string* why)> resolve;
    // The (category, id) a record is written as; an empty category writes "no record" (null).
    std::function<std::pair<std::string, int>(const T&)> describe;
};

class RecordTypes {
  public:
    // The table the record fields of content files are read with.
    static RecordTypes& Global();
    // Says how records of type T are found and written (the game registers its record types).
    template <class T>
    void Register(RecordType<T> type) {
        types_[std::type_index(typeid(T))] = std::make_shared<RecordType<T>>(std::move(type));
    }
    // How records of type T are found; null when T was never registered.
    template <class T>
    const RecordType<T>* Find() const {
        auto it = types_.find(std::type_index(typeid(T)));
        return it == types_.end() ? nullptr : static_cast<const RecordType<T>*>(it->second.get());
    }

  private:
    std::map<std::type_index, std::shared_ptr<void>> types_;
};

template <class T>
struct RecordCodec {
    struct Decoded {
        bool none = true;  // null: no record
        std::string category;
        int id = 0;
    };
    // "<Type> record".
    static std::string Kind() { return SimpleTypeName(typeid(T)) + " record"; }
    // {"category": name, "id": N}, or null for none; an unknown record is a dangling reference.
    static bool Decode(const Json& j, Decoded& out, LoadContext& ctx, const std::string& at) {
        if (!RecordTypes::Global().Find<T>())
            return ctx.Problem(at + "no resolver is registered for " + Kind() + "s"), false;
        if (j.is_null()) return out = {}, true;  // no record
        if (!j.is_object() || !j.contains("category") || !j.contains("id") || !j["category"].is_string() ||
            !j["id"].is_number_integer())
            return ctx.Problem("field-type", at + Expected("{\"category\": name, \"id\": integer}", j)),
                   false;
        out = {false, j["category"].get<std::string>(), j["id"].get<int>()};
        return true;
    }
    // Records resolve in the engine's catalogue, for each copy.
    static bool Apply(const Decoded& d, T& out, LoadContext& ctx, const std::string& at) {
        const RecordType<T>* type = RecordTypes::Global().Find<T>();
        if (!type) return ctx.Problem(at + "no resolver is registered for " + Kind() + "s"), false;
        if (d.none) return out = T{}, true;
        std::string why;
        T made{};
        if (!type->resolve(ctx.engine(), d.category, d.id, made, &why))
            return ctx.Problem("dangling-reference", at + "dangling record reference: " + why), false;
        out = std::move(made);
        return true;
    }
    static bool Read(const Json& j, T& out, LoadContext& ctx, const std::string& at) {
        Decoded d;
        return Decode(j, d, ctx, at) && Apply(d, out, ctx, at);
    }
    // The record's {"category", "id"}; null for none or an unregistered type.
    static Json Write(const T& v, const DumpContext&) {
        const RecordType<T>* type = RecordTypes::Global().Find<T>();
        if (!type) return nullptr;
        auto [category, id] = type->describe(v);
        if (category.empty()) return nullptr;
        Json o = Json::object();
        o["category"] = category;
        o["id"] = id;
        return o;
    }
};

template <class T>
struct RecordListCodec : ListCodec<T, RecordCodec<T>> {
    // "list of <Type> records".
    static std::string Kind() { return "list of " + RecordCodec<T>::Kind() + "s"; }
};

}  // namespace cs
