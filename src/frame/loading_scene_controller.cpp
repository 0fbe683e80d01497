/*
 * Runs a scene change behind a panel that outlives scenes. LoadScene activates the object,
 * subscribes to sceneLoaded and starts LoadSceneProcess, which waits for the fade-in before it
 * begins the background load. The fade-out does not come from that routine: OnSceneLoaded starts
 * it when the wanted scene reports in, and its last step deactivates the object. Instance finds or
 * makes the overlay and Awake settles which copy stays, both through the static instance_. A
 * failed load drops the subscription, so the panel stays up with its message.
 */
#include "frame/loading_scene_controller.h"

#include <algorithm>

#include "frame/ad_requests.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/template.h"
#include "platform/ui/fading_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace cs {

LoadingSceneController* LoadingSceneController::Instance() {
    Engine* e = Engine::Current();
    if (!e) {
        Log::Error("No engine is running: the loading overlay cannot be found");
        return nullptr;
    }
    // The static handle can outlast the engine it was filled under, so an overlay belonging to
    // another engine is not returned.
    if (instance_ && &instance_->engine() == e) return instance_.Get();
    instance_ = e->FindObjectOfType<LoadingSceneController>();
    // While the template is being made, its own controller asks from its creation hook: it is
    // found above, never made a second time.
    if (!instance_ && !creating_) {
        creating_ = true;
        LoadingSceneController* made = Create();
        creating_ = false;
        // A failed Create stores null here, so the next call searches and tries again.
        instance_ = made;
    }
    return instance_.Get();
}

LoadingSceneController* LoadingSceneController::Create() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    LoadReport report;
    std::string why;
    auto tpl = e->Service<TemplateLibrary>().Get(kTemplate, report, &why);
    if (!tpl) {
        report.LogErrors();
        Log::Error(std::string("The loading overlay cannot be made: template \"") + kTemplate + "\" " +
                   (why.empty() ? "is broken" : why));
        return nullptr;
    }
    GameObject* go = Instantiate(*e, *tpl, nullptr);
    if (!go) return nullptr;  // the problems are logged
    auto* made = go->GetComponent<LoadingSceneController>();
    if (!made) {
        Log::Error(std::string("The loading overlay cannot be made: template \"") + kTemplate +
                   "\" has no LoadingSceneController on its root");
        // Without its controller nothing could ever fade or hide this panel, so it is not left in
        // the scene.
        e->Destroy(*go);
    }
    return made;
}

void LoadingSceneController::Awake() {
    // Null here means that the lookup found no overlay while the template is being made; this
    // object then takes the role itself.
    LoadingSceneController* current = Instance();
    if (current && current != this) {
        engine().Destroy(gameObject());  // a duplicate
        return;
    }
    instance_ = this;
    engine().DontDestroyOnLoad(gameObject());
}

void LoadingSceneController::OnDestroy() {
    StopListening();
}

void LoadingSceneController::Listen() {
    // sceneListener_ holds one id, so the earlier subscription has to go before its id is
    // overwritten.
    StopListening();
    sceneListener_ = engine().scenes().sceneLoaded.Subscribe(
        *this, [this](const Scene& scene, LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    listening_ = true;
}

void LoadingSceneController::StopListening() {
    if (listening_) engine().scenes().sceneLoaded.Unsubscribe(sceneListener_);
    listening_ = false;
}

void LoadingSceneController::LoadScene(const std::string& sceneName) {
    // The previous fade-out left the object inactive.
    gameObject().SetActive(true);
    Listen();
    // Both LoadSceneProcess and OnSceneLoaded read this name, so it is set before the routine
    // starts.
    loadSceneName = sceneName;
    // A second request replaces a load still in progress.
    StopAllRoutines();
    // Started only after the old routines are stopped: a fade-out still running would hide the
    // overlay under the new load.
    StartRoutine(LoadSceneProcess());
}

void LoadingSceneController::Fail(const std::string& message) {
    Log::Error("Loading overlay: " + message);
    if (messageText) messageText->SetText(message);
    StopListening();
}

Routine LoadingSceneController::LoadSceneProcess() {
    // The overlay is reused, so the full bar and any failure text of the last load are cleared
    // before it becomes visible.
    if (progressBar) progressBar->SetFillAmount(0.f);
    if (messageText) messageText->SetText("");
    co_await Fade(true);

    const std::shared_ptr<AsyncOperation> op = engine().scenes().LoadSceneAsync(loadSceneName);
    if (!op) {
        Fail("the scene \"" + loadSceneName + "\" is missing");
        co_return;
    }
    // Set before the first wait, so that even a quick load cannot switch scenes before the bar is
    // full.
    op->allowSceneActivation = false;
    float timer = 0.f;  // real time since the load reached the held progress
    const float maxTime = kMaxWait;
    if (op->isDone()) co_return;
    co_await NextFrame();

    for (;;) {
        if (op->progress() < kHeldProgress) {
            if (progressBar) progressBar->SetFillAmount(op->progress());
        } else {
            // Starts counting only at the held progress. With timer at 0.5 the bar shows 0.9 + 0.1
            // * 0.5 = 0.95.
            timer += engine().time().unscaledDeltaTime();
            // The last tenth fills over one second; full means exactly 1.
            const float fill =
                timer >= 1.f ? 1.f : kHeldProgress + (1.f - kHeldProgress) * std::clamp(timer, 0.f, 1.f);
            if (progressBar) progressBar->SetFillAmount(fill);
            // A ready advertisement does not shorten the one second of filling; without one, the
            // scene is released once timer passes 5.
            if (fill >= 1.f && (timer > maxTime || AppOpenAdReady())) {
                op->allowSceneActivation = true;
                break;
            }
        }
        // An operation that ends without being released leaves the loop here and goes on to the
        // failure check.
        if (op->isDone()) break;
        co_await NextFrame();
    }
    // The scene activates at the end of this frame; one that cannot be built would leave the
    // overlay up with nothing said.
    if (!op->isDone()) {
        WaitUntil activated([op] { return op->isDone(); });
        co_await activated;
    }
    // Success needs no step here, since OnSceneLoaded starts the fade-out.
    if (op->failed()) Fail("the scene \"" + loadSceneName + "\" could not be loaded");
}

bool LoadingSceneController::AppOpenAdReady() {
    AdRequests* ads = engine().Require<AdRequests>();
    return ads && ads->AppOpenAdReady();
}

void LoadingSceneController::OnSceneLoaded(const Scene& scene, LoadSceneMode /*mode*/) {
    if (scene.name() != loadSceneName) return;
    // Runs as a routine of its own, separate from LoadSceneProcess, which may still be waiting for
    // the operation to finish.
    StartRoutine(Fade(false));
    StopListening();
}

Routine LoadingSceneController::Fade(bool isFadeIn) {
    float timer = 0.f;
    co_await NextFrame();
    for (;;) {
        // At 0.1 seconds a frame timer goes 0.3, 0.6, 0.9, 1.2, so the fade ends on the fourth
        // step.
        timer += kFadeSpeed * engine().time().unscaledDeltaTime();
        const float t = std::clamp(timer, 0.f, 1.f);
        if (canvasGroup) canvasGroup->SetAlpha(isFadeIn ? t : 1.f - t);
        // Tested after the alpha is set: the clamp has then made the last value exactly 1 or 0.
        if (timer > 1.f) {
            if (!isFadeIn) gameObject().SetActive(false);
            co_return;
        }
        co_await NextFrame();
    }
}

}  // namespace cs
