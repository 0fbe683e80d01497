/*
 * Each enable starts a routine that hides the button, waits in real time and shows it.
 */
#include "packs/nothanks.h"

#include "platform/core/game_object.h"

namespace cs {

void Nothanks::OnEnable() {
    StartRoutine(AppearNoThx());
}

Routine Nothanks::AppearNoThx() {
    if (NothanksBtn) NothanksBtn->SetActive(false);
    co_await WaitRealtime(kDelaySeconds);
    if (NothanksBtn) NothanksBtn->SetActive(true);
}

}  // namespace cs
