/*
 * Turns a material document into a Material, checking it on the way. Problems go to the load
 * report through a LoadContext, and apart from a document that is not an object, checking
 * continues after a problem so that one load can list several. The material is handed out only if
 * the report did not grow; registration makes this function the loader for the "materials" kind.
 */
#include "platform/render/material_file.h"

#include "platform/core/engine.h"
#include "platform/data/content_path.h"
#include "platform/data/field_codec.h"
#include "platform/data/load_context.h"
#include "platform/data/scene_files.h"
#include "platform/data/template.h"

namespace cs {
namespace {

// Reads one of the property tables ("floats", "colors", "textures") with the field codecs.
template <class T, class Codec>
void ReadProperties(const Json& doc, const char* key, LoadContext& ctx,
                    void (Material::*set)(const std::string&, T), Material& m) {
    // Each table is optional; an absent one leaves the material's properties as they are.
    if (!doc.contains(key)) return;
    const Json& table = doc[key];
    if (!table.is_object())
        return ctx.Problem("field-type", std::string("\"") + key + "\" is an object of property values");
    for (auto& [property, value] : table.items()) {
        T v{};
        // The setter runs only when the codec accepts the value, so one bad entry is skipped and
        // the rest of the table is still read.
        if (Codec::Read(value, v, ctx, property + ": ")) (m.*set)(property, v);
    }
}

}  // namespace

std::shared_ptr<Material> MaterialFromJson(Engine& engine, const std::string& name, const Json& doc,
                                           const std::string& file, LoadReport& report) {
    const TemplateLibrary* lib = engine.FindService<TemplateLibrary>();
    const std::filesystem::path contentDir = lib ? lib->contentDir() : std::filesystem::path();
    LoadContext ctx(engine, report, file, contentDir);
    ctx.SetLocation("", "Material", "");
    // The report may already hold entries from other files, so success is judged by growth from
    // this count, not by emptiness.
    const size_t before = report.size();
    if (!doc.is_object()) {
        ctx.Problem("file-type", "a material file is an object with a \"shader\"");
        return nullptr;
    }
    for (const std::string& key : UnknownKeys(doc, {"shader", "floats", "colors", "textures"}))
        ctx.Problem("unknown-field", "unknown field \"" + key + "\"");
    auto m = std::make_shared<Material>();
    m->SetName(name);
    // Order matters: presence, then type, then the string itself, so the value is read as a string
    // only once it is known to be one.
    if (!doc.contains("shader") || !doc["shader"].is_string() || doc["shader"].get<std::string>().empty()) {
        ctx.Problem("missing-field", "a material needs its \"shader\"");
    } else {
        m->SetShader(doc["shader"].get<std::string>());
        // Shaders are named by path ("shaders/shine") with or without their ".frag".
        std::string why;
        auto path = ResolveContentPath(contentDir, m->shader(), &why);
        auto frag = ResolveContentPath(contentDir, m->shader() + ".frag", &why);
        std::error_code ec;
        // Without a TemplateLibrary service the content folder is empty and this check is skipped.
        // Otherwise "shaders/shine" passes if either "shaders/shine" or "shaders/shine.frag" is a
        // regular file; a folder of that name does not count.
        if (!contentDir.empty() && !(path && std::filesystem::is_regular_file(*path, ec)) &&
            !(frag && std::filesystem::is_regular_file(*frag, ec)))
            ctx.Problem("shader-file", "no shader \"" + m->shader() + "\" (or \"" + m->shader() +
                                           ".frag\") in the content folder");
    }
    ReadProperties<float, FieldCodec<float>>(doc, "floats", ctx, &Material::SetFloat, *m);
    ReadProperties<glm::vec4, FieldCodec<glm::vec4>>(doc, "colors", ctx, &Material::SetColor, *m);
    ReadProperties<std::string, PictureCodec>(doc, "textures", ctx, &Material::SetTexture, *m);
    // Even an unknown key reported above withholds the material, though its other values were
    // read.
    return report.size() == before ? m : nullptr;
}

void RegisterMaterialFiles() {
    RegisterContentAssetType<Material>("materials", MaterialFromJson);
}

}  // namespace cs
