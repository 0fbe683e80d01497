// The world pass draws the enabled renderers from the lists they join, in the order a search of
// every object of every scene finds them: meshes, then pictures, then texts, each in hierarchy order.
#include "platform/render/world_pass.h"

#include <gmock/gmock.h>

#include <functional>

#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/picture_renderer.h"
#include "platform/render/world_text.h"
#include "support/harness.h"

namespace cs::testing {
namespace {

// Builds a small scene, asks AppendWorldPass for a draw list and compares the names in it with a
// written-out order. Mesh, Picture and Text attach a renderer and name it, Drawn turns the draw
// commands back into those names, and Searched collects names by a full object search as a second,
// independent answer. Changes are made directly on renderers and objects, and Step then lets a
// frame pass before their effect on the order is checked.
class WorldPass : public EngineTest {
  protected:
    // The base class is complete before this initializer runs, so Make already works here. As a
    // reference, the member has to be bound at this point and cannot wait for a later setup step.
    Camera& camera = Make("Camera")->AddComponent<Camera>();

    // Each renderer is named by its picture or text, so a draw list reads as a list of names.
    MeshRenderer& Mesh(GameObject* go, const std::string& name) {
        auto& m = go->AddComponent<MeshRenderer>();
        m.picture = name;
        return m;
    }
    PictureRenderer& Picture(GameObject* go, const std::string& name) {
        auto& p = go->AddComponent<PictureRenderer>();
        p.picture = name;
        return p;
    }
    WorldText& Text(GameObject* go, const std::string& name) {
        auto& t = go->AddComponent<WorldText>();
        t.text = name;
        return t;
    }

    // Runs the pass into a fresh list, so calls do not add up. Names are read from MeshCmd and
    // TextCmd only, so a picture renderer's name has to arrive through one of those. Commands
    // without a name, such as Begin3D, are dropped, and a test that cares about them must look at
    // the list itself.
    std::vector<std::string> Drawn(WorldLayer layer = WorldLayer::UnderInterface) {
        DrawList list;
        AppendWorldPass(engine, camera, {540.0f, 960.0f}, list, layer);
        std::vector<std::string> names;
        for (const DrawCommand& cmd : list.commands) {
            if (auto* m = std::get_if<MeshCmd>(&cmd)) names.push_back(m->picture);
            if (auto* t = std::get_if<TextCmd>(&cmd)) names.push_back(t->text);
        }
        return names;
    }
    // What the pass drew when it searched every object of the live scenes.
    std::vector<std::string> Searched() {
        // The three loops fix the order by kind: meshes, pictures, texts. There is no layer filter
        // here, so the result matches Drawn() only while no renderer is marked overInterface.
        std::vector<std::string> names;
        for (MeshRenderer* m : engine.FindObjectsOfType<MeshRenderer>()) names.push_back(m->picture);
        for (PictureRenderer* p : engine.FindObjectsOfType<PictureRenderer>()) names.push_back(p->picture);
        for (WorldText* w : engine.FindObjectsOfType<WorldText>()) names.push_back(w->text);
        return names;
    }
};

// The texts show that hierarchy decides the order, not the time a renderer was added: "price2" is
// added before "title", yet "title" comes first because Table was made before Hand, the root above
// Label.
TEST_F(WorldPass, DrawsWhatASearchOfEveryObjectFindsInTheSameOrderThroughEveryChange) {
    GameObject* table = Make("Table");
    GameObject* hand = Make("Hand");
    GameObject* deck = Make("Deck", table);
    GameObject* card1 = Make("Card1", hand);
    GameObject* card2 = Make("Card2", hand);
    GameObject* label = Make("Label", card2);
    Mesh(deck, "deck");
    Mesh(card1, "card1");
    MeshRenderer& card2Mesh = Mesh(card2, "card2");
    Picture(card1, "shine1");
    PictureRenderer& shine2 = Picture(card2, "shine2");
    Text(label, "price2");
    Text(table, "title");
    Step();

    // Each change is made, a frame passes, and the pass is compared with the search.
    struct Change {
        const char* what;
        std::function<void()> make;
        std::vector<std::string> drawn;  // the search's answer, written out
    };
    GameObject* late = nullptr;
    // The changes add up: each entry starts from the scene the one before it left, so entries
    // cannot be reordered or removed alone. For example, "late" lands between "shine1" and
    // "shine2" only because Card2 has by then moved from Hand to Table, and Table to the
    // persistent scene.
    const std::vector<Change> changes = {
        {"as built", [] {}, {"deck", "card1", "card2", "shine1", "shine2", "title", "price2"}},
        {"a renderer disabled",
         [&] { card2Mesh.SetEnabled(false); },
         {"deck", "card1", "shine1", "shine2", "title", "price2"}},
        {"disabled and enabled again in one frame",
         [&] {
             // The mesh was left disabled by the previous entry. The picture goes off and on with
             // no frame between, and must still appear once and in its old place.
             card2Mesh.SetEnabled(true);
             shine2.SetEnabled(false);
             shine2.SetEnabled(true);
         },
         {"deck", "card1", "card2", "shine1", "shine2", "title", "price2"}},
        {"a parent hidden", [&] { hand->SetActive(false); }, {"deck", "title"}},
        {"a parent shown",
         [&] { hand->SetActive(true); },
         {"deck", "card1", "card2", "shine1", "shine2", "title", "price2"}},
        {"a card moved onto the table",
         [&] { card2->SetParent(table); },
         {"deck", "card2", "card1", "shine2", "shine1", "title", "price2"}},
        {"the card made the table's first child",
         [&] { card2->SetAsFirstSibling(); },
         {"card2", "deck", "card1", "shine2", "shine1", "title", "price2"}},
        {"a root moved to the persistent scene",
         [&] { engine.DontDestroyOnLoad(*table); },
         {"card1", "card2", "deck", "shine1", "shine2", "title", "price2"}},
        {"a renderer added to an earlier object",
         [&] { Mesh(card1, "card1b"); },
         {"card1", "card1b", "card2", "deck", "shine1", "shine2", "title", "price2"}},
        {"a new object placed from staging",
         [&] {
             late = engine.CreateStaged("Late");
             Picture(late, "late");
             engine.Place(late, hand);
         },
         {"card1", "card1b", "card2", "deck", "shine1", "late", "shine2", "title", "price2"}},
        {"a renderer's object destroyed",
         [&] { engine.Destroy(*card1); },
         {"card2", "deck", "late", "shine2", "title", "price2"}},
        {"a renderer destroyed",
         [&] { engine.Destroy(&shine2); },
         {"card2", "deck", "late", "title", "price2"}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        Step();
        // Checking the search against the written list first tells a wrong expectation apart from
        // a fault in the pass.
        EXPECT_EQ(Searched(), change.drawn);
        EXPECT_EQ(Drawn(), change.drawn);
    }
}

TEST_F(WorldPass, RenderersMarkedOverTheInterfaceDrawOnlyInTheSecondPass) {
    GameObject* table = Make("Table");
    GameObject* pack = Make("Pack");
    Mesh(table, "table");
    Text(table, "title");
    EXPECT_THAT(Drawn(WorldLayer::OverInterface), ::testing::IsEmpty());
    // Drawn would hide a lone Begin3D, so the raw command list is checked for being empty.
    DrawList none;
    AppendWorldPass(engine, camera, {540.0f, 960.0f}, none, WorldLayer::OverInterface);
    EXPECT_TRUE(none.commands.empty()) << "no second pass, not even its depth clear, when nothing is marked";

    Mesh(pack, "pack").overInterface = true;
    Picture(pack, "wrapper").overInterface = true;
    Text(pack, "name").overInterface = true;
    Step();
    EXPECT_THAT(Drawn(), ::testing::ElementsAre("table", "title"));
    EXPECT_THAT(Drawn(WorldLayer::OverInterface), ::testing::ElementsAre("pack", "wrapper", "name"));
    DrawList over;
    AppendWorldPass(engine, camera, {540.0f, 960.0f}, over, WorldLayer::OverInterface);
    ASSERT_FALSE(over.commands.empty());
    EXPECT_TRUE(std::holds_alternative<Begin3D>(over.commands.front())) << "its own pass, depth cleared";
}

TEST_F(WorldPass, ManyRenderersEnabledAndDisabledWithoutAPassKeepOnlyTheEnabled) {
    GameObject* go = Make("Cards");
    std::vector<PictureRenderer*> pictures;
    for (int i = 0; i < 200; ++i) pictures.push_back(&Picture(Make("C", go), std::to_string(i)));
    // This makes 1000 off-and-on pairs with no frame or pass between them, so whatever the
    // renderer lists gather from the toggling has to be resolved by the single Step below.
    for (int round = 0; round < 5; ++round)
        for (PictureRenderer* p : pictures) {
            p->SetEnabled(false);
            p->SetEnabled(true);
        }
    pictures[7]->SetEnabled(false);
    Step();
    EXPECT_EQ(Drawn(), Searched());
    // 200 pictures less the one at index 7. The fixed number catches the case where the pass and
    // the search agree on a wrong result.
    EXPECT_EQ(Drawn().size(), 199u);
}

}  // namespace
}  // namespace cs::testing
