#pragma once
// The loading overlay: a full-screen panel with a fading group and a progress bar, made on demand
// from the template "LoadingUI_Prefab" and kept across scene changes. It fades in, loads the
// scene in the background, holds the finished load until the bar is full and an app-open
// advertisement is ready (or the time limit has passed), lets the scene activate, and fades out
// once that scene has loaded. All of its timing is real time.
//
// A scene that does not exist or cannot be built leaves the overlay up, saying so.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"

namespace cs {

class AsyncOperation;
class FadingGroup;
class Image;
class Text;

class LoadingSceneController : public Component {
  public:
    static constexpr const char* kTemplate = "LoadingUI_Prefab";
    // The background load reports this progress while its activation is held back.
    static constexpr float kHeldProgress = 0.9f;
    // Seconds of real time after the held progress before the scene goes ahead without an ad.
    static constexpr float kMaxWait = 5.f;
    // A fade runs this many times its length per second of real time.
    static constexpr float kFadeSpeed = 3.f;

    Ref<FadingGroup> canvasGroup;
    Ref<Image> progressBar;
    Ref<Text> messageText;  // why a load could not be done; empty while all is well
    std::string loadSceneName;

    // The overlay: the remembered one, the active one of the loaded scenes, or a new one made
    // from the template. Null only when there is no engine or the template cannot be made
    // (logged).
    static LoadingSceneController* Instance();
    // A new overlay from the template "LoadingUI_Prefab"; null (logged) when it cannot be made.
    static LoadingSceneController* Create();

    // Shows the overlay and loads `sceneName` behind it; a second request replaces a load in progress.
    void LoadScene(const std::string& sceneName);
    // Fades the overlay out once the scene it was loading has loaded; other scenes are ignored.
    void OnSceneLoaded(const Scene& scene, LoadSceneMode mode);
    // The whole load: fade in, load in the background, hold at 0.9 until the bar is full and an ad is ready
    // or the time limit passed.
    Routine LoadSceneProcess();
    // Fades the overlay in or out over 1/kFadeSpeed seconds of real time; fading out hides it at the end.
    Routine Fade(bool isFadeIn);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Listen();
    void StopListening();
    void Fail(const std::string& message);
    // Whether the ad manager's app-open advertisement can be shown now; without the host's
    // AdRequests none is ever ready and the load goes ahead after the time limit.
    bool AppOpenAdReady();

    static inline Ref<LoadingSceneController> instance_;
    static inline bool creating_ = false;
    ListenerId sceneListener_ = 0;
    bool listening_ = false;
};

}  // namespace cs
