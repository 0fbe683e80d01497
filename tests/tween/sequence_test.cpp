/*
 * Exercises sequences, which run tweens, pauses and callbacks on one shared timeline. Append
 * places an item at the end, Join starts it together with the one before, and Insert puts it at a
 * fixed time. The fixture drives two floats with linear tweens and notes callbacks in a list, so
 * both values and order can be checked by hand. The remaining tests cover looping, killing,
 * destroyed targets and tweens that may not be added.
 */
#include <gtest/gtest.h>

#include <string>

#include "tween_fixture.h"

namespace cs::testing {
namespace {

class SequenceTest : public TweenTest {
  protected:
    // These are written by TweenA and TweenB. Both ease linearly, so expected values are plain
    // fractions of the time.
    float a = 0.f, b = 0.f;
    std::vector<std::string> events;
    Tween TweenA(float end, float d) {
        return tween::To(
                   engine, [this] { return a; }, [this](float v) { a = v; }, end, d)
            .SetEase(Ease::Linear);
    }
    Tween TweenB(float end, float d) {
        return tween::To(
                   engine, [this] { return b; }, [this](float v) { b = v; }, end, d)
            .SetEase(Ease::Linear);
    }
    TweenCallback Note(std::string what) {
        // The text is captured by value because the callback runs long after Note has returned.
        return [this, what] { events.push_back(what); };
    }
};

TEST_F(SequenceTest, AppendedTweensRunOneAfterTheOther) {
    Sequence s = tween::NewSequence(engine)
                     .Append(TweenA(1.f, 1.f).OnComplete(Note("a")))
                     .Append(TweenB(1.f, 0.5f).OnComplete(Note("b")))
                     .OnComplete(Note("seq"));
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.f);
    // This frame crosses the border between the tweens: 0.5 s finishes the first, and the 0.25 s
    // left over carries into the second, which is half of its 0.5 s.
    Step(0.75f);
    EXPECT_EQ(a, 1.f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"a"}));
    Step(0.25f);
    EXPECT_EQ(b, 1.f);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "seq"}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tween::System(engine).ActiveCount(), 0u);
}

TEST_F(SequenceTest, JoinedTweensStartWithTheOneBefore) {
    Sequence s = tween::NewSequence(engine)
                     .AppendInterval(0.5f)
                     .Append(TweenA(1.f, 1.f))
                     .Join(TweenB(2.f, 0.5f))
                     .OnComplete(Note("seq"));
    // The pause of 0.5 s plus the longer of the joined pair: 0.5 + 1 = 1.5. The shorter tween adds
    // nothing.
    EXPECT_FLOAT_EQ(s.duration(), 1.5f);
    Step(0.25f);
    EXPECT_EQ(a, 0.f);
    EXPECT_EQ(b, 0.f);
    Step(0.5f);  // 0.75: both a quarter second in
    EXPECT_FLOAT_EQ(a, 0.25f);
    // A quarter second is half of this tween's 0.5 s, so it stands at half of 2.
    EXPECT_FLOAT_EQ(b, 1.f);
    Step(0.5f);
    EXPECT_EQ(b, 2.f);
    EXPECT_TRUE(events.empty());
    Step(0.25f);
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(events, (std::vector<std::string>{"seq"}));
}

TEST_F(SequenceTest, CallbacksAndInsertsSitAtTheirTimes) {
    tween::NewSequence(engine)
        .AppendCallback(Note("start"))
        .Append(TweenA(1.f, 1.f))
        .AppendCallback(Note("after a"))
        .Insert(0.25f, TweenB(1.f, 0.25f).OnComplete(Note("b")));
    Step(0.125f);
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
    Step(0.375f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "b"}));
    Step(0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "b", "after a"}));
}

TEST_F(SequenceTest, ALaterTweenReadsItsStartValueWhenItBegins) {
    // Both tweens drive the same float. If start values were read when the sequence is built, the
    // second would begin at 0 and show 1.5 at its middle instead of 2.
    tween::NewSequence(engine).Append(TweenA(1.f, 0.5f)).Append(TweenA(3.f, 0.5f));
    Step(0.5f);
    EXPECT_EQ(a, 1.f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(a, 2.f);  // from 1, where the first one left it
    Step(0.25f);
    EXPECT_EQ(a, 3.f);
}

TEST_F(SequenceTest, RestartLoopsRewindToTheStart) {
    int loops = 0;
    tween::NewSequence(engine)
        .Append(TweenA(1.f, 0.5f))
        .Append(TweenA(3.f, 0.5f))
        .AppendCallback([&] { ++loops; })
        .SetLoops(2)
        .OnComplete(Note("seq"));
    Step(1.25f);  // into the second pass: back to the first tween
    // At 1.25 s the second pass is 0.25 s in, halfway through the first tween. The 0.5 shows that
    // it runs from 0 again; starting from the 3 left by the first pass would give 2.
    EXPECT_FLOAT_EQ(a, 0.5f);
    // A callback inside the sequence runs once per pass, while OnComplete waits for the last one.
    EXPECT_EQ(loops, 1);
    Step(0.75f);
    EXPECT_EQ(a, 3.f);
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"seq"}));
}

TEST_F(SequenceTest, BackAndForthSequencesPlayBackwards) {
    tween::NewSequence(engine)
        .Append(TweenA(1.f, 0.5f))
        .Append(TweenB(1.f, 0.5f))
        .SetLoops(2, LoopType::Yoyo);
    // The way back has used 0.25 s, so the position is 0.75 s on the forward timeline: the first
    // tween is complete and the second half done.
    Step(1.25f);
    EXPECT_EQ(a, 1.f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Step(0.5f);
    EXPECT_EQ(b, 0.f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Step(0.25f);
    EXPECT_EQ(a, 0.f);
    EXPECT_EQ(b, 0.f);
}

TEST_F(SequenceTest, KillingANestedTweenKillsItsSequence) {
    Tween inner = TweenA(1.f, 1.f);
    Sequence s = tween::NewSequence(engine).Append(inner).OnComplete(Note("seq"));
    Step(0.25f);
    EXPECT_TRUE(inner.IsActive());
    // A nested tween cannot be taken out alone. Killing it ends the whole sequence, without
    // completing it.
    inner.Kill();
    EXPECT_FALSE(s.IsActive());
    Step(1.f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_TRUE(events.empty());
}

TEST_F(SequenceTest, KillCompletingASequenceRunsTheRestInOrder) {
    Sequence s = tween::NewSequence(engine)
                     .Append(TweenA(1.f, 1.f).OnComplete(Note("a")))
                     .AppendCallback(Note("cb"))
                     .Append(TweenB(1.f, 1.f).OnComplete(Note("b")))
                     .OnComplete(Note("seq"));
    Step(0.25f);
    // Completing runs what is left in timeline order, callbacks included, and the sequence's own
    // callback comes last.
    s.Kill(true);
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(b, 1.f);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "cb", "b", "seq"}));
}

TEST_F(SequenceTest, ASequenceDiesWhenATargetOfItsTweensIsDestroyed) {
    auto* pack = Make("Pack");
    tween::NewSequence(engine)
        .Append(tween::Rotate(pack->transform(), {-90, 0, 1170}, 2.f).SetEase(Ease::Linear))
        .Join(tween::MoveY(pack->transform(), -0.375f, 2.f))
        .Join(tween::Scale(pack->transform(), 1.f, 2.f))
        .OnComplete(Note("seq"));
    Step(1.f);
    // The sequence has no link of its own; losing the object its nested tweens animate is enough
    // to end it without completion.
    engine.Destroy(*pack);
    Step(2.f);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(tween::System(engine).ActiveCount(), 0u);
}

TEST_F(SequenceTest, OnlyFreshTweensJoinAndOnlyBeforeTheStart) {
    LogCapture logs;
    // This tween is stepped before it is offered, so the sequence must refuse it and leave it
    // running alone.
    Tween running = TweenA(1.f, 1.f);
    Step(0.25f);
    Sequence s = tween::NewSequence(engine).Append(running).Append(TweenB(1.f, 1.f).SetLoops(-1));
    EXPECT_TRUE(logs.ContainsSubstring("already started"));
    EXPECT_TRUE(logs.ContainsSubstring("endless tween added to a sequence"));
    // Two one-second tweens were offered, but the sequence is only one second long.
    EXPECT_FLOAT_EQ(s.duration(), 1.f);
    // This frame starts the sequence, after which Append is turned down with a log message.
    Step(0.25f);
    s.Append(TweenA(5.f, 1.f));
    EXPECT_TRUE(logs.ContainsSubstring("the sequence has already started"));
    EXPECT_TRUE(running.IsActive());  // still on its own
}

}  // namespace
}  // namespace cs::testing
