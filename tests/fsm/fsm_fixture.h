/*
 * Gives the state machine tests a FlowStateMachine on a small object tree and turns what it does
 * into journal lines that a test can compare as a whole. A state entry becomes "> Name", and a
 * call becomes the operation's name, followed for Opened by its first argument. Operations that a
 * graph calls are bound with Op before Run, since an unknown one keeps the machine from starting.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/fsm/flow_graph.h"
#include "platform/fsm/flow_state_machine.h"
#include "support/harness.h"

namespace cs::testing {

// A machine on "Screen" (children "Main" and "Cardpack") whose operations write to a journal.
class FsmTest : public EngineTest {
  protected:
    GameObject* screen = nullptr;
    FlowStateMachine* fsm = nullptr;
    std::vector<std::string> journal;

    void SetUp() override {
        screen = Make("Screen");
        Make("Main", screen);
        Make("Cardpack", screen);
        fsm = &screen->AddComponent<FlowStateMachine>();
        fsm->operations().Bind("Opened",
                               [this](const FlowCall& c) { journal.push_back("Opened " + c.String(0)); });
        fsm->stateEntered.Subscribe(
            [this](FlowStateMachine&, const std::string& s) { journal.push_back("> " + s); });
    }

    static std::shared_ptr<const FlowGraph> Graph(const std::string& text) {
        FlowGraphParse p = ParseFlowGraphText(text, "inline.json");
        // A mistake in an inline graph fails the running test with the parser's own message.
        for (const std::string& e : p.problems.Lines()) ADD_FAILURE() << e;
        return p.graph;
    }
    // Sets the graph and runs the first frame (the machine starts there).
    void Run(const std::string& text) {
        // ASSERT_TRUE returns from Run alone; the calling test carries on after a refused graph.
        ASSERT_TRUE(fsm->SetGraph(Graph(text)));
        Step();
    }
    void Op(const std::string& name, std::function<void(const FlowCall&)> fn = nullptr) {
        // The name is written before fn runs, so entries made by fn follow it.
        fsm->operations().Bind(name, [this, name, fn](const FlowCall& c) {
            journal.push_back(name);
            if (fn) fn(c);
        });
    }
};

}  // namespace cs::testing
