/*
 * Loads a sheet of named text styles from a JSON content file and hands out a style's fields by
 * name. RegisterTextStyles installs the loader; ExpandTextStyle gets the sheet from the engine's
 * assets and looks up the name. Mistakes in the sheet are collected in a LoadReport and mark it as
 * broken, while mistakes in using a style go to the caller's LoadContext.
 */
#include "platform/ui/text_style.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/data/component_registry.h"
#include "platform/data/content_path.h"
#include "platform/data/scene_files.h"
#include "platform/ui/text.h"

namespace cs {

namespace {
const ComponentType& TextType() {
    // The result is dereferenced unchecked, so the Text component must be registered before a
    // sheet is loaded.
    return *ComponentRegistry::Global().Find("Text");
}

}  // namespace

// Every style's fields read into a label of its own, so a bad value is told once, in the sheet's file.
std::shared_ptr<TextStyleSheet> LoadTextStyleSheet(Engine& engine, const std::filesystem::path& dir,
                                                   LoadReport& report) {
    // The caller gets a sheet in every case, never null; it stays empty when the document is
    // absent or is not an object.
    auto sheet = std::make_shared<TextStyleSheet>();
    const std::optional<Json> doc = LoadContentJson(dir, TextStyleSheet::kFile, report);
    if (!doc) return sheet;
    if (!doc->is_object()) {
        report.Add(TextStyleSheet::kFile, "", "field-type", Expected("an object of named styles", *doc));
        return sheet;
    }
    LoadContext ctx(engine, report, TextStyleSheet::kFile, dir);
    for (const auto& [name, fields] : doc->items()) {
        ctx.SetLocation(name, "", "");
        if (!fields.is_object()) {
            ctx.Problem("field-type", Expected("an object of Text fields", fields));
            continue;
        }
        // Only used to check the values: each field's read reports bad ones through ctx, and the
        // label is then thrown away.
        Text scratch;
        for (const auto& [key, value] : fields.items()) {
            ctx.SetLocation(name, "", key);
            // Shorthand fields and "text" itself are refused along with names that Text does not
            // have.
            const FieldInfo* field = TextType().FindField(key);
            if (!field || field->shorthand || key == "text")
                ctx.Problem("unknown-field",
                            "a text style sets Text's fields but its text and style, not \"" + key + "\"");
            else
                field->read(scratch, value, ctx);
        }
        // Keeps the JSON as written, not the values read. A style with bad fields is stored too,
        // but its problems make the loader mark the whole sheet as broken.
        sheet->styles.push_back({name, std::make_shared<const Json>(fields)});
    }
    return sheet;
}

// The pointer leads into the styles vector, so it holds only while the sheet lives and the vector
// is unchanged.
const TextStyleSheet::Style* TextStyleSheet::Find(const std::string& name) const {
    for (const Style& s : styles)
        if (s.name == name) return &s;
    return nullptr;
}

std::string TextStyleSheet::Names() const {
    std::string out;
    for (const Style& s : styles) out += (out.empty() ? "" : ", ") + s.name;
    return out;
}

// Every failure reports a problem at the caller's location and returns null; the comma expressions
// do both in one statement.
std::shared_ptr<const Json> ExpandTextStyle(const Json& name, LoadContext& ctx) {
    if (!name.is_string()) return ctx.Problem("field-type", Expected("a text style name", name)), nullptr;
    const std::string n = name.get<std::string>();
    const auto sheet = ctx.engine().assets().Find<TextStyleSheet>(TextStyleSheet::kAsset);
    // A broken sheet refuses every name, including styles that were read without a problem.
    if (!sheet || sheet->broken)
        return ctx.Problem("unknown-style", "no text style \"" + n + "\": " + TextStyleSheet::kFile +
                                                " cannot be loaded (the log says why)"),
               nullptr;
    const TextStyleSheet::Style* style = sheet->Find(n);
    if (!style)
        return ctx.Problem("unknown-style", "unknown text style \"" + n + "\" (" + TextStyleSheet::kFile +
                                                " has " + sheet->Names() + ")"),
               nullptr;
    // Shares ownership, so the fields stay valid even if the sheet is dropped.
    return style->fields;
}

void RegisterTextStyles() {
    RegisterContentAssetKind("styles", [](Engine& engine, const std::filesystem::path& dir) {
        // The loader runs after this callback has returned, so it holds a copy of dir and a plain
        // pointer to the engine, which must outlive it.
        Engine* e = &engine;
        // A broken sheet is kept too: its problems are logged once, not at every label naming it.
        engine.assets().SetLoader<TextStyleSheet>(
            [e, dir](const std::string& name) -> std::shared_ptr<TextStyleSheet> {
                if (name != TextStyleSheet::kAsset) return nullptr;
                LoadReport report;
                std::shared_ptr<TextStyleSheet> sheet = LoadTextStyleSheet(*e, dir, report);
                // Set before the sheet is handed over, since ExpandTextStyle decides by this flag.
                sheet->broken = !report.ok();
                report.LogErrors();
                return sheet;
            });
    });
}

}  // namespace cs
