#pragma once
// Component types that content files may name, each with its field table declared once:
//
//   RegisterComponent<Image>("Image")
//       .Picture("picture", &Image::picture)
//       .Field("material", &Image::material)
//       .Field("color", &Image::color)
//       .Method("SetFill", &Image::SetFill);
//
// The table gives loading (with problems reported per field), the wiring of calls in data
// (buttons' click listeners) and the dump. Registration is an explicit call (e.g. the game's
// RegisterGameComponents()), so nothing depends on static initialisers surviving the link;
// registering a name again replaces the earlier entry.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/data/field_codec.h"
#include "platform/data/persistent_call.h"
#include "platform/data/record_types.h"

namespace cs {

// A field's value decoded from its JSON once, set on each copy of a template built again.
using FieldApply = std::function<bool(Component&, LoadContext&)>;

struct FieldInfo {
    std::string name;
    std::string kind;  // for messages: "number", "list of object path", ...
    std::function<bool(Component&, const Json&, LoadContext&)> read;
    // The value decoded (Staged, field_codec.h); null, with the problem reported, when it does not.
    std::function<FieldApply(const Json&, LoadContext&)> decode;
    std::function<Json(const Component&, const DumpContext&)> write;  // null: a shorthand, never dumped
    // Sets other fields (a preset, a named style): read before the component's other fields, so
    // a field written beside it wins.
    bool shorthand = false;
};

struct MethodInfo {
    std::string name;
    std::string argumentKind;  // empty: no argument
    std::function<bool(Component&, const Json&, LoadContext&, PersistentCall&)> bind;
};

struct ComponentType {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::function<std::unique_ptr<Component>()> make;  // null: cannot be made from data
    std::function<Component*(GameObject&)> find;       // first component of this type or derived
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<std::function<void(Component&, LoadContext&)>> checks;  // after all fields are set
    bool placesObject = false;  // positions its object itself (rect transforms): dumps omit "position"

    // The field content files write as `n`; null if the type has none.
    const FieldInfo* FindField(const std::string& n) const;
    // The method content files call as `n`; null if the type has none.
    const MethodInfo* FindMethod(const std::string& n) const;
};

class ComponentRegistry {
  public:
    // The table every scene file is read with.
    static ComponentRegistry& Global();
    // Adds a type, or replaces the one of the same name (registering again is safe).
    ComponentType& Add(ComponentType t);
    // The type content files name `name`; null if none is registered.
    const ComponentType* Find(const std::string& name) const;
    // The entry registered for exactly this dynamic type.
    const ComponentType* FindExact(std::type_index type) const;
    // The entry of the component's own dynamic type; null if it is not registered.
    const ComponentType* FindFor(const Component& c) const { return FindExact(std::type_index(typeid(c))); }
    // Every registered type name, for messages that list them.
    std::vector<std::string> Names() const;
    // Counts registrations: what was decoded against older entries is decoded again.
    std::uint64_t generation() const { return generation_; }

  private:
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::uint64_t generation_ = 0;
};

namespace detail {
template <class A>
struct MethodArg {
    using Stored = std::decay_t<A>;
    static const Stored& Pass(const Stored& s) { return s; }
};
template <class X>
struct MethodArg<X*> {
    using Stored = Ref<X>;
    static X* Pass(const Stored& s) { return s.Get(); }
};
}  // namespace detail

template <class C>
class ComponentTypeBuilder {
  public:
    // Adds fields, methods and checks to the registered type `t`.
    explicit ComponentTypeBuilder(ComponentType& t) : t_(t) {}

    // A field read and written with FieldCodec<T>.
    template <class T, class B>
    requires std::is_base_of_v<B, C> ComponentTypeBuilder& Field(const std::string& name, T B::*member) {
        return Accessor<T, FieldCodec<T>>(name, [member](C& c) -> T& { return c.*member; });
    }
    // A field reached through an accessor (members of members, e.g. a button's click calls).
    template <class T, class Codec = FieldCodec<T>>
    ComponentTypeBuilder& Accessor(const std::string& name, std::function<T&(C&)> get) {
        FieldInfo f;
        f.name = name;
        f.kind = Codec::Kind();
        f.read = [get](Component& c, const Json& j, LoadContext& ctx) {
            NoteFieldReadFromJson();
            return Codec::Read(j, get(dynamic_cast<C&>(c)), ctx, "");
        };
        f.decode = [get](const Json& j, LoadContext& ctx) -> FieldApply {
            using S = Staged<Codec, T>;
            typename S::Decoded value{};
            if (!S::Decode(j, value, ctx, "")) return nullptr;
            return [get, value = std::move(value)](Component& c, LoadContext& ctx) {
                return S::Apply(value, get(static_cast<C&>(c)), ctx, "");
            };
        };
        f.write = [get](const Component& c, const DumpContext& d) {
            return Codec::Write(get(const_cast<C&>(dynamic_cast<const C&>(c))), d);
        };
        AddField(std::move(f));
        return *this;
    }
    // A field that stands for other fields' values (a preset, a named style; see
    // FieldInfo::shorthand): `expand` gives them as an object of this type's fields, or null with
    // the problem reported. Dumps write the fields it set.
    ComponentTypeBuilder& Shorthand(
        const std::string& name, const std::string& kind,
        std::function<std::shared_ptr<const Json>(const Json&, LoadContext&)> expand) {
        FieldInfo f;
        f.name = name;
        f.kind = kind;
        f.shorthand = true;
        const ComponentType* type = &t_;
        f.read = [type, expand](Component& c, const Json& j, LoadContext& ctx) {
            const std::shared_ptr<const Json> fields = expand(j, ctx);
            if (!fields) return false;
            bool ok = true;
            for (const auto& [k, v] : fields->items()) {
                const FieldInfo* field = type->FindField(k);
                ok = field && field->read(c, v, ctx) && ok;
            }
            return ok;
        };
        // Expanded when the template is decoded, so a copy applies the fields' decoded values.
        f.decode = [type, expand](const Json& j, LoadContext& ctx) -> FieldApply {
            const std::shared_ptr<const Json> fields = expand(j, ctx);
            if (!fields) return nullptr;
            std::vector<FieldApply> applies;
            for (const auto& [k, v] : fields->items()) {
                const FieldInfo* field = type->FindField(k);
                FieldApply apply = field && field->decode ? field->decode(v, ctx) : nullptr;
                if (!apply) return nullptr;
                applies.push_back(std::move(apply));
            }
            return [applies = std::move(applies)](Component& c, LoadContext& ctx) {
                bool ok = true;
                for (const FieldApply& apply : applies) ok = apply(c, ctx) && ok;
                return ok;
            };
        };
        AddField(std::move(f));
        return *this;
    }
    // A picture field: "emoji:<glyph>" or a content file, checked when the content loads.
    template <class B>
    requires std::is_base_of_v<B, C> ComponentTypeBuilder& Picture(const std::string& name,
                                                                   std::string B::*member) {
        return Accessor<std::string, PictureCodec>(name,
                                                   [member](C& c) -> std::string& { return c.*member; });
    }
    // A field naming one content record as {"category": name, "id": N} (record_types.h).
    template <class T, class B>
    requires std::is_base_of_v<B, C> ComponentTypeBuilder& Record(const std::string& name, T B::*member) {
        return Accessor<T, RecordCodec<T>>(name, [member](C& c) -> T& { return c.*member; });
    }
    // A field holding a list of content records.
    template <class T, class B>
    requires std::is_base_of_v<B, C> ComponentTypeBuilder& Records(const std::string& name,
                                                                   std::vector<T> B::*member) {
        return Accessor<std::vector<T>, RecordListCodec<T>>(
            name, [member](C& c) -> std::vector<T>& { return c.*member; });
    }

    // A method data may call (button listeners): no parameter or one of a type with a codec
    // (pointers to objects and components are written as paths).
    template <class R, class B, class... A>
    requires std::is_base_of_v<B, C> ComponentTypeBuilder& Method(const std::string& name, R (B::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "data-wired methods take at most one parameter");
        MethodInfo m;
        m.name = name;
        if constexpr (sizeof...(A) == 0) {
            m.bind = [fn](Component& target, const Json& arg, LoadContext& ctx, PersistentCall& call) {
                if (!arg.is_null()) return ctx.Problem("method takes no argument"), false;
                Ref<C> self(dynamic_cast<C*>(&target));
                call.invoke = [self, fn] {
                    if (C* c = self.Get()) (c->*fn)();
                };
                call.writeArgument = nullptr;
                return true;
            };
        } else {
            using Arg = detail::MethodArg<A...>;
            using Stored = typename Arg::Stored;
            m.argumentKind = FieldCodec<Stored>::Kind();
            m.bind = [fn](Component& target, const Json& arg, LoadContext& ctx, PersistentCall& call) {
                Stored v{};
                if (!FieldCodec<Stored>::Read(arg, v, ctx, "argument: ")) return false;
                Ref<C> self(dynamic_cast<C*>(&target));
                call.invoke = [self, fn, v] {
                    if (C* c = self.Get()) (c->*fn)(Arg::Pass(v));
                };
                call.writeArgument = [v](const DumpContext& d) { return FieldCodec<Stored>::Write(v, d); };
                return true;
            };
        }
        for (auto& old : t_.methods)
            if (old.name == name) return old = std::move(m), *this;
        t_.methods.push_back(std::move(m));
        return *this;
    }

    // Checks run once every field of the tree is set (e.g. required wiring).
    ComponentTypeBuilder& Check(std::function<void(C&, LoadContext&)> check) {
        t_.checks.push_back([check](Component& c, LoadContext& ctx) { check(dynamic_cast<C&>(c), ctx); });
        return *this;
    }
    // Takes over the fields, methods and checks of a registered base type.
    template <class Base>
    ComponentTypeBuilder& Inherit() {
        static_assert(std::is_base_of_v<Base, C>);
        if (const ComponentType* b = ComponentRegistry::Global().FindExact(std::type_index(typeid(Base)))) {
            for (auto& f : b->fields) AddField(f);
            for (auto& m : b->methods) t_.methods.push_back(m);
            for (auto& c : b->checks) t_.checks.push_back(c);
            t_.placesObject = t_.placesObject || b->placesObject;
        }
        return *this;
    }
    // Says the type positions its object itself (scene dumps leave out "position").
    ComponentTypeBuilder& PlacesObject() {
        t_.placesObject = true;
        return *this;
    }

  private:
    void AddField(FieldInfo f) {
        for (auto& old : t_.fields)
            if (old.name == f.name) return void(old = std::move(f));
        t_.fields.push_back(std::move(f));
    }
    ComponentType& t_;
};

// Makes type C known to content files as `name` (replacing an earlier one); chain the builder's calls for its
// fields.
template <class C>
ComponentTypeBuilder<C> RegisterComponent(const std::string& name) {
    static_assert(std::is_base_of_v<Component, C>);
    ComponentType t;
    t.name = name;
    t.type = std::type_index(typeid(C));
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
        t.make = [] { return std::unique_ptr<Component>(new C()); };
    t.find = [](GameObject& go) -> Component* { return go.GetComponent<C>(); };
    return ComponentTypeBuilder<C>(ComponentRegistry::Global().Add(std::move(t)));
}

}  // namespace cs
