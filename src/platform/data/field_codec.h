#pragma once
// How a field's value is read from and written to a content file, chosen by the field's C++
// type: numbers, strings, booleans, vectors and colours (arrays, or "#rrggbb[aa]" for colours),
// enumerations (names from DefineEnum, or integers), lists, references to objects and
// components by path, to templates by name, and to named assets of any type the engine's
// AssetRegistry holds. Readers report problems on the LoadContext and return false.
#include <climits>
#include <cmath>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/observable_int.h"
#include "platform/data/enum_names.h"
#include "platform/data/field_codec_fwd.h"
#include "platform/data/json.h"
#include "platform/data/load_context.h"
#include "platform/data/template.h"

namespace cs {

template <class T>
Json DumpContext::AssetName(const T* asset) const {
    if (!asset || !assets_) return nullptr;
    std::string found;
    assets_->ForEach<T>([&](const std::string& n, const std::shared_ptr<T>& a) {
        if (a.get() == asset && found.empty()) found = n;
    });
    return found.empty() ? Json(nullptr) : Json(found);
}

// "a boolean", "an integer", "a string", ...: a JSON value's type as messages name it.
std::string JsonTypeName(const Json& j);
// "expected <what>, found <json type>"
std::string Expected(const std::string& what, const Json& found);

// A template built again reads no JSON: each field's value is decoded once, when the template is
// first built, and applied to every copy (Staged<Codec, T>). A codec whose value depends on
// neither the tree being built nor the engine says so with `kPlainValue` (the value read is
// copied); one that does defines `Decoded` with Decode (the JSON part, once) and Apply (what
// depends on the copy and the engine: object paths, names of assets, templates and records). Any
// other codec keeps the JSON and reads it again for each copy.
template <class Codec>
concept PlainValueCodec = requires {
    requires Codec::kPlainValue;
};
template <class Codec>
concept StagedCodec = requires {
    typename Codec::Decoded;
};

template <class Codec, class T>
struct StagedValue {
    using type = std::conditional_t<PlainValueCodec<Codec>, T, Json>;
};
template <StagedCodec Codec, class T>
struct StagedValue<Codec, T> {
    using type = typename Codec::Decoded;
};

template <class Codec, class T>
struct Staged {
    using Decoded = typename StagedValue<Codec, T>::type;
    static bool Decode(const Json& j, Decoded& d, LoadContext& ctx, const std::string& at) {
        if constexpr (StagedCodec<Codec>) {
            return Codec::Decode(j, d, ctx, at);
        } else if constexpr (PlainValueCodec<Codec>) {
            return Codec::Read(j, d, ctx, at);
        } else {
            d = j;
            return true;
        }
    }
    static bool Apply(const Decoded& d, T& out, LoadContext& ctx, const std::string& at) {
        if constexpr (StagedCodec<Codec>) {
            return Codec::Apply(d, out, ctx, at);
        } else if constexpr (PlainValueCodec<Codec>) {
            out = d;
            return true;
        } else {
            NoteFieldReadFromJson();
            return Codec::Read(d, out, ctx, at);
        }
    }
};

template <>
struct FieldCodec<bool> {
    static constexpr bool kPlainValue = true;
    static std::string Kind() { return "boolean"; }
    static bool Read(const Json& j, bool& out, LoadContext& ctx, const std::string& at) {
        // There is no conversion from numbers or text: 0, 1 and "true" are all refused.
        if (!j.is_boolean()) return ctx.Problem("field-type", at + Expected("a boolean", j)), false;
        out = j.get<bool>();
        return true;
    }
    static Json Write(const bool& v, const DumpContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr bool kPlainValue = true;
    static std::string Kind() { return "integer"; }
    static bool Read(const Json& j, T& out, LoadContext& ctx, const std::string& at) {
        // Widening first lets one range check serve signed and unsigned fields: for an 8-bit
        // unsigned field both 300 and -1 fall outside 0 to 255.
        long double v;
        // Unsigned numbers are fetched as such because a value above the long long maximum would
        // not survive a signed read. Numbers written with a fraction part are accepted when it is
        // zero, so 3.0 reads as 3 and 3.5 is refused.
        if (j.is_number_integer())
            v = j.is_number_unsigned() ? (long double)j.get<unsigned long long>()
                                       : (long double)j.get<long long>();
        else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>())
            v = j.get<double>();
        else
            return ctx.Problem("field-type", at + Expected("an integer", j)), false;
        // Must come before the cast, since converting a floating value that does not fit the
        // integer type is undefined behaviour.
        if (v < (long double)std::numeric_limits<T>::min() || v > (long double)std::numeric_limits<T>::max())
            return ctx.Problem(at + "integer " + j.dump() + " out of range"), false;
        out = static_cast<T>(v);
        return true;
    }
    static Json Write(const T& v, const DumpContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr bool kPlainValue = true;
    static std::string Kind() { return "number"; }
    static bool Read(const Json& j, T& out, LoadContext& ctx, const std::string& at) {
        if (!j.is_number()) return ctx.Problem("field-type", at + Expected("a number", j)), false;
        // Integers are accepted too, and the value is rounded to what T can hold: 16777217 becomes
        // 16777216 in a float.
        out = j.get<T>();
        return true;
    }
    static Json Write(const T& v, const DumpContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static constexpr bool kPlainValue = true;
    static std::string Kind() { return "string"; }
    static bool Read(const Json& j, std::string& out, LoadContext& ctx, const std::string& at) {
        if (!j.is_string()) return ctx.Problem("field-type", at + Expected("a string", j)), false;
        out = j.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v, const DumpContext&) { return v; }
};

// Reads `n` numbers from a list (or, for a colour, "#rrggbb[aa]") into `out`; false after reporting.
bool ReadFloats(const Json& j, float* out, int n, LoadContext& ctx, const std::string& at, bool colour);

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static constexpr bool kPlainValue = true;
    static std::string Kind() { return N == 4 ? "colour or 4-vector" : std::to_string(N) + "-vector"; }
    static bool Read(const Json& j, V& out, LoadContext& ctx, const std::string& at) {
        // Four slots cover the largest glm vector. The local buffer keeps whatever ReadFloats
        // wrote before failing away from the field, and the last argument allows the colour form
        // for 4-vectors alone.
        float tmp[4];
        if (!ReadFloats(j, tmp, N, ctx, at, N == 4)) return false;
        for (int i = 0; i < N; ++i) out[i] = tmp[i];
        return true;
    }
    // Colours are written as four numbers too, never as a hex string.
    static Json Write(const V& v, const DumpContext&) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr bool kPlainValue = true;
    static std::string Kind() { return "enumeration"; }
    static bool Read(const Json& j, E& out, LoadContext& ctx, const std::string& at) {
        // Null when DefineEnum was not called for exactly this type. A string is then refused by
        // the last return, which asks for an integer.
        const auto* names = EnumNames::Global().Find(std::type_index(typeid(E)));
        if (j.is_string() && names) {
            // The match is exact, including case. On failure the message lists the names in table
            // order, so the author of the data can pick one.
            for (auto& [v, n] : *names)
                if (n == j.get<std::string>()) return out = static_cast<E>(v), true;
            std::string known;
            for (auto& [v, n] : *names) known += (known.empty() ? "" : ", ") + n;
            return ctx.Problem(at + "unknown value \"" + j.get<std::string>() + "\" (one of " + known + ")"),
                   false;
        }
        if (j.is_number_integer()) {
            const long long v = j.get<long long>();
            // With a table, an integer must be one of its values: if 0 and 1 are named, 2 is
            // refused. Combined flags therefore need an entry of their own. Without a table any
            // integer is cast as it is.
            if (names) {
                bool found = false;
                for (auto& p : *names) found = found || p.first == v;
                if (!found) return ctx.Problem(at + "no enumeration value " + std::to_string(v)), false;
            }
            out = static_cast<E>(v);
            return true;
        }
        return ctx.Problem("field-type", at + Expected(names ? "a value name" : "an integer", j)), false;
    }
    static Json Write(const E& v, const DumpContext&) {
        // The first entry with the value wins, so if two names share a value, both can be read but
        // the dump shows the earlier one.
        if (const auto* names = EnumNames::Global().Find(std::type_index(typeid(E))))
            for (auto& [n, s] : *names)
                if (n == static_cast<long long>(v)) return s;
        // Reached when the type has no table or the value is not in it; the dump then shows the
        // number.
        return static_cast<long long>(v);
    }
};

// A list whose elements go through the codec Element (fields, or records of the catalogue). A
// list with a bad element is reported element by element and leaves the field as it was.
template <class T, class Element>
struct ListCodec {
    using Decoded = std::vector<typename Staged<Element, T>::Decoded>;
    // "list of <element kind>".
    static std::string Kind() { return "list of " + Element::Kind(); }
    static bool Decode(const Json& j, Decoded& out, LoadContext& ctx, const std::string& at) {
        if (!j.is_array()) return ctx.Problem("field-type", at + Expected("a list", j)), false;
        out.assign(j.size(), {});
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i)
            ok = Staged<Element, T>::Decode(j[i], out[i], ctx, at + "element " + std::to_string(i) + ": ") &&
                 ok;
        return ok;
    }
    // Every element or none: a bad element is reported with its index and the field keeps its value.
    static bool Apply(const Decoded& d, std::vector<T>& out, LoadContext& ctx, const std::string& at) {
        std::vector<T> made;
        bool ok = true;
        for (size_t i = 0; i < d.size(); ++i) {
            T v{};
            if (Staged<Element, T>::Apply(d[i], v, ctx, at + "element " + std::to_string(i) + ": "))
                made.push_back(std::move(v));
            else
                ok = false;
        }
        if (ok) out = std::move(made);
        return ok;
    }
    static bool Read(const Json& j, std::vector<T>& out, LoadContext& ctx, const std::string& at) {
        if (!j.is_array()) return ctx.Problem("field-type", at + Expected("a list", j)), false;
        std::vector<T> made;
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            T v{};
            if (Element::Read(j[i], v, ctx, at + "element " + std::to_string(i) + ": "))
                made.push_back(std::move(v));
            else
                ok = false;
        }
        if (ok) out = std::move(made);
        return ok;
    }
    // The elements, each as Element writes it.
    static Json Write(const std::vector<T>& v, const DumpContext& d) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(Element::Write(e, d));
        return a;
    }
};

// Works to any depth through the element codec: the kind of a vector of vectors of int is "list of
// list of integer".
template <class T>
struct FieldCodec<std::vector<T>> : ListCodec<T, FieldCodec<T>> {};

// An object by path.
template <>
struct FieldCodec<Ref<GameObject>> {
    using Decoded = std::optional<std::string>;  // the path; none for null
    static std::string Kind() { return "object path"; }
    static bool Decode(const Json& j, Decoded& out, LoadContext& ctx, const std::string& at) {
        if (j.is_null()) return out = std::nullopt, true;
        if (!j.is_string()) return ctx.Problem("field-type", at + Expected("an object path", j)), false;
        out = j.get<std::string>();
        return true;
    }
    static bool Apply(const Decoded& path, Ref<GameObject>& out, LoadContext& ctx, const std::string& at) {
        if (!path) return out = nullptr, true;
        GameObject* go = ResolveWithPrefix(*path, ctx, at);
        if (!go) return false;
        out = go;
        return true;
    }
    static bool Read(const Json& j, Ref<GameObject>& out, LoadContext& ctx, const std::string& at) {
        Decoded path;
        return Decode(j, path, ctx, at) && Apply(path, out, ctx, at);
    }
    static Json Write(const Ref<GameObject>& v, const DumpContext& d) { return d.PathOf(v.Get()); }
    static GameObject* ResolveWithPrefix(const std::string& path, LoadContext& ctx, const std::string& at);
};

// A component by the path of its object (the first component of that type there).
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    using Decoded = std::optional<std::string>;
    static std::string Kind() { return "path of an object with " + SimpleTypeName(typeid(C)); }
    static bool Decode(const Json& j, Decoded& out, LoadContext& ctx, const std::string& at) {
        return FieldCodec<Ref<GameObject>>::Decode(j, out, ctx, at);
    }
    static bool Apply(const Decoded& path, Ref<C>& out, LoadContext& ctx, const std::string& at) {
        if (!path) return out = nullptr, true;
        GameObject* go = FieldCodec<Ref<GameObject>>::ResolveWithPrefix(*path, ctx, at);
        if (!go) return false;
        C* c = go->GetComponent<C>();
        if (!c)
            return ctx.Problem("dangling-reference", at + "dangling reference: \"" + *path + "\" has no " +
                                                         SimpleTypeName(typeid(C))),
                   false;
        out = c;
        return true;
    }
    static bool Read(const Json& j, Ref<C>& out, LoadContext& ctx, const std::string& at) {
        Decoded path;
        return Decode(j, path, ctx, at) && Apply(path, out, ctx, at);
    }
    static Json Write(const Ref<C>& v, const DumpContext& d) {
        return v ? d.PathOf(&v->gameObject()) : Json(nullptr);
    }
};

// A template by name.
template <>
struct FieldCodec<std::shared_ptr<Template>> {
    using Decoded = std::optional<std::string>;  // the name; none for null
    static std::string Kind() { return "template name"; }
    static bool Decode(const Json& j, Decoded& out, LoadContext& ctx, const std::string& at) {
        if (j.is_null()) return out = std::nullopt, true;
        if (!j.is_string()) return ctx.Problem("field-type", at + Expected("a template name", j)), false;
        out = j.get<std::string>();
        return true;
    }
    static bool Apply(const Decoded& name, std::shared_ptr<Template>& out, LoadContext& ctx,
                      const std::string& at) {
        if (!name) return out = nullptr, true;
        const size_t before = ctx.problemCount();
        std::string why;
        auto t = ctx.FindTemplate(*name, &why);
        if (!t) {
            if (ctx.problemCount() == before)
                ctx.Problem("missing-template",
                            at + "missing template \"" + *name + "\"" + (why.empty() ? "" : ": " + why));
            return false;
        }
        out = std::move(t);
        return true;
    }
    static bool Read(const Json& j, std::shared_ptr<Template>& out, LoadContext& ctx, const std::string& at) {
        Decoded name;
        return Decode(j, name, ctx, at) && Apply(name, out, ctx, at);
    }
    static Json Write(const std::shared_ptr<Template>& v, const DumpContext&) {
        return v ? Json(v->name()) : Json(nullptr);
    }
};

// Shared values are made on first request, so every user of a name shares one instance.
template <>
struct FieldCodec<std::shared_ptr<ObservableInt>> {
    using Decoded = std::optional<std::string>;
    static std::string Kind() { return "shared value name"; }
    static bool Decode(const Json& j, Decoded& out, LoadContext& ctx, const std::string& at) {
        if (j.is_null()) return out = std::nullopt, true;
        if (!j.is_string() || j.get<std::string>().empty())
            return ctx.Problem("field-type", at + Expected("a shared value name", j)), false;
        out = j.get<std::string>();
        return true;
    }
    static bool Apply(const Decoded& name, std::shared_ptr<ObservableInt>& out, LoadContext& ctx,
                      const std::string&) {
        out = name ? SharedInt(ctx.engine().assets(), *name) : nullptr;
        return true;
    }
    static bool Read(const Json& j, std::shared_ptr<ObservableInt>& out, LoadContext& ctx,
                     const std::string& at) {
        Decoded name;
        return Decode(j, name, ctx, at) && Apply(name, out, ctx, at);
    }
    static Json Write(const std::shared_ptr<ObservableInt>& v, const DumpContext& d) {
        return d.AssetName<ObservableInt>(v.get());
    }
};

// Any other named asset, found (or loaded) through the engine's AssetRegistry.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
    using Decoded = std::optional<std::string>;
    static std::string Kind() { return SimpleTypeName(typeid(T)) + " name"; }
    static bool Decode(const Json& j, Decoded& out, LoadContext& ctx, const std::string& at) {
        if (j.is_null()) return out = std::nullopt, true;
        if (!j.is_string()) return ctx.Problem("field-type", at + Expected("an asset name", j)), false;
        out = j.get<std::string>();
        return true;
    }
    static bool Apply(const Decoded& name, std::shared_ptr<T>& out, LoadContext& ctx, const std::string& at) {
        if (!name) return out = nullptr, true;
        const size_t before = ctx.problemCount();
        auto found = ctx.engine().assets().Find<T>(*name);
        if (!found) {
            if (ctx.problemCount() == before)
                ctx.Problem("missing-asset",
                            at + "missing asset \"" + *name + "\" of type " + SimpleTypeName(typeid(T)));
            return false;
        }
        out = std::move(found);
        return true;
    }
    static bool Read(const Json& j, std::shared_ptr<T>& out, LoadContext& ctx, const std::string& at) {
        Decoded name;
        return Decode(j, name, ctx, at) && Apply(name, out, ctx, at);
    }
    static Json Write(const std::shared_ptr<T>& v, const DumpContext& d) { return d.AssetName<T>(v.get()); }
};

// A picture: "emoji:<glyph>" or a PNG/SVG file inside the content directory.
struct PictureCodec {
    using Decoded = std::string;
    // "picture name".
    static std::string Kind() { return "picture name"; }
    // Refuses a name that is not an emoji or a PNG/SVG file inside the content folder.
    static bool Decode(const Json& j, Decoded& out, LoadContext& ctx, const std::string& at);
    // The engine checks each picture once (CheckedPictures): a copy reads no file.
    static bool Apply(const Decoded& name, std::string& out, LoadContext& ctx, const std::string& at);
    static bool Read(const Json& j, std::string& out, LoadContext& ctx, const std::string& at) {
        Decoded name;
        return Decode(j, name, ctx, at) && Apply(name, out, ctx, at);
    }
    // The name as it is.
    static Json Write(const std::string& v, const DumpContext&) { return v; }
};

}  // namespace cs
