/*
 * Gathers the record schemas of the content files and passes them to one formatter, which returns
 * the whole reference as text. The loaders' tables come first, in the order they are appended,
 * followed by one record for each component type that can be made, built here from the registry.
 */
#include "content_fields.h"

#include <algorithm>
#include <vector>

#include "ads/ad_configuration.h"
#include "catalogue/content_loader.h"
#include "content_components.h"
#include "packs/cardpack_definition.h"
#include "platform/anim/animator_controller.h"
#include "platform/data/component_registry.h"
#include "platform/data/record_schema.h"
#include "platform/fsm/flow_graph.h"
#include "trading/trade_card_pools.h"

namespace cs {

namespace {

// A component's table as a record: its fields by name and type (scenes and templates set them).
std::vector<RecordSchema> ComponentRecords() {
    // Registration comes before the names are read, since a type not yet registered would be
    // missing from the reference.
    RegisterContentComponents();
    std::vector<std::string> names = ComponentRegistry::Global().Names();
    // Sorting makes the text independent of the registry's own order, so it changes only when the
    // content does.
    std::sort(names.begin(), names.end());
    std::vector<RecordSchema> out;
    for (const std::string& name : names) {
        const ComponentType* type = ComponentRegistry::Global().Find(name);
        if (!type->make) continue;  // a base type: its fields are listed with the types built on it
        RecordSchema r;
        r.name = "component " + name;
        r.doc = "`{\"type\": \"" + name + "\", ...}` in an object's `components`.";
        for (const FieldInfo& f : type->fields) r.fields.push_back({f.name, f.kind, "", "", {}, "", false});
        // A method Open on type Door with argument kind "string" becomes the note: calls in data
        // may name `Door.Open` (argument: string). With an empty kind the bracket is left out.
        for (const MethodInfo& m : type->methods)
            r.notes.push_back("calls in data may name `" + name + "." + m.name + "`" +
                              (m.argumentKind.empty() ? "" : " (argument: " + m.argumentKind + ")"));
        out.push_back(std::move(r));
    }
    return out;
}

void Append(std::vector<const RecordSchema*>& to, const std::vector<const RecordSchema*>& records) {
    to.insert(to.end(), records.begin(), records.end());
}

}  // namespace

std::string ContentFieldReference() {
    std::vector<const RecordSchema*> records;
    Append(records, CatalogueRecords());
    Append(records, CardpackRecords());
    Append(records, TradePoolRecords());
    Append(records, AdsRecords());
    Append(records, FlowGraphRecords());
    Append(records, AnimatorControllerRecords());
    // The list holds pointers into this vector, so it must be complete before addresses are taken
    // and must live until FieldReference returns.
    const std::vector<RecordSchema> components = ComponentRecords();
    for (const RecordSchema& c : components) records.push_back(&c);
    return FieldReference(
        "Content fields",
        "Every field of the content files, as the game reads them: its type, its default when it is left "
        "out, and its rules. A field that is not listed is refused (typos are reported, not ignored); a "
        "refused value keeps the default. Problems read `file: where: rule: message`, where is the "
        "record's path in the file and its field (`pools[0].datas[1]: image`).\n\n"
        "Written by `cardsmith content-fields > docs/CONTENT_FIELDS.md`; a test fails when this file is "
        "out of date.",
        records);
}

}  // namespace cs
