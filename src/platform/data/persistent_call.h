#pragma once
// A call wired in data, e.g. a button's click listener:
//   {"target": "/Canvas/Tabs", "component": "TabGroup", "method": "Select", "argument": 1}
// "component": "GameObject" reaches the object itself ("SetActive" with a boolean). The method
// must be declared in the component's field table; the argument is read with the codec of the
// method's parameter type. A call whose target is gone does nothing.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/destroyed_call_check.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/data/field_codec_fwd.h"
#include "platform/data/json.h"

namespace cs {

class LoadContext;
class DumpContext;

struct PersistentCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    std::function<void()> invoke;                           // bound when loaded
    std::function<Json(const DumpContext&)> writeArgument;  // null: the method takes none

    // Calls the wired method; nothing while the call is unbound.
    void Invoke() const {
        if (!invoke) return;
        if (DestroyedCallCheck::Enabled())
            if (GameObject* t = target.Get()) DestroyedCallCheck::Note(*t, "a call wired in data");
        invoke();
    }
};

template <>
struct FieldCodec<PersistentCall> {
    struct Decoded {
        std::string target, component, method;
        std::shared_ptr<const Json> argument;  // read by the method's codec for each copy
    };
    static std::string Kind() { return "call"; }
    static bool Decode(const Json& j, Decoded& out, LoadContext& ctx, const std::string& at);
    // Resolves the target in the copy and binds the method.
    static bool Apply(const Decoded& d, PersistentCall& out, LoadContext& ctx, const std::string& at);
    static bool Read(const Json& j, PersistentCall& out, LoadContext& ctx, const std::string& at) {
        Decoded d;
        return Decode(j, d, ctx, at) && Apply(d, out, ctx, at);
    }
    static Json Write(const PersistentCall& v, const DumpContext& d);
};

}  // namespace cs
