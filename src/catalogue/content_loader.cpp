#include "catalogue/content_loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "catalogue/content_fields.h"
#include "catalogue/content_refs.h"
#include "catalogue/monster_data.h"

namespace cs {
namespace {

using json = Json;
using C = SpriteData::Category;
namespace fs = std::filesystem;

constexpr const char* kMaterialsFile = "catalogue/materials.json";
constexpr const char* kSkillsFile = "catalogue/skills.json";
constexpr const char* kSkillIconsFile = "catalogue/skill_icons.json";
constexpr const char* kRecipesFile = "catalogue/recipes.json";

const char* PartFile(C category) {
    switch (category) {
        case C::Img:
            return "catalogue/illustrations.json";
        case C::ImgMaterial:
            return "catalogue/effects.json";
        case C::Background:
            return "catalogue/backgrounds.json";
        case C::CardFrame:
            return "catalogue/frames.json";
        case C::ExtraItem:
            return "catalogue/extra_items.json";
    }
    return "catalogue/?";
}

std::string RecordLabel(std::size_t index) {
    return fmt::format("[{}]", index);
}
std::string RecordLabel(std::size_t index, int id) {
    return fmt::format("[{}] id {}", index, id);
}
std::string RefText(const SpriteRef& r) {
    return fmt::format("{} {}", CategoryName(r.category), r.id);
}
std::string RefText(const SpriteData& r) {
    return fmt::format("{} {}", CategoryName(r.category), r.id);
}

struct Origin {
    std::string file;
    std::string label;
};

class Loader {
  public:
    Loader(fs::path dir, const ValidationOptions& options, Catalogue& catalogue, LoadReport& report)
        : dir_(std::move(dir)), options_(options), cat_(catalogue), report_(report) {}

    void Run() {
        LoadMaterials();
        LoadSkills();
        LoadSkillIcons();
        for (C c : {C::Img, C::ImgMaterial, C::Background, C::CardFrame, C::ExtraItem}) LoadParts(c);
        CheckUniqueIds();
        CheckPlainRecords();
        CheckBundles();
        LoadRecipes();
        BuildUsageLists();
        cat_.OwnLinks(std::move(records_));
    }

  private:
    // ---- files --------------------------------------------------------------------------------
    std::optional<json> ReadFile(const std::string& rel) {
        std::optional<json> parsed = LoadContentJson(dir_, rel, report_);
        if (!parsed) failed_.insert(rel);
        return parsed;
    }

    const json* ReadArray(const std::string& rel, std::optional<json>& holder) {
        holder = ReadFile(rel);
        if (!holder) return nullptr;
        if (!holder->is_array()) {
            failed_.insert(rel);
            report_.Add(rel, "", "file-type", "the file must hold a JSON list of records");
            return nullptr;
        }
        return &*holder;
    }

    // ---- assets -------------------------------------------------------------------------------
    void CheckPicture(ContentFields& f, const std::string& field, const std::string& name) {
        std::string why;
        if (!IsValidPictureName(name, &why)) {
            f.Report("asset-path", fmt::format("\"{}\" \"{}\": {}", field, name, why));
            return;
        }
        if (options_.requirePictureFiles && !IsEmojiPicture(name)) {
            std::error_code ec;
            if (!fs::is_regular_file(dir_ / name, ec))
                f.Report("picture-file",
                         fmt::format("\"{}\" \"{}\": no such file in the content folder", field, name));
        }
    }

    bool ShaderExists(const std::string& shader) const {
        std::error_code ec;
        return fs::is_regular_file(dir_ / shader, ec) || fs::is_regular_file(dir_ / (shader + ".frag"), ec);
    }

    // ---- materials ----------------------------------------------------------------------------
    void LoadMaterials() {
        std::optional<json> holder;
        const json* list = ReadArray(kMaterialsFile, holder);
        if (!list) return;
        std::map<std::string, std::string> seen;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& rec = (*list)[i];
            if (!rec.is_object()) {
                report_.Add(kMaterialsFile, RecordLabel(i), "record-type", "a record must be a JSON object");
                continue;
            }
            ContentFields f(rec, report_, kMaterialsFile, RecordLabel(i));
            const std::string name = f.String("name", true);
            if (!name.empty()) f.SetLabel(fmt::format("[{}] \"{}\"", i, name));
            auto m = std::make_shared<Material>(f.String("shader", true));
            m->SetName(name);
            std::string why;
            if (!m->shader().empty() && !IsContainedPath(m->shader(), &why))
                f.Report("asset-path", fmt::format("\"shader\" \"{}\": {}", m->shader(), why));
            else if (!m->shader().empty() && !ShaderExists(m->shader()))
                f.Report("shader-file", fmt::format("no shader \"{}\" (or \"{}.frag\") in the content folder",
                                                    m->shader(), m->shader()));
            f.String("note");
            if (const json* floats = f.Raw("floats")) ReadFloats(f, *floats, *m);
            if (const json* colors = f.Raw("colors")) ReadColors(f, *colors, *m);
            if (const json* textures = f.Raw("textures")) ReadTextures(f, *textures, *m);
            f.Finish();
            if (name.empty()) continue;
            if (auto [it, fresh] = seen.emplace(name, f.label()); !fresh) {
                f.Report("unique-name",
                         fmt::format("material \"{}\" is already defined by {}", name, it->second));
                continue;
            }
            cat_.materials.push_back(std::move(m));
        }
    }

    void ReadFloats(ContentFields& f, const json& floats, Material& m) {
        if (!floats.is_object())
            return f.Report("field-type", "\"floats\" must map property names to numbers");
        for (const auto& [k, v] : floats.items()) {
            if (!v.is_number() || !std::isfinite(v.get<float>()))
                f.Report("field-type", fmt::format("\"floats.{}\" must be a number", k));
            else
                m.SetFloat(k, v.get<float>());
        }
    }

    void ReadColors(ContentFields& f, const json& colors, Material& m) {
        if (!colors.is_object())
            return f.Report("field-type", "\"colors\" must map property names to colours");
        for (const auto& [k, v] : colors.items()) {
            const bool ok =
                v.is_array() && v.size() == 4 && std::all_of(v.begin(), v.end(), [](const json& c) {
                    return c.is_number() && c.get<float>() >= 0.0f && c.get<float>() <= 1.0f;
                });
            if (!ok) {
                f.Report("field-type", fmt::format("\"colors.{}\" must be [r, g, b, a] with each in 0-1", k));
                continue;
            }
            m.SetColor(k,
                       glm::vec4(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()));
        }
    }

    void ReadTextures(ContentFields& f, const json& textures, Material& m) {
        if (!textures.is_object())
            return f.Report("field-type", "\"textures\" must map property names to pictures");
        for (const auto& [k, v] : textures.items()) {
            if (!v.is_string()) {
                f.Report("field-type", fmt::format("\"textures.{}\" must be a picture name", k));
                continue;
            }
            CheckPicture(f, "textures." + k, v.get<std::string>());
            m.SetTexture(k, v.get<std::string>());
        }
    }

    // ---- skills -------------------------------------------------------------------------------
    void LoadSkills() {
        std::optional<json> holder;
        const json* list = ReadArray(kSkillsFile, holder);
        if (!list) return;
        std::map<int, std::string> seen;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& rec = (*list)[i];
            if (!rec.is_object()) {
                report_.Add(kSkillsFile, RecordLabel(i), "record-type", "a record must be a JSON object");
                continue;
            }
            ContentFields f(rec, report_, kSkillsFile, RecordLabel(i));
            const std::optional<int> id = f.Int("id", true);
            if (id) f.SetLabel(RecordLabel(i, *id));
            auto s = std::make_shared<SkillData>();
            s->id = id.value_or(0);
            const std::string element = f.String("element", true);
            if (!element.empty()) {
                if (auto e = ParseElement(element))
                    s->element = *e;
                else
                    f.Report("unknown-element", fmt::format("unknown element \"{}\"", element));
            }
            s->skillName = f.String("skillName", true);
            s->power = f.Int("power", 0);
            s->threshold = f.Int("threshold", 0);
            s->mag = f.Float("mag", 0.0f);
            s->probability = f.Int("probability", 0);
            f.String("note");
            f.Finish();
            if (s->power < 0) f.Report("value-range", "\"power\" must not be negative");
            if (s->threshold < 0) f.Report("value-range", "\"threshold\" must not be negative");
            if (s->mag < 0.0f) f.Report("value-range", "\"mag\" must not be negative");
            if (s->probability < 0) f.Report("value-range", "\"probability\" must not be negative");
            if (!id) continue;
            if (auto [it, fresh] = seen.emplace(*id, f.label()); !fresh)
                f.Report("unique-id", fmt::format("skill id {} is already used by {}", *id, it->second));
            cat_.skills.push_back(std::move(s));
        }
    }

    void LoadSkillIcons() {
        std::optional<json> doc = ReadFile(kSkillIconsFile);
        if (!doc) return;
        if (!doc->is_object()) {
            report_.Add(kSkillIconsFile, "", "file-type", "the file must map element names to pictures");
            return;
        }
        ContentFields f(*doc, report_, kSkillIconsFile, "");
        cat_.skillIcons.assign(kElementCount, std::string());
        for (int e = 0; e < kElementCount; ++e) {
            const std::string key(ElementName(static_cast<SpriteData::Element>(e)));
            const std::string picture = f.String(key, true);
            if (!picture.empty()) CheckPicture(f, key, picture);
            cat_.skillIcons[static_cast<std::size_t>(e)] = picture;
        }
        f.Finish();
    }

    // ---- parts --------------------------------------------------------------------------------
    void LoadParts(C category) {
        const std::string file = PartFile(category);
        std::optional<json> holder;
        const json* list = ReadArray(file, holder);
        if (!list) return;
        SpriteList& out = List(category);
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& rec = (*list)[i];
            if (!rec.is_object()) {
                report_.Add(file, RecordLabel(i), "record-type", "a record must be a JSON object");
                continue;
            }
            ContentFields f(rec, report_, file, RecordLabel(i));
            const std::optional<int> id = f.Int("id", true);
            if (id) f.SetLabel(RecordLabel(i, *id));
            std::shared_ptr<SpriteData> r;
            if (category == C::Img) {
                auto m = std::make_shared<MonsterData>();
                ReadMonster(f, *m);
                m->name = m->monsterName;
                r = m;
            } else {
                r = std::make_shared<SpriteData>();
                // Every part is shown by name in the lists, the pack reveal and the odds.
                r->name = f.String("name", true);
            }
            r->category = category;
            r->id = id.value_or(0);
            const bool hasMaterial = ReadCommon(f, *r);
            switch (category) {
                case C::Img:
                    RequirePicture(f, *r);
                    break;
                case C::ImgMaterial:
                    RequireMaterial(f, hasMaterial);
                    if (const json* e = f.Raw("effect")) ReadEffect(f, *e, *r);
                    break;
                case C::Background:
                    RequireMaterial(f, hasMaterial);
                    break;
                case C::CardFrame:
                    RequirePicture(f, *r);
                    break;
                case C::ExtraItem:
                    RequirePicture(f, *r);
                    if (const json* b = f.Raw("bundle")) ReadBundle(f, *b, *r);
                    break;
            }
            if (const json* usage = f.Raw("usage")) explicitUsage_[r.get()] = {*usage, f.label()};
            f.Finish();
            if (!id) continue;
            origin_[r.get()] = {file, f.label()};
            mutable_[r.get()] = r;
            out.push_back(r);
            records_.push_back(std::move(r));
        }
    }

    // Returns whether the record names a material.
    bool ReadCommon(ContentFields& f, SpriteData& r) {
        // No default: a part without a value would silently be worth nothing in every price and exchange.
        r.value = f.Int("value", true).value_or(0);
        if (r.value < 0) f.Report("value-range", "\"value\" must not be negative");
        // Extra items are never priced.
        if (r.category != C::ExtraItem) {
            r.mag = f.Float("mag", r.mag);
            r.bonusMag = f.Float("bonusMag", r.bonusMag);
            if (r.mag < 0.0f || r.bonusMag < 0.0f)
                f.Report("value-range", "\"mag\" and \"bonusMag\" must not be negative");
        }
        if (const json* els = f.Raw("elements")) {
            if (!els->is_array()) {
                f.Report("field-type", "\"elements\" must be a list of element names");
            } else {
                for (const json& e : *els) {
                    const auto parsed = e.is_string() ? ParseElement(e.get<std::string>()) : std::nullopt;
                    if (parsed)
                        r.elements.push_back(*parsed);
                    else
                        f.Report("unknown-element", fmt::format("unknown element {}", e.dump()));
                }
            }
        }
        r.sprite = f.String("sprite");
        if (!r.sprite.empty()) CheckPicture(f, "sprite", r.sprite);
        const std::string material = f.String("material");
        if (!material.empty()) {
            r.material = cat_.FindMaterial(material);
            if (!r.material && !failed_.count(kMaterialsFile))
                f.Report("unknown-material", fmt::format("material \"{}\" is not defined", material));
        }
        f.String("note");
        return !material.empty();
    }

    void ReadMonster(ContentFields& f, MonsterData& m) {
        m.monsterName = f.String("monsterName", true);
        m.isFullImage = f.Bool("isFullImage", false);
        const json* skills = f.Raw("skills");
        if (!skills) return;
        if (!skills->is_array()) return f.Report("field-type", "\"skills\" must be a list of skill ids");
        for (const json& s : *skills) {
            const std::optional<int> id = JsonInt(s);
            if (!id) {
                f.Report("field-type", fmt::format("skill id {} must be a whole number", s.dump()));
                continue;
            }
            if (SkillDataPtr skill = cat_.getSkillByID(*id))
                m.skills.push_back(std::move(skill));
            else if (!failed_.count(kSkillsFile))
                f.Report("unknown-skill", fmt::format("skill {} is not in skills.json", *id));
        }
    }

    void ReadEffect(ContentFields& f, const json& e, SpriteData& r) {
        if (!e.is_object()) return f.Report("field-type", "\"effect\" must be an object");
        auto s = ReadEffectSettings(
            e, "effect.", [&](const char* rule, const std::string& message) { f.Report(rule, message); });
        if (!s) return;
        if (r.material && !s->propertyName.empty() && !r.material->HasFloat(s->propertyName))
            f.Report("effect-property", fmt::format("material \"{}\" has no float \"{}\" to animate",
                                                    r.material->name(), s->propertyName));
        r.EffectData = std::move(s);
    }

    void ReadBundle(ContentFields& parent, const json& b, SpriteData& r) {
        if (!b.is_object())
            return parent.Report("field-type", "\"bundle\" must be {\"item\": id, \"count\": n}");
        ContentFields f(b, report_, parent.file(), parent.label(), "bundle.");
        const std::optional<int> item = f.Int("item", true);
        const std::optional<int> count = f.Int("count", true);
        f.Finish();
        if (count && *count < 1) f.Report("bundle-count", "a bundle must grant at least 1 item");
        if (item && count) r.bundle = SpriteData::Bundle{*item, *count};
    }

    void RequirePicture(ContentFields& f, const SpriteData& r) {
        if (r.sprite.empty()) f.Report("missing-picture", "\"sprite\" is required for this kind of part");
    }
    void RequireMaterial(ContentFields& f, bool named) {
        if (!named) f.Report("missing-material", "\"material\" is required for this kind of part");
    }

    SpriteList& List(C category) {
        switch (category) {
            case C::Img:
                return cat_.illustrations;
            case C::ImgMaterial:
                return cat_.illustMats;
            case C::Background:
                return cat_.backgrounds;
            case C::CardFrame:
                return cat_.frames;
            case C::ExtraItem:
                break;
        }
        return cat_.extraItems;
    }

    // ---- whole-catalogue rules ----------------------------------------------------------------
    void CheckUniqueIds() {
        for (C c : {C::Img, C::ImgMaterial, C::Background, C::CardFrame, C::ExtraItem}) {
            std::map<int, std::string> seen;
            for (const SpriteDataPtr& r : cat_.ListOf(c)) {
                const Origin& o = origin_.at(r.get());
                if (auto [it, fresh] = seen.emplace(r->id, o.label); !fresh)
                    report_.Add(o.file, o.label, "unique-id",
                                fmt::format("id {} is already used by {}; lookups will find that one", r->id,
                                            it->second));
            }
        }
    }

    void CheckPlainRecords() {
        for (C c : {C::ImgMaterial, C::Background}) {
            if (!cat_.FindRecord(c, 0) && !failed_.count(PartFile(c)))
                report_.Add(
                    PartFile(c), "", "plain-record",
                    fmt::format("no {} record with id 0 (the plain one a card shows when none is chosen)",
                                CategoryName(c)));
        }
    }

    void CheckBundles() {
        for (const SpriteDataPtr& r : cat_.extraItems) {
            if (!r->IsBundle()) continue;
            const int item = r->bundle->item;
            if (!cat_.FindRecord(C::ExtraItem, item)) {
                const Origin& o = origin_.at(r.get());
                report_.Add(o.file, o.label, "bundle-item",
                            fmt::format("bundle names extra item {}, which does not exist", item));
            }
        }
    }

    // ---- recipes and usage lists --------------------------------------------------------------
    std::shared_ptr<SpriteData> Mutable(const SpriteData* r) {
        const auto it = mutable_.find(r);
        return it == mutable_.end() ? nullptr : it->second;
    }

    void LoadRecipes() {
        std::optional<json> holder;
        const json* list = ReadArray(kRecipesFile, holder);
        if (!list) return;
        std::map<const SpriteData*, std::string> seen;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& rec = (*list)[i];
            if (!rec.is_object()) {
                report_.Add(kRecipesFile, RecordLabel(i), "record-type", "a record must be a JSON object");
                continue;
            }
            ContentFields f(rec, report_, kRecipesFile, RecordLabel(i));
            f.String("note");
            const json* resultJson = f.Raw("result");
            const json* ingredientsJson = f.Raw("ingredients");
            f.Finish();
            if (!resultJson) {
                f.Report("missing-field", "\"result\" is required");
                continue;
            }
            std::string error;
            const std::optional<SpriteRef> resultRef = ParseSpriteRef(*resultJson, &error);
            if (!resultRef) {
                f.Report("field-type", "\"result\": " + error);
                continue;
            }
            f.SetLabel(fmt::format("[{}] result {}", i, RefText(*resultRef)));
            const std::shared_ptr<SpriteData> result = Mutable(Resolve(cat_, *resultRef).get());
            if (!result) {
                if (!failed_.count(PartFile(resultRef->category)))
                    f.Report("unknown-record", fmt::format("result {} does not exist", RefText(*resultRef)));
                continue;
            }
            if (auto [it, fresh] = seen.emplace(result.get(), f.label()); !fresh) {
                f.Report("duplicate-recipe", fmt::format("{} already has the recipe {}; this one is ignored",
                                                         RefText(*result), it->second));
                continue;
            }
            SpriteData::ExchangeData exchange;
            bool complete = true;
            if (ingredientsJson && !ingredientsJson->is_array()) {
                f.Report("field-type", "\"ingredients\" must be a list");
                complete = false;
            } else if (ingredientsJson) {
                for (const json& ing : *ingredientsJson) complete &= ReadIngredient(f, ing, exchange);
            }
            // The exchange screen finds recipes only through owned card parts, never through extra items.
            const bool listed = std::any_of(
                exchange.ingredients.begin(), exchange.ingredients.end(),
                [](const SpriteData::IngredientData& i) { return i.ingredient->category != C::ExtraItem; });
            if (!listed && complete)
                f.Report(
                    "recipe-unlisted",
                    "no ingredient is an illustration, effect, background or frame, so the exchange screen "
                    "never lists this recipe");
            result->exchangeData = std::move(exchange);
            recipes_.push_back(result);
        }
    }

    // False when the ingredient could not be taken into the recipe.
    bool ReadIngredient(ContentFields& recipe, const json& ing, SpriteData::ExchangeData& exchange) {
        std::string error;
        const std::optional<SpriteRef> ref = ParseSpriteRef(ing, &error);
        if (!ref) {
            recipe.Report("field-type", "ingredient: " + error);
            return false;
        }
        ContentFields f(ing, report_, recipe.file(), recipe.label(), "ingredient.");
        f.Raw("category");
        f.Raw("id");
        const std::optional<int> count = f.Int("count", true);
        f.Finish();
        SpriteDataPtr part = Resolve(cat_, *ref);
        if (!part) {
            if (!failed_.count(PartFile(ref->category)))
                f.Report("unknown-record", fmt::format("ingredient {} does not exist", RefText(*ref)));
            return false;
        }
        if (count && *count < 1)
            f.Report("ingredient-count",
                     fmt::format("ingredient {} needs a count of at least 1", RefText(*ref)));
        exchange.ingredients.push_back({std::move(part), count.value_or(1)});
        return true;
    }

    void BuildUsageLists() {
        // Derived: every result whose recipe uses a part, in recipe order, once.
        std::map<const SpriteData*, SpriteList> derived;
        for (const auto& result : recipes_)
            for (const auto& ing : result->exchangeData.ingredients) {
                SpriteList& uses = derived[ing.ingredient.get()];
                if (std::find(uses.begin(), uses.end(), result) == uses.end()) uses.push_back(result);
            }
        for (const auto& r : records_) {
            auto it = explicitUsage_.find(r.get());
            if (it == explicitUsage_.end()) {
                r->usageList = derived[r.get()];
                continue;
            }
            r->usageList = ReadExplicitUsage(*r, it->second.first, it->second.second, derived[r.get()]);
        }
    }

    SpriteList ReadExplicitUsage(const SpriteData& part, const json& usage, const std::string& label,
                                 const SpriteList& derived) {
        const Origin& o = origin_.at(&part);
        SpriteList out;
        if (!usage.is_array()) {
            report_.Add(o.file, label, "field-type", "\"usage\" must be a list of record references");
            return derived;
        }
        for (const json& u : usage) {
            std::string error;
            const std::optional<SpriteRef> ref = ParseSpriteRef(u, &error);
            if (!ref) {
                report_.Add(o.file, label, "field-type", "usage: " + error);
                continue;
            }
            SpriteDataPtr target = Resolve(cat_, *ref);
            if (!target && failed_.count(PartFile(ref->category))) continue;
            if (!target) {
                report_.Add(o.file, label, "unknown-record",
                            fmt::format("usage {} does not exist", RefText(*ref)));
                continue;
            }
            if (std::find(derived.begin(), derived.end(), target) == derived.end()) {
                report_.Add(o.file, label, "usage-mismatch",
                            fmt::format("usage lists {}, whose recipe does not use {}", RefText(*target),
                                        RefText(part)));
                continue;
            }
            if (std::find(out.begin(), out.end(), target) == out.end()) out.push_back(std::move(target));
        }
        for (const SpriteDataPtr& d : derived)
            if (std::find(out.begin(), out.end(), d) == out.end())
                report_.Add(o.file, label, "usage-mismatch",
                            fmt::format("the recipe of {} uses {} but its usage list omits it", RefText(*d),
                                        RefText(part)));
        return out;
    }

    fs::path dir_;
    const ValidationOptions& options_;
    Catalogue& cat_;
    LoadReport& report_;
    std::vector<std::shared_ptr<SpriteData>> records_;
    std::vector<std::shared_ptr<SpriteData>> recipes_;
    std::map<const SpriteData*, Origin> origin_;
    std::map<const SpriteData*, std::pair<json, std::string>> explicitUsage_;  // copied: files are freed
    std::map<const SpriteData*, std::shared_ptr<SpriteData>> mutable_;
    // Files that could not be read: references into them are not reported again one by one.
    std::set<std::string> failed_;
};

}  // namespace

CatalogueLoad LoadCatalogue(const std::filesystem::path& contentDir, const ValidationOptions& options) {
    CatalogueLoad out;
    Loader(contentDir, options, out.catalogue, out.report).Run();
    return out;
}

}  // namespace cs
