/*
 * Keeps the global tables that content files are read against, and holds the field decoding that
 * is not in the headers. Decoding has two stages: Decode checks the JSON alone, then Apply
 * resolves objects, components and pictures for the tree being built. For a call in data, Apply
 * finds the component type in the registry, then its method, whose bind fills in the callable. A
 * type must therefore be registered before a call naming it is applied.
 */
#include "platform/data/component_registry.h"

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/data/content_path.h"
#include "platform/data/template.h"

namespace cs {

EnumNames& EnumNames::Global() {
    static EnumNames names;
    return names;
}

RecordTypes& RecordTypes::Global() {
    static RecordTypes types;
    return types;
}

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

// Replacing assigns into the existing object, so its address stays the same and pointers to it,
// such as the one a Shorthand field captures, keep working. The earlier fields, methods and checks
// are dropped, and the generation rises whether the name is new or not.
ComponentType& ComponentRegistry::Add(ComponentType t) {
    ++generation_;
    for (auto& old : types_)
        if (old->name == t.name) {
            *old = std::move(t);
            return *old;
        }
    // Each entry is its own allocation, so growing the vector moves the owning pointers but not
    // the types, and the returned reference stays good.
    types_.push_back(std::make_unique<ComponentType>(std::move(t)));
    return *types_.back();
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

// A derived type does not match its base's entry. If one C++ type is registered under two names,
// the earlier entry is returned.
const ComponentType* ComponentRegistry::FindExact(std::type_index type) const {
    for (auto& t : types_)
        if (t->type == type) return t.get();
    return nullptr;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& t : types_) out.push_back(t->name);
    return out;
}

const FieldInfo* ComponentType::FindField(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* ComponentType::FindMethod(const std::string& n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

// --- codecs ------------------------------------------------------------------------------

std::string JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

std::string Expected(const std::string& what, const Json& found) {
    return "wrong type: expected " + what + ", found " + JsonTypeName(found);
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// A colour string fills four floats whatever n is, so a caller passing colour needs room for four.
// A list that fails midway leaves its earlier elements in out; the vector codec reads into a
// temporary, so its field stays unchanged.
bool ReadFloats(const Json& j, float* out, int n, LoadContext& ctx, const std::string& at, bool colour) {
    if (colour && j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float v[4] = {1, 1, 1, 1};
            bool ok = true;
            // Two digits make one channel: "#ff8000" gives 255/255, 128/255 and 0, and alpha keeps
            // its initial 1. With nine characters a fourth pass sets alpha.
            for (size_t i = 1, k = 0; i + 1 < s.size(); i += 2, ++k) {
                const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
                if (hi < 0 || lo < 0)
                    ok = false;
                else
                    v[k] = float(hi * 16 + lo) / 255.f;
            }
            if (ok) {
                for (int i = 0; i < 4; ++i) out[i] = v[i];
                return true;
            }
        }
        // A wrong length, a missing # and a bad digit all end here, so a malformed colour string
        // never reaches the list check.
        ctx.Problem(at + "colour \"" + s + "\" is not #rrggbb or #rrggbbaa");
        return false;
    }
    // The length must match exactly: [1, 0, 0] is refused as a colour although "#ff0000" is
    // accepted, and the message then ends "found a list of 3".
    if (!j.is_array() || int(j.size()) != n) {
        ctx.Problem("field-type", at +
                                      Expected(colour ? "a colour ([r, g, b, a] or \"#rrggbbaa\")"
                                                      : "a list of " + std::to_string(n) + " numbers",
                                               j) +
                                      (j.is_array() ? " of " + std::to_string(j.size()) : ""));
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!j[size_t(i)].is_number()) {
            ctx.Problem("field-type",
                        at + "element " + std::to_string(i) + ": " + Expected("a number", j[size_t(i)]));
            return false;
        }
        out[i] = j[size_t(i)].get<float>();
    }
    return true;
}

GameObject* FieldCodec<Ref<GameObject>>::ResolveWithPrefix(const std::string& path, LoadContext& ctx,
                                                           const std::string& at) {
    // ResolveObject may report a problem itself. Comparing the count before and after adds the
    // general message only when it returned null silently, so one bad path is not reported twice.
    const size_t before = ctx.problemCount();
    GameObject* go = ctx.ResolveObject(path);
    if (!go && ctx.problemCount() == before)
        ctx.Problem("dangling-reference", at + "dangling reference: no object at \"" + path + "\"");
    return go;
}

bool PictureCodec::Decode(const Json& j, Decoded& out, LoadContext& ctx, const std::string& at) {
    if (!j.is_string()) return ctx.Problem("field-type", at + Expected("a picture name", j)), false;
    out = j.get<std::string>();
    return true;
}

// An empty name passes as no picture. The field changes only when the check succeeds.
bool PictureCodec::Apply(const Decoded& name, std::string& out, LoadContext& ctx, const std::string& at) {
    std::string why;
    if (!ctx.engine().Service<CheckedPictures>().Check(ctx.contentDir(), name, &why))
        return ctx.Problem("asset-path", at + why), false;
    out = name;
    return true;
}

bool FieldCodec<PersistentCall>::Decode(const Json& j, Decoded& out, LoadContext& ctx,
                                        const std::string& at) {
    if (!j.is_object())
        return ctx.Problem("field-type", at + Expected("a call {target, component, method, argument}", j)),
               false;
    // A misspelt key is an error: "arg" is reported instead of the call quietly losing its
    // argument.
    for (auto& [k, v] : j.items())
        if (k != "target" && k != "component" && k != "method" && k != "argument")
            return ctx.Problem("unknown-field", at + "unknown key \"" + k + "\" in a call"), false;
    if (!j.contains("target") || !j["target"].is_string() || !j.contains("method") ||
        !j["method"].is_string())
        return ctx.Problem(at + "a call needs \"target\" (object path) and \"method\""), false;
    out.target = j["target"].get<std::string>();
    out.component = j.value("component", std::string("GameObject"));
    out.method = j["method"].get<std::string>();
    // A missing argument and an explicit null become the same null value, which methods without a
    // parameter require. Copies of the decoded call share this one JSON.
    out.argument = std::make_shared<const Json>(j.contains("argument") ? j["argument"] : Json(nullptr));
    return true;
}

bool FieldCodec<PersistentCall>::Apply(const Decoded& d, PersistentCall& out, LoadContext& ctx,
                                       const std::string& at) {
    const std::string& comp = d.component;
    const std::string& method = d.method;
    static const Json kNone;
    const Json& arg = d.argument ? *d.argument : kNone;
    if (!arg.is_null()) NoteFieldReadFromJson();
    GameObject* go = FieldCodec<Ref<GameObject>>::ResolveWithPrefix(d.target, ctx, at);
    if (!go) return false;
    // Filled in separately and moved into out at the end, so a failure in any later step leaves
    // the caller's value as it was.
    PersistentCall call;
    call.target = go;
    call.component = comp;
    call.method = method;
    if (comp == "GameObject") {
        if (method != "SetActive") return ctx.Problem(at + "unknown method GameObject." + method), false;
        bool v = false;
        if (!FieldCodec<bool>::Read(arg, v, ctx, at + "argument: ")) return false;
        // The callable keeps a Ref, not the raw pointer, and asks it each time it runs, doing
        // nothing when Get returns null.
        Ref<GameObject> target(go);
        call.invoke = [target, v] {
            if (GameObject* g = target.Get()) g->SetActive(v);
        };
        call.writeArgument = [v](const DumpContext&) { return Json(v); };
    } else {
        const ComponentType* type = ComponentRegistry::Global().Find(comp);
        if (!type) return ctx.Problem(at + "unknown component \"" + comp + "\" in a call"), false;
        const MethodInfo* m = type->FindMethod(method);
        if (!m) return ctx.Problem(at + "unknown method " + comp + "." + method), false;
        Component* c = type->find(*go);
        if (!c)
            return ctx.Problem("dangling-reference",
                               at + "dangling reference: \"" + d.target + "\" has no " + comp),
                   false;
        if (!m->bind(*c, arg, ctx, call)) return false;
    }
    out = std::move(call);
    return true;
}

Json FieldCodec<PersistentCall>::Write(const PersistentCall& v, const DumpContext& d) {
    Json o = Json::object();
    o["target"] = d.PathOf(v.target.Get());
    o["component"] = v.component;
    o["method"] = v.method;
    // Methods without a parameter leave writeArgument empty, so the key is omitted and reading the
    // dump back yields the null they expect.
    if (v.writeArgument) o["argument"] = v.writeArgument(d);
    return o;
}

}  // namespace cs
