/*
 * Builds a Catalogue from the JSON files of a content folder, collecting problems in a LoadReport
 * instead of stopping at the first. Static record tables describe each record's own fields and
 * fill plain document structs; Loader turns those into shared materials, skills, parts and recipes
 * and resolves the references between them. Order matters: materials and skills come before the
 * parts that name them, parts before bundle checks and recipes, and recipes before the usage lists
 * derived from them. CatalogueRecords exposes the schemas of the tables that do the reading.
 */
#include "catalogue/content_loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "catalogue/content_refs.h"
#include "catalogue/effect_settings.h"
#include "catalogue/monster_data.h"
#include "platform/data/record_table.h"

namespace cs {
namespace {

using json = Json;
using C = SpriteData::Category;
namespace fs = std::filesystem;

constexpr const char* kMaterialsFile = "catalogue/materials.json";
constexpr const char* kSkillsFile = "catalogue/skills.json";
constexpr const char* kSkillIconsFile = "catalogue/skill_icons.json";
constexpr const char* kRecipesFile = "catalogue/recipes.json";

// Each kind of part: its file and what the field reference calls one record of it, by category.
constexpr std::pair<const char*, const char*> kPartFiles[] = {
    {"catalogue/illustrations.json", "illustration"},
    {"catalogue/effects.json", "effect"},
    {"catalogue/backgrounds.json", "background"},
    {"catalogue/frames.json", "frame"},
    {"catalogue/extra_items.json", "extra item"}};

// Indexes kPartFiles by the enumerator's numeric value, so the rows of that table must stay in the
// order of the Category enumerators. PartTitle depends on the same order.
const char* PartFile(C category) {
    return kPartFiles[static_cast<size_t>(category)].first;
}
const char* PartTitle(C category) {
    return kPartFiles[static_cast<size_t>(category)].second;
}

// Used when a record has no usable id. The index counts from 0, so the third record of a file is
// "[2]".
std::string RecordLabel(std::size_t index) {
    return fmt::format("[{}]", index);
}
// Keeps the index beside the id, so that two records sharing an id can still be told apart in a
// message.
std::string RecordLabel(std::size_t index, int id) {
    return fmt::format("[{}] id {}", index, id);
}
std::string RefText(const SpriteRef& r) {
    return fmt::format("{} {}", CategoryName(r.category), r.id);
}
std::string RefText(const SpriteData& r) {
    return fmt::format("{} {}", CategoryName(r.category), r.id);
}

// Where a part was read. The whole-catalogue checks run after the file's JSON has been released
// and need this to report under the right file and record.
struct Origin {
    std::string file;
    std::string label;
};

// ---- the records' field tables -------------------------------------------------------------
// References (materials, skills, pictures, other records) are checked by the loader once every
// file is read; the tables check each record's own fields.

struct MaterialDoc {
    std::string name, shader;
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, glm::vec4>> colors;
    std::vector<std::pair<std::string, std::string>> textures;
};

// The element stays text here and is parsed in LoadSkills; the table reads the other fields
// straight into the SkillData.
struct SkillDoc {
    SkillData skill;
    std::string element;
};

// A part record: the record itself, and what the loader resolves.
struct PartDoc {
    // Starts as a MonsterData because the illustration table casts to that type. The factory in
    // LoadParts puts a plain SpriteData here for the other categories.
    std::shared_ptr<SpriteData> r = std::make_shared<MonsterData>();
    std::vector<std::string> elements;
    std::string material;
    std::vector<int> skills;
    // The table takes these as they stand, so their shape is checked only when ReadEffect and
    // ReadExplicitUsage use them.
    std::optional<Json> effect, usage;
    std::optional<SpriteData::Bundle> bundle;
};

// Reading into this struct checks the types of the fields, but ReadIngredient takes only the count
// from it. The reference itself is parsed from the same JSON by ParseSpriteRef.
struct IngredientDoc {
    std::string category;
    int id = 0;
    int count = 1;
};

// Both members hold unparsed JSON: LoadRecipes parses the result reference and passes each
// ingredient to ReadIngredient.
struct RecipeDoc {
    std::optional<Json> result;
    std::vector<Json> ingredients;
};

// Follows the convention of the table rules: an empty string means the value passes, and other
// text is the problem message.
std::string ElementRule(const std::string& e) {
    return ParseElement(e) ? std::string() : "unknown element \"" + e + "\"";
}

// The table is built on the first call and shared by later ones. C++ guarantees that a local
// static is initialised once, even with several threads calling.
const RecordTable<MaterialDoc>& MaterialTable() {
    static const RecordTable<MaterialDoc> t = [] {
        RecordTable<MaterialDoc> t("material",
                                   "An element of `content/catalogue/materials.json`: a shader and "
                                   "its properties, named for the parts.");
        t.Field("name", &MaterialDoc::name).Required().NonEmpty().Doc("unique; parts name it");
        t.Field("shader", &MaterialDoc::shader)
            .Required()
            .NonEmpty()
            .Doc("a shader file of the content folder (with or without \".frag\")");
        t.Field("floats", &MaterialDoc::floats, MapOf(CodecValue<float>())).Doc("property: number");
        t.Field("colors", &MaterialDoc::colors, MapOf(CodecValue<glm::vec4>()))
            .Rule("field-value", "each component in 0-1",
                  [](const std::vector<std::pair<std::string, glm::vec4>>& colours) {
                      // Both ends of the range are accepted: [0, 1, 0.5, 1] passes, while [0, 1,
                      // 0.5, 1.2] is refused at its fourth component. The rule returns at the
                      // first bad component, so a record with several bad colours gets one
                      // message.
                      for (const auto& [k, c] : colours)
                          for (int i = 0; i < 4; ++i)
                              if (c[i] < 0.f || c[i] > 1.f)
                                  return "\"" + k + "\" has a component outside 0-1";
                      return std::string();
                  })
            .Doc("property: [r, g, b, a]");
        t.Field("textures", &MaterialDoc::textures, MapOf(CodecValue<std::string>()))
            .Doc("property: picture");
        t.Ignored("note", "for authors");
        return t;
    }();
    return t;
}

const RecordTable<SkillDoc>& SkillTable() {
    static const RecordTable<SkillDoc> t = [] {
        RecordTable<SkillDoc> t("skill",
                                "An element of `content/catalogue/skills.json`: a skill a card may "
                                "carry.");
        // Derives the field type V from the member pointer; the reference must be stripped because
        // a member of a temporary has the type V&&. The helper captures t by reference but runs
        // only while the table is being built. The stored accessor captures just the member
        // pointer, so it does not depend on the local t.
        auto skill = [&t](const char* name, auto member) {
            using V = std::remove_reference_t<decltype(SkillData{}.*member)>;
            return t.template Accessor<V>(
                name, [member](SkillDoc& d) -> V& { return d.skill.*member; }, CodecValue<V>());
        };
        skill("id", &SkillData::id).Required().Doc("unique");
        t.Field("element", &SkillDoc::element)
            .Required()
            .Rule("unknown-element", "an element name", ElementRule)
            .Doc("chooses the icon");
        skill("skillName", &SkillData::skillName).Required().NonEmpty();
        skill("power", &SkillData::power).AtLeast(0).Doc("shown on the card; cards order their skills by it");
        skill("threshold", &SkillData::threshold)
            .AtLeast(0)
            .Doc("a card-maker candidate only when the parts' price reaches it");
        skill("mag", &SkillData::mag).AtLeast(0).Doc("bonus factor on the illustration's value");
        skill("probability", &SkillData::probability).AtLeast(0).Doc("weight in the card maker's draw");
        t.Ignored("note", "for authors");
        return t;
    }();
    return t;
}

// Indexed by the numeric value of an element, both by the accessors of SkillIconTable and by
// LoadSkillIcons.
struct IconsDoc {
    std::string icons[kElementCount];
};

const RecordTable<IconsDoc>& SkillIconTable() {
    static const RecordTable<IconsDoc> t = [] {
        RecordTable<IconsDoc> t("skill icons",
                                "`content/catalogue/skill_icons.json`: one "
                                "picture per element.");
        // Makes one required field per element, keyed by the element's name, so the expected keys
        // follow the enum. Each accessor must capture e by value, since it is called after the
        // loop variable is gone.
        for (int e = 0; e < kElementCount; ++e)
            t.Accessor<std::string>(
                 std::string(ElementName(static_cast<SpriteData::Element>(e))),
                 [e](IconsDoc& d) -> std::string& { return d.icons[e]; }, CodecValue<std::string>())
                .Required()
                .NonEmpty()
                .Default("");
        return t;
    }();
    return t;
}

// Used in two places: nested as the "bundle" field of the extra item table, and listed on its own
// by CatalogueRecords.
const RecordTable<SpriteData::Bundle>& BundleTable() {
    static const RecordTable<SpriteData::Bundle> t = [] {
        RecordTable<SpriteData::Bundle> t("bundle",
                                          "An extra item's `bundle`: adding or removing the item changes "
                                          "the count of another extra item instead.");
        t.Field("item", &SpriteData::Bundle::item).Required().Doc("id of the granted extra item");
        t.Field("count", &SpriteData::Bundle::count)
            .Required()
            .Rule("bundle-count", "at least 1", [](const int& n) {
                return n < 1 ? std::string("a bundle must grant at least 1 item") : std::string();
            });
        return t;
    }();
    return t;
}

// Raw JSON kept for the loader (record references, effect settings).
ValueType<std::optional<Json>> RawValue(std::string kind) {
    // The reader refuses nothing. It copies the value, because the parsed file is released when
    // its loading method returns while a part's usage is still needed in BuildUsageLists.
    ValueType<std::optional<Json>> t;
    t.kind = std::move(kind);
    t.read = [](const Json& j, std::optional<Json>& out, const RecordScope&, const std::string&) {
        out = j;
        return true;
    };
    return t;
}

// Checks only that the value is a list and copies the elements unread, so that each can later be
// reported under its own position.
ValueType<std::vector<Json>> RawList(std::string kind) {
    ValueType<std::vector<Json>> t;
    t.kind = std::move(kind);
    t.read = [](const Json& j, std::vector<Json>& out, const RecordScope& at, const std::string& field) {
        // The comma expression files the report first and then returns false, leaving out
        // untouched.
        if (!j.is_array()) return at.Problem(field, "field-type", Expected("a list", j)), false;
        out.assign(j.begin(), j.end());
        return true;
    };
    t.show = [](const std::vector<Json>&) { return std::string("[]"); };
    return t;
}

// Builds the table of one category: the fields shared by all parts, plus those picked by the
// category tests below. A field exists only where it is added, so "bundle" belongs to extra items
// and "effect" to the C::ImgMaterial category.
RecordTable<PartDoc> MakePartTable(C category) {
    RecordTable<PartDoc> t(
        PartTitle(category),
        std::string("An element of `content/") + PartFile(category) + "`. Any part may carry " +
            "\"usage\" to fix the order of its usage list; otherwise the list is derived from " +
            "the recipes, in recipe order.");
    // Reaches through the document's shared pointer, so a value read by the table lands directly
    // in the record that LoadParts puts into the catalogue, with no copying step between.
    auto part = [&t](const char* name, auto member) {
        using V = std::remove_reference_t<decltype(SpriteData{}.*member)>;
        return t.template Accessor<V>(
            name, [member](PartDoc& d) -> V& { return (*d.r).*member; }, CodecValue<V>());
    };
    part("id", &SpriteData::id).Required().Doc("unique in its category");
    if (category == C::Img) {
        // The static_cast is valid only because the document of this category holds a MonsterData;
        // using this table with a plain SpriteData would be undefined behaviour.
        t.Accessor<std::string>(
             "monsterName",
             [](PartDoc& d) -> std::string& { return static_cast<MonsterData&>(*d.r).monsterName; },
             CodecValue<std::string>())
            .Required()
            .NonEmpty()
            .Default("")
            .Doc("also the part's name");
        part("isFullImage", &SpriteData::isFullImage).Doc("fills the whole card");
        t.Field("skills", &PartDoc::skills, ListOf(CodecValue<int>())).Doc("skill ids, in draw order");
    } else {
        // Every part is shown by name in the lists, the pack reveal and the odds.
        part("name", &SpriteData::name).Required().NonEmpty().Default("");
    }
    // No default: a part without a value would silently be worth nothing in every price and exchange.
    part("value", &SpriteData::value).Required().AtLeast(0).Doc("coins");
    if (category != C::ExtraItem) {  // extra items are never priced
        part("mag", &SpriteData::mag).AtLeast(0).Doc("price factor");
        part("bonusMag", &SpriteData::bonusMag).AtLeast(0).Doc("price factor of a matching element");
    }
    t.Field("elements", &PartDoc::elements, ListOf(CodecValue<std::string>()))
        .Rule("unknown-element", "element names",
              [](const std::vector<std::string>& names) {
                  // Only the first unknown name is reported. ResolvePart later skips the unknown
                  // names and keeps the others.
                  for (const std::string& n : names)
                      if (std::string why = ElementRule(n); !why.empty()) return why;
                  return std::string();
              })
        .Doc("Normal, Fire, Water, Lightning, Ice, Earth, Mystic");
    // Illustrations, frames and extra items must have a picture, while effects and backgrounds
    // must have a material. The other of the two fields stays optional in each case, but is still
    // checked when given.
    const bool picture = category == C::Img || category == C::CardFrame || category == C::ExtraItem;
    auto sprite = part("sprite", &SpriteData::sprite).Doc("a picture");
    if (picture) sprite.Required().NonEmpty();
    const bool material = category == C::ImgMaterial || category == C::Background;
    auto named = t.Field("material", &PartDoc::material).Doc("a material's name");
    if (material) named.Required().NonEmpty();
    if (category == C::ImgMaterial)
        t.Field("effect", &PartDoc::effect, RawValue("effect settings"))
            .Doc(
                "how one float of the material is animated (propertyName, duration, delayAfterAnimation, "
                "startValue, endValue, loopType, loopCount)");
    if (category == C::ExtraItem)
        t.Accessor<SpriteData::Bundle>(
             "bundle",
             [](PartDoc& d) -> SpriteData::Bundle& {
                 // The bundle comes into being when this accessor is first called, so a part whose
                 // accessor was not called has none. It starts with a count of 0, which
                 // ResolvePart does not accept, so a bundle with no count read into it is not
                 // passed on.
                 if (!d.bundle) d.bundle = SpriteData::Bundle{0, 0};
                 return *d.bundle;
             },
             RecordValue(BundleTable()))
            .Doc("another extra item this one grants");
    t.Field("usage", &PartDoc::usage, RawValue("list of {category, id}")).Doc("the usage list's order");
    t.Ignored("note", "for authors");
    return t;
}

const RecordTable<PartDoc>& PartTable(C category) {
    static const std::vector<RecordTable<PartDoc>> tables = [] {
        std::vector<RecordTable<PartDoc>> v;
        // The order must match the numeric values of the enum, since the return below indexes by
        // them. A reordered list would hand out another category's table.
        for (C c : {C::Img, C::ImgMaterial, C::Background, C::CardFrame, C::ExtraItem})
            v.push_back(MakePartTable(c));
        return v;
    }();
    return tables[static_cast<size_t>(category)];
}

const RecordTable<IngredientDoc>& IngredientTable() {
    static const RecordTable<IngredientDoc> t = [] {
        RecordTable<IngredientDoc> t("recipe ingredient", "An element of a recipe's `ingredients`.");
        t.Field("category", &IngredientDoc::category).Required();
        t.Field("id", &IngredientDoc::id).Required();
        // The table does not enforce this minimum; ReadIngredient does, where the message can name
        // the ingredient.
        t.Field("count", &IngredientDoc::count).Required().Doc("at least 1");
        return t;
    }();
    return t;
}

const RecordTable<RecipeDoc>& RecipeTable() {
    static const RecordTable<RecipeDoc> t = [] {
        RecordTable<RecipeDoc> t("recipe",
                                 "An element of `content/catalogue/recipes.json`: the parts an exchange "
                                 "turns into another. At least one ingredient is an illustration, effect, "
                                 "background or frame (the exchange screen finds recipes through them).");
        t.Field("result", &RecipeDoc::result, RawValue("{category, id}")).Required();
        t.Field("ingredients", &RecipeDoc::ingredients, RawList("list of recipe ingredient"));
        t.Ignored("note", "for authors");
        return t;
    }();
    return t;
}

// A single-use object: Run fills the catalogue and ends by giving away records_. The options,
// catalogue and report are held by reference and must outlive it.
class Loader {
  public:
    Loader(fs::path dir, const ValidationOptions& options, Catalogue& catalogue, LoadReport& report)
        : dir_(std::move(dir)), options_(options), cat_(catalogue), report_(report) {}

    // The steps depend on each other through cat_ and the maps below. ResolvePart looks up
    // materials and skills already in cat_, the checks need origin_ from LoadParts, and
    // BuildUsageLists needs recipes_ from LoadRecipes.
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
        // Must stay last, since BuildUsageLists still walks records_. A recipe's result holds its
        // ingredients and each ingredient's usage list can hold that result, so by now the records
        // may refer to each other in a cycle of shared pointers.
        cat_.OwnLinks(std::move(records_));
    }

  private:
    // ---- files --------------------------------------------------------------------------------
    std::optional<json> ReadFile(const std::string& rel) {
        std::optional<json> parsed = LoadContentJson(dir_, rel, report_);
        // Lets later checks tell a reference into an unread file from one to a record that does
        // not exist. With an unreadable materials.json, for example, a part naming a material gets
        // no "unknown-material" report.
        if (!parsed) failed_.insert(rel);
        return parsed;
    }

    // The returned pointer points into holder, so the caller must keep holder alive while it walks
    // the list. Null means the file was unreadable or not a list; it is then in failed_, and the
    // caller loads nothing from it.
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
    void CheckPicture(const RecordScope& at, const std::string& field, const std::string& name) {
        // The form of the name is checked first, and a bad name returns before the disk is
        // touched. Whether the file exists is asked only when the options require it, and not for
        // an emoji picture.
        std::string why;
        if (!IsValidPictureName(name, &why)) {
            at.Problem(field, "asset-path", fmt::format("\"{}\": {}", name, why));
            return;
        }
        if (options_.requirePictureFiles && !IsEmojiPicture(name)) {
            // With an error_code the test does not throw on a filesystem error but returns false,
            // so an unreadable path counts as a missing file.
            std::error_code ec;
            if (!fs::is_regular_file(dir_ / name, ec))
                at.Problem(field, "picture-file",
                           fmt::format("\"{}\": no such file in the content folder", name));
        }
    }

    // Tries the name as given and then with the extension added, so "glow" matches a file "glow"
    // or "glow.frag". Filesystem errors count as not found.
    bool ShaderExists(const std::string& shader) const {
        std::error_code ec;
        return fs::is_regular_file(dir_ / shader, ec) || fs::is_regular_file(dir_ / (shader + ".frag"), ec);
    }

    // The records of a list file, each an object read by its table; `label` names a record.
    template <class Doc, class Label>
    void EachRecord(const char* file, const json& list, const Label& label,
                    const std::function<void(Doc&, const RecordScope&, const json&)>& take,
                    const std::function<const RecordTable<Doc>&()>& table, const std::function<Doc()>& make) {
        // For each object, make supplies an empty document, the table fills it and reports field
        // problems, and take receives it. The result of Read is not consulted, so take also gets
        // documents with missing or rejected fields and must decide itself whether to keep the
        // record.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& rec = list[i];
            // A value that is not an object is skipped but still counted, so the labels of later
            // records match their positions in the file.
            if (!rec.is_object()) {
                report_.Add(file, RecordLabel(i), "record-type", "a record must be a JSON object");
                continue;
            }
            const RecordScope at(report_, file, label(i, rec));
            Doc doc = make();
            table().Read(rec, doc, at);
            take(doc, at, rec);
        }
    }

    // ---- materials ----------------------------------------------------------------------------
    void LoadMaterials() {
        std::optional<json> holder;
        const json* list = ReadArray(kMaterialsFile, holder);
        if (!list) return;
        // Maps each accepted name to the path of the first record using it, so that a duplicate
        // can be reported with the place of the original.
        std::map<std::string, std::string> seen;
        auto label = [](std::size_t i, const json& rec) {
            const auto n = rec.find("name");
            // The type is tested before get, which would throw for a name that is not a string. A
            // record named "gold" at index 0 is labelled [0] "gold"; one without a usable name
            // gets only its index.
            return n != rec.end() && n->is_string() && !n->get<std::string>().empty()
                       ? fmt::format("[{}] \"{}\"", i, n->get<std::string>())
                       : RecordLabel(i);
        };
        EachRecord<MaterialDoc>(
            kMaterialsFile, *list, label,
            [&](MaterialDoc& d, const RecordScope& at, const json&) {
                auto m = std::make_shared<Material>(d.shader);
                m->SetName(d.name);
                std::string why;
                // A path that fails the containment test is not looked up on disk, and the else
                // keeps it to one report from here. An empty shader is passed over because the
                // table's own rules cover it. A shader problem does not drop the material, so
                // parts naming it still resolve.
                if (!d.shader.empty() && !IsContainedPath(d.shader, &why))
                    at.Problem("shader", "asset-path", fmt::format("\"{}\": {}", d.shader, why));
                else if (!d.shader.empty() && !ShaderExists(d.shader))
                    at.Problem("shader", "shader-file",
                               fmt::format("no shader \"{}\" (or \"{}.frag\") in the content folder",
                                           d.shader, d.shader));
                for (const auto& [k, v] : d.floats) m->SetFloat(k, v);
                for (const auto& [k, v] : d.colors) m->SetColor(k, v);
                for (const auto& [k, v] : d.textures) {
                    CheckPicture(at, "textures." + k, v);
                    m->SetTexture(k, v);
                }
                // A material without a name could not be referred to, so it is left out. The
                // return comes after the shader and texture checks, so their problems are still
                // reported.
                if (d.name.empty()) return;
                // emplace leaves an existing entry alone, so for a repeated name it points at the
                // first record's path and fresh is false. The first definition wins and the later
                // one is dropped.
                if (auto [it, fresh] = seen.emplace(d.name, at.path()); !fresh) {
                    at.Problem("name", "unique-name",
                               fmt::format("material \"{}\" is already defined by {}", d.name, it->second));
                    return;
                }
                cat_.materials.push_back(std::move(m));
            },
            MaterialTable, [] { return MaterialDoc{}; });
    }

    // Asks the JSON and not the document struct, because a plain int there cannot show whether an
    // id was read at all. Gives nothing both for an absent id and for one that is not a whole
    // number in the int range.
    static std::optional<int> IdOf(const json& rec) {
        const auto id = rec.find("id");
        return id == rec.end() ? std::nullopt : JsonInt(*id);
    }
    // A record without a usable id is reported and left out.
    static bool HasId(const json& rec) { return IdOf(rec).has_value(); }
    // Has the signature EachRecord expects of a label. At index 4, an id of 12 gives "[4] id 12",
    // while an id of "x" gives just "[4]".
    static std::string IdLabel(std::size_t i, const json& rec) {
        const std::optional<int> n = IdOf(rec);
        return n ? RecordLabel(i, *n) : RecordLabel(i);
    }

    // ---- skills -------------------------------------------------------------------------------
    void LoadSkills() {
        std::optional<json> holder;
        const json* list = ReadArray(kSkillsFile, holder);
        if (!list) return;
        std::map<int, std::string> seen;
        EachRecord<SkillDoc>(
            kSkillsFile, *list, IdLabel,
            [&](SkillDoc& d, const RecordScope& at, const json& rec) {
                // An unknown name has been reported by the table's rule. The skill then keeps its
                // initial element and is still added, so cards that refer to it do not raise
                // further reports.
                if (auto e = ParseElement(d.element)) d.skill.element = *e;
                if (!HasId(rec)) return;
                // A repeated skill id is dropped here. Parts are treated differently: a repeated
                // part id stays in its list and is reported by CheckUniqueIds.
                if (auto [it, fresh] = seen.emplace(d.skill.id, at.path()); !fresh) {
                    at.Problem("id", "unique-id",
                               fmt::format("skill id {} is already used by {}", d.skill.id, it->second));
                    return;
                }
                cat_.skills.push_back(std::make_shared<SkillData>(d.skill));
            },
            SkillTable, [] { return SkillDoc{}; });
    }

    void LoadSkillIcons() {
        std::optional<json> doc = ReadFile(kSkillIconsFile);
        if (!doc) return;
        if (!doc->is_object()) {
            report_.Add(kSkillIconsFile, "", "file-type", "the file must map element names to pictures");
            return;
        }
        const RecordScope at(report_, kSkillIconsFile);
        IconsDoc icons;
        SkillIconTable().Read(*doc, icons, at);
        // Sized only once the file has proved to be an object, so after a failed read skillIcons
        // keeps the state it had. From here on it has one entry per element, even where a picture
        // is missing.
        cat_.skillIcons.assign(kElementCount, std::string());
        for (int e = 0; e < kElementCount; ++e) {
            const std::string& picture = icons.icons[e];
            // An empty entry is not checked as a picture, since the table's rules already cover
            // it. A picture that fails the check is reported but still stored below.
            if (!picture.empty())
                CheckPicture(at, std::string(ElementName(static_cast<SpriteData::Element>(e))), picture);
            cat_.skillIcons[static_cast<std::size_t>(e)] = picture;
        }
    }

    // ---- parts --------------------------------------------------------------------------------
    void LoadParts(C category) {
        const std::string file = PartFile(category);
        std::optional<json> holder;
        const json* list = ReadArray(file, holder);
        if (!list) return;
        SpriteList& out = List(category);
        EachRecord<PartDoc>(
            file.c_str(), *list, IdLabel,
            [&](PartDoc& d, const RecordScope& at, const json& rec) {
                // Shares the document's record and does not copy it, so what ResolvePart and
                // Skills write next is what the catalogue will hold.
                std::shared_ptr<SpriteData> r = d.r;
                r->category = category;
                if (category == C::Img) {
                    auto& m = static_cast<MonsterData&>(*r);
                    // The illustration table has no "name" field, so the general name is filled
                    // from monsterName. Code that shows parts by name then needs no special case
                    // for illustrations.
                    m.name = m.monsterName;
                    Skills(d, m, at);
                }
                ResolvePart(d, *r, at);
                if (d.usage) explicitUsage_[r.get()] = {*d.usage, at.path()};
                // Comes after the reference checks, so a record that is left out for its id still
                // has its other problems reported in the same run.
                if (!HasId(rec)) return;
                // Every kept part needs an entry, because the later checks use origin_.at, which
                // throws for a key it does not find.
                origin_[r.get()] = {file, at.path()};
                mutable_[r.get()] = r;
                out.push_back(r);
                // Moved from last, because the lines above still need r as key and value.
                records_.push_back(std::move(r));
            },
            [category]() -> const RecordTable<PartDoc>& { return PartTable(category); },
            [category] {
                PartDoc d;
                // The swap has to happen before the table reads the record, since its accessors
                // write through d.r.
                if (category != C::Img) d.r = std::make_shared<SpriteData>();
                return d;
            });
    }

    // The part's references: elements, picture, material, effect and bundle.
    void ResolvePart(PartDoc& d, SpriteData& r, const RecordScope& at) {
        for (const std::string& e : d.elements)
            if (auto parsed = ParseElement(e)) r.elements.push_back(*parsed);
        if (!r.sprite.empty()) CheckPicture(at, "sprite", r.sprite);
        if (!d.material.empty()) {
            // FindMaterial sees only materials that LoadMaterials accepted, so a material dropped
            // there, for want of a name for instance, cannot be found here. The part is kept with
            // a null material.
            r.material = cat_.FindMaterial(d.material);
            if (!r.material && !failed_.count(kMaterialsFile))
                at.Problem("material", "unknown-material",
                           fmt::format("material \"{}\" is not defined", d.material));
        }
        // Must follow the material lookup, because ReadEffect compares the animated property with
        // the floats of r.material.
        if (d.effect) ReadEffect(at, *d.effect, r);
        // A bundle granting fewer than 1 item has been reported by its table and is left off the
        // part, which then loads as one without a bundle.
        if (d.bundle && d.bundle->count >= 1) r.bundle = d.bundle;
    }

    void Skills(const PartDoc& d, MonsterData& m, const RecordScope& at) {
        // Keeps the order of the ids, and a repeated id adds its skill again. Unknown ids are
        // skipped, so the result can be shorter: [3, 99, 5] with no skill 99 gives skills 3 and 5
        // and a report at skills[1].
        for (size_t i = 0; i < d.skills.size(); ++i) {
            if (SkillDataPtr skill = cat_.getSkillByID(d.skills[i]))
                m.skills.push_back(std::move(skill));
            else if (!failed_.count(kSkillsFile))
                at.Problem("skills[" + std::to_string(i) + "]", "unknown-skill",
                           fmt::format("skill {} is not in skills.json", d.skills[i]));
        }
    }

    void ReadEffect(const RecordScope& at, const json& e, SpriteData& r) {
        if (!e.is_object())
            return at.Problem("effect", "field-type", Expected("an object of effect settings", e));
        // The empty second argument and the callback let the shared settings reader report under
        // this part's "effect" field. When it returns nothing, the part is left without an effect.
        auto s = ReadEffectSettings(e, "", [&](const char* rule, const std::string& message) {
            at.Problem("effect", rule, message);
        });
        if (!s) return;
        // Skipped without a material or property name, as there is then nothing to compare. A
        // mismatch is only reported; the settings are stored all the same.
        if (r.material && !s->propertyName.empty() && !r.material->HasFloat(s->propertyName))
            at.Problem("effect", "effect-property",
                       fmt::format("material \"{}\" has no float \"{}\" to animate", r.material->name(),
                                   s->propertyName));
        r.EffectData = std::move(s);
    }

    // Extra items break out to the final return, so each path returns a list. With no default
    // case, a compiler that warns about unhandled enumerators can point here when a category is
    // added.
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
            // A new map for each category, since ids need to be unique only within one: a frame 3
            // and a background 3 do not clash.
            std::map<int, std::string> seen;
            for (const SpriteDataPtr& r : cat_.ListOf(c)) {
                const Origin& o = origin_.at(r.get());
                // The map keeps the label of the first holder of the id. The repeated part is not
                // removed from its list, so code that walks the list still meets both.
                if (auto [it, fresh] = seen.emplace(r->id, o.label); !fresh)
                    report_.Add(o.file, o.label, "unique-id",
                                fmt::format("id {} is already used by {}; lookups will find that one", r->id,
                                            it->second));
            }
        }
    }

    void CheckPlainRecords() {
        for (C c : {C::ImgMaterial, C::Background}) {
            // If the file itself failed, its list is empty and the plain record would be missing
            // for that reason alone, so nothing is added to the report.
            if (!cat_.FindRecord(c, 0) && !failed_.count(PartFile(c)))
                report_.Add(
                    PartFile(c), "", "plain-record",
                    fmt::format("no {} record with id 0 (the plain one a card shows when none is chosen)",
                                CategoryName(c)));
        }
    }

    void CheckBundles() {
        // Done once all extra items are loaded, because a bundle may name an item that stands
        // later in the same file. No test of failed_ is needed: if that file failed, this list is
        // empty. A bundle with an unknown item is reported but stays on its part.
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
        // A null pointer is no key in the map, so a failed Resolve passed through here comes out
        // as null and the caller needs only one test.
        const auto it = mutable_.find(r);
        return it == mutable_.end() ? nullptr : it->second;
    }

    void LoadRecipes() {
        std::optional<json> holder;
        const json* list = ReadArray(kRecipesFile, holder);
        if (!list) return;
        std::map<const SpriteData*, std::string> seen;
        auto label = [](std::size_t i, const json& rec) {
            const auto result = rec.find("result");
            // Parsed here just to name the record, without asking for the error text; the take
            // callback parses it again and reports what is wrong.
            const std::optional<SpriteRef> ref = result == rec.end() ? std::nullopt : ParseSpriteRef(*result);
            return ref ? fmt::format("[{}] result {}", i, RefText(*ref)) : RecordLabel(i);
        };
        EachRecord<RecipeDoc>(
            kRecipesFile, *list, label,
            [&](RecipeDoc& d, const RecordScope& at, const json&) {
                // The table requires a result, and without one there is no part to attach the
                // recipe to.
                if (!d.result) return;
                std::string error;
                const std::optional<SpriteRef> resultRef = ParseSpriteRef(*d.result, &error);
                if (!resultRef) return at.Problem("result", "field-type", error);
                const std::shared_ptr<SpriteData> result = Mutable(Resolve(cat_, *resultRef).get());
                if (!result) {
                    if (!failed_.count(PartFile(resultRef->category)))
                        at.Problem("result", "unknown-record",
                                   fmt::format("result {} does not exist", RefText(*resultRef)));
                    return;
                }
                // Keyed by the resolved record, so a part has at most one recipe and the first in
                // the file wins. The return comes before the ingredients are read, so problems in
                // the ignored recipe's ingredients are not reported.
                if (auto [it, fresh] = seen.emplace(result.get(), at.path()); !fresh)
                    return at.Problem("result", "duplicate-recipe",
                                      fmt::format("{} already has the recipe {}; this one is ignored",
                                                  RefText(*result), it->second));
                SpriteData::ExchangeData exchange;
                bool complete = true;
                // The compound assignment does not short-circuit, so every ingredient is read and
                // reported even after one has failed. A failed one is missing from exchange and
                // sets complete to false.
                for (size_t i = 0; i < d.ingredients.size(); ++i)
                    complete &= ReadIngredient(at.Element("ingredients", i), d.ingredients[i], exchange);
                // The exchange screen finds recipes only through owned card parts, never through extra items.
                const bool listed = std::any_of(exchange.ingredients.begin(), exchange.ingredients.end(),
                                                [](const SpriteData::IngredientData& i) {
                                                    return i.ingredient->category != C::ExtraItem;
                                                });
                // Reported only for a complete recipe. If an ingredient was dropped, it may have
                // been the very card part that makes the recipe listed, and this message would
                // mislead.
                if (!listed && complete)
                    at.Problem(
                        "ingredients", "recipe-unlisted",
                        "no ingredient is an illustration, effect, background or frame, so the exchange "
                        "screen never lists this recipe");
                // Stored even when an ingredient failed or the recipe is unlisted, so the part
                // then carries the ingredients that could be resolved.
                result->exchangeData = std::move(exchange);
                // Appended in file order, which is the order BuildUsageLists gives the derived
                // lists.
                recipes_.push_back(result);
            },
            RecipeTable, [] { return RecipeDoc{}; });
    }

    // False when the ingredient could not be taken into the recipe.
    bool ReadIngredient(const RecordScope& at, const json& ing, SpriteData::ExchangeData& exchange) {
        IngredientDoc d;
        // Taken before the table reads the ingredient, so the test below can tell whether the
        // table has already reported a problem in it.
        const size_t before = at.problemCount();
        // A bad field in an object does not end the reading, because the reference may still be
        // good when only the count is wrong. Only a value that is not an object stops here.
        if (!IngredientTable().Read(ing, d, at) && !ing.is_object()) return false;
        std::string error;
        const std::optional<SpriteRef> ref = ParseSpriteRef(ing, &error);
        if (!ref) {
            // Adds the parser's message only when the table found nothing, as with a category that
            // is a string but names no category. Otherwise one mistake would be reported twice.
            if (at.problemCount() == before) at.Problem("category", "field-type", error);
            return false;
        }
        SpriteDataPtr part = Resolve(cat_, *ref);
        if (!part) {
            if (!failed_.count(PartFile(ref->category)))
                at.Problem("id", "unknown-record",
                           fmt::format("ingredient {} does not exist", RefText(*ref)));
            return false;
        }
        // A count below 1 is reported without rejecting the reference: the ingredient is still
        // added, and its part still gets this recipe's result in its derived list.
        if (d.count < 1)
            at.Problem("count", "ingredient-count",
                       fmt::format("ingredient {} needs a count of at least 1", RefText(*ref)));
        exchange.ingredients.push_back({std::move(part), d.count});
        return true;
    }

    void BuildUsageLists() {
        // Derived: every result whose recipe uses a part, in recipe order, once.
        std::map<const SpriteData*, SpriteList> derived;
        // Inverts the recipes. If A and then B are made from P, the list of P becomes A, B. The
        // search before adding matters when one recipe names the same part twice.
        for (const auto& result : recipes_)
            for (const auto& ing : result->exchangeData.ingredients) {
                SpriteList& uses = derived[ing.ingredient.get()];
                if (std::find(uses.begin(), uses.end(), result) == uses.end()) uses.push_back(result);
            }
        for (const auto& r : records_) {
            auto it = explicitUsage_.find(r.get());
            if (it == explicitUsage_.end()) {
                // For a part that no recipe uses, operator[] creates an empty list, so its usage
                // list ends up empty.
                r->usageList = derived[r.get()];
                continue;
            }
            // The derived list is passed along as the reference: the written list may change its
            // order, but cannot add to it.
            r->usageList = ReadExplicitUsage(*r, it->second.first, it->second.second, derived[r.get()]);
        }
    }

    SpriteList ReadExplicitUsage(const SpriteData& part, const json& usage, const std::string& label,
                                 const SpriteList& derived) {
        // Reports use the file from origin_ but the label stored with the usage. The lookup
        // succeeds because the caller passes only parts from records_, which were entered in both
        // places together.
        const Origin& o = origin_.at(&part);
        SpriteList out;
        if (!usage.is_array()) {
            report_.Add(o.file, label, "field-type", "\"usage\" must be a list of record references");
            // With no list to take an order from, the part falls back to the recipe order.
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
            // Has to precede the test below, which would otherwise report a target as missing only
            // because its file could not be read.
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
            // A target listed twice is kept at its first place, and the repeat is dropped without
            // a report.
            if (std::find(out.begin(), out.end(), target) == out.end()) out.push_back(std::move(target));
        }
        // Finds what the written list left out; it is reported but not added. With derived A, B, C
        // and a usage of C, A, D, the result is C, A: D is reported because its recipe does not
        // use the part, and B because it was omitted.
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
    // Parts with a usable id from all categories, in loading order. Sharing ownership here keeps
    // the addresses used as keys in origin_ and mutable_ valid until the end of Run.
    std::vector<std::shared_ptr<SpriteData>> records_;
    // Parts that received a recipe, each once, in the order of the recipes file.
    std::vector<std::shared_ptr<SpriteData>> recipes_;
    std::map<const SpriteData*, Origin> origin_;
    std::map<const SpriteData*, std::pair<json, std::string>> explicitUsage_;  // copied: files are freed
    std::map<const SpriteData*, std::shared_ptr<SpriteData>> mutable_;
    // Files that could not be read: references into them are not reported again one by one.
    std::set<std::string> failed_;
};

}  // namespace

// Needs no loaded content, since the table functions build their tables on first use. The caller
// does not own the schemas it gets: they belong to the tables and must not be deleted.
std::vector<const RecordSchema*> CatalogueRecords() {
    std::vector<const RecordSchema*> out = {&MaterialTable().schema(), &SkillTable().schema(),
                                            &SkillIconTable().schema()};
    for (C c : {C::Img, C::ImgMaterial, C::Background, C::CardFrame, C::ExtraItem})
        out.push_back(&PartTable(c).schema());
    for (const RecordSchema* r : {&EffectSettingsTable().schema(), &BundleTable().schema(),
                                  &RecipeTable().schema(), &IngredientTable().schema()})
        out.push_back(r);
    return out;
}

// Content problems are not signalled by the return type: the catalogue can come back partly
// filled, so the caller has to look at the report before relying on it.
CatalogueLoad LoadCatalogue(const std::filesystem::path& contentDir, const ValidationOptions& options) {
    CatalogueLoad out;
    // The temporary Loader writes into out by reference and is destroyed at the end of this
    // statement, before out is returned, so no reference to it is left behind.
    Loader(contentDir, options, out.catalogue, out.report).Run();
    return out;
}

}  // namespace cs
