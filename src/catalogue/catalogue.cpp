/*
 * Answers lookups by id over the loaded record lists and checks stored cards against them. The
 * field lookups go through Scan and fall back to shared empty values, so callers get a usable
 * reference even for an unknown id. Find and its relatives return shared pointers instead, which
 * keep the record alive. The catalogue also owns the task of breaking the reference cycles between
 * records, through a link object shared by its copies.
 */
#include "catalogue/catalogue.h"

#include <fmt/format.h>

#include "catalogue/pricing.h"

namespace cs {
namespace {

// The lookups that return references need something that outlives the call when no record matches,
// so these two live as long as the program.
const std::string kNone;
const std::shared_ptr<Material> kNoMaterial;

// Gives a plain pointer without touching the reference count. It is valid only while something
// still holds the record. Null entries in the list are skipped.
const SpriteData* Scan(const SpriteList& list, int id) {
    for (const SpriteDataPtr& r : list)
        if (r && r->id == id) return r.get();
    return nullptr;
}

}  // namespace

// If B's recipe uses A, then B's ingredients hold A and A's usage list holds B, so neither count
// could reach zero. Clearing both lists frees them. Code that still holds a record after this
// finds it without links.
Catalogue::RecordLinks::~RecordLinks() {
    for (const auto& r : records) {
        r->exchangeData.ingredients.clear();
        r->usageList.clear();
    }
}

void Catalogue::OwnLinks(std::vector<std::shared_ptr<SpriteData>> records) {
    // Created on the first call and extended by later ones. Catalogues copied afterwards share it,
    // but a copy made before the first call has no part in keeping the links.
    if (!links_) links_ = std::make_shared<RecordLinks>();
    for (auto& r : records) links_->records.push_back(std::move(r));
}

const SpriteList& Catalogue::ListOf(SpriteData::Category category) const {
    static const SpriteList kEmpty;
    switch (category) {
        case SpriteData::Category::Img:
            return illustrations;
        case SpriteData::Category::ImgMaterial:
            return illustMats;
        case SpriteData::Category::Background:
            return backgrounds;
        case SpriteData::Category::CardFrame:
            return frames;
        case SpriteData::Category::ExtraItem:
            return extraItems;
    }
    // Reached only by a value cast from outside the enumeration.
    return kEmpty;
}

SpriteDataPtr Catalogue::Find(SpriteData::Category category, int id) const {
    for (const SpriteDataPtr& r : ListOf(category))
        if (r && r->id == id) return r;
    return nullptr;
}

const SpriteData* Catalogue::FindRecord(SpriteData::Category category, int id) const {
    return Scan(ListOf(category), id);
}

std::shared_ptr<Material> Catalogue::FindMaterial(const std::string& name) const {
    for (const auto& m : materials)
        if (m && m->name() == name) return m;
    return nullptr;
}

std::shared_ptr<const MonsterData> Catalogue::FindMonster(int id) const {
    // The cast shares ownership with the list, and a null from Find stays null.
    return std::dynamic_pointer_cast<const MonsterData>(Find(SpriteData::Category::Img, id));
}

const std::string& Catalogue::getIllustrationByID(int id) const {
    const SpriteData* r = Scan(illustrations, id);
    return r ? r->sprite : kNone;
}

const std::string& Catalogue::getMonsterName(int id) const {
    const auto* m = dynamic_cast<const MonsterData*>(Scan(illustrations, id));
    return m ? m->monsterName : kNone;
}

const std::shared_ptr<Material>& Catalogue::getIllustMatByID(int id) const {
    const SpriteData* r = Scan(illustMats, id);
    return r ? r->material : kNoMaterial;
}

std::shared_ptr<const EffectSettings> Catalogue::getIllustMatEffectScript(int id) const {
    const SpriteData* r = Scan(illustMats, id);
    return r ? r->EffectData : nullptr;
}

const std::shared_ptr<Material>& Catalogue::getBackgroundByID(int id) const {
    const SpriteData* r = Scan(backgrounds, id);
    return r ? r->material : kNoMaterial;
}

const std::string& Catalogue::getFrameByID(int id) const {
    const SpriteData* r = Scan(frames, id);
    return r ? r->sprite : kNone;
}

const std::shared_ptr<Material>& Catalogue::getFrameMatByID(int id) const {
    const SpriteData* r = Scan(frames, id);
    return r ? r->material : kNoMaterial;
}

SpriteDataPtr Catalogue::getExtraItemByID(int id) const {
    return Find(SpriteData::Category::ExtraItem, id);
}

SkillDataPtr Catalogue::getSkillByID(int id) const {
    for (const SkillDataPtr& s : skills)
        if (s && s->id == id) return s;
    return nullptr;
}

const std::string& Catalogue::getSkillIcon(SpriteData::Element element) const {
    const int v = static_cast<int>(element);
    // Values 1 to 6 are used as they are, and others such as 0, 9 or -1 become 0. The size test
    // that follows still matters, because the icon list may be empty or short.
    const std::size_t index = v >= 1 && v <= 6 ? static_cast<std::size_t>(v) : 0;
    return index < skillIcons.size() ? skillIcons[index] : kNone;
}

int Catalogue::CalculateCardPrice(const CardData& data) const {
    // The qualifier selects the free function. Without it the name would find this member, whose
    // parameters do not match.
    return cs::CalculateCardPrice(*this, data);
}

int Catalogue::MagValue(int pre_price, const SpriteData& imgData, const SpriteData& targetData) {
    return cs::MagValue(pre_price, imgData, targetData);
}

std::vector<std::string> Catalogue::CardProblems(const CardData& card) const {
    std::vector<std::string> out;
    const std::pair<SpriteData::Category, int> parts[] = {{SpriteData::Category::Img, card.image},
                                                          {SpriteData::Category::ImgMaterial, card.imageMat},
                                                          {SpriteData::Category::Background, card.background},
                                                          {SpriteData::Category::CardFrame, card.frame}};
    // Id 0 gets no special treatment: it passes only if the list really has a record 0. Skills
    // that are absent are not a problem.
    for (const auto& [category, id] : parts)
        if (!FindRecord(category, id))
            out.push_back(fmt::format("unknown {} id {}", CategoryName(category), id));
    if (card.skills)
        for (int s : *card.skills)
            if (!getSkillByID(s)) out.push_back(fmt::format("unknown skill id {}", s));
    return out;
}

}  // namespace cs
