/*
 * Gives data tests a content directory on disk and a component whose fields show what was read
 * from it. The fixture's constructor registers the component types, creates the folders and
 * connects the directory to the engine. A test then writes JSON with Write(), loads it by name and
 * examines the Probe components or the reported problems.
 */
#pragma once
// A throw-away content directory, a component with a field of every kind, and text helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/anim/animator.h"
#include "platform/core/material.h"
#include "platform/core/observable_int.h"
#include "platform/data/component_registry.h"
#include "platform/data/scene_files.h"
#include "platform/data/template.h"
#include "support/harness.h"
#include "support/temp_dir.h"

namespace cs::testing {

enum class ProbeMode { Slow, Fast };

struct ProbeRecord {
    std::string category;
    int id = 0;
};

class Probe : public Component {
  public:
    int count = 0;
    float speed = 0.f;
    bool flag = false;
    std::string title;
    glm::vec3 offset{0.f};
    glm::vec4 tint{1.f};
    ProbeMode mode = ProbeMode::Slow;
    std::vector<int> numbers;
    Ref<GameObject> target;
    std::vector<Ref<GameObject>> targets;
    Ref<Probe> other;
    std::shared_ptr<Template> cell;
    std::shared_ptr<Material> material;
    std::shared_ptr<ObservableInt> coins;
    ProbeRecord record;
    std::vector<PersistentCall> calls;

    // What Awake saw.
    bool targetInAwake = false;
    // Starts at -1 so that an Awake that never ran can be told from one that saw a count of 0.
    int countInAwake = -1;
    // The methods add different amounts, so the total tells which calls ran: Hit once and
    // HitTarget once with an object give 101.
    int hits = 0;
    void Hit() { ++hits; }
    void Add(int n) { hits += n; }
    void HitTarget(GameObject* go) {
        if (go) hits += 100;
    }

  protected:
    // Copies the fields as they are at this moment, which lets a test tell values filled in before
    // Awake from values that came later.
    void Awake() override {
        targetInAwake = static_cast<bool>(target);
        countInAwake = count;
    }
};

// Runs again for each test, from the fixture's constructor, so it must stay repeatable within one
// process. The names given here are the keys used in the JSON texts.
inline void RegisterProbe() {
    DefineEnum<ProbeMode>({{ProbeMode::Slow, "Slow"}, {ProbeMode::Fast, "Fast"}});
    RegisterComponent<Probe>("Probe")
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("flag", &Probe::flag)
        .Field("title", &Probe::title)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("mode", &Probe::mode)
        .Field("numbers", &Probe::numbers)
        .Field("target", &Probe::target)
        .Field("targets", &Probe::targets)
        .Field("other", &Probe::other)
        .Field("cell", &Probe::cell)
        .Field("material", &Probe::material)
        .Field("coins", &Probe::coins)
        .Record("record", &Probe::record)
        .Field("calls", &Probe::calls)
        .Method("Hit", &Probe::Hit)
        .Method("Add", &Probe::Add)
        .Method("HitTarget", &Probe::HitTarget);
    // The first function finds a record by category and id, the second gives the pair back for a
    // record. Only Img 1 to 5 exist, so Img 99 fails with "no Img record 99", a text the load
    // error tests expect.
    RecordTypes::Global().Register<ProbeRecord>(
        {[](Engine&, const std::string& category, int id, ProbeRecord& out, std::string* why) {
             if (category != "Img" || id < 1 || id > 5) {
                 *why = "no " + category + " record " + std::to_string(id);
                 return false;
             }
             out = {category, id};
             return true;
         },
         [](const ProbeRecord& r) { return std::make_pair(r.category, r.id); }});
}

// `s` written `n` times: deeply nested documents.
inline std::string Repeat(const std::string& s, int n) {
    std::string out;
    // `n` must not be negative, as the cast would turn it into a huge size.
    out.reserve(s.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class ContentDirTest : public EngineTest {
  protected:
    ContentDirTest() {
        RegisterAnimComponents();
        RegisterProbe();
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "templates");
        std::filesystem::create_directories(dir / "art");
        Write("art/dot.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>");
        InstallSceneFiles(engine, dir);
        auto glow = std::make_shared<Material>("glow_shader");
        glow->SetName("glow");
        engine.assets().Add<Material>("glow", glow);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line loads it. The folder must exist already, since ofstream creates none.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    // Must stay declared before `dir`, whose initialiser reads its path; members are initialised
    // in order of declaration, and both are ready when the constructor body starts.
    test::TempDir tmp_{"cs-data"};
    std::filesystem::path dir = tmp_.Path();
};

}  // namespace cs::testing
