#pragma once
// What a script runner needs from the running game. The app implements it over the engine and
// the user interface; tests implement it with fakes.
#include <optional>
#include <string>
#include <vector>

namespace cs::automation {

class AutomationHost {
  public:
    virtual ~AutomationHost() = default;
    // Taps (press and release) the object at `path`; false with the reason when it cannot.
    virtual bool Tap(const std::string& path, std::string* why) = 0;
    // Active in the hierarchy; nullopt when there is no object at `path`.
    virtual std::optional<bool> IsActive(const std::string& path) = 0;
    // The text of the label at `path`; nullopt with the reason when there is none.
    virtual std::optional<std::string> LabelText(const std::string& path, std::string* why) = 0;
    // The value of `component`'s field `field` on the object at `path`, as the component
    // registry's field table writes it (JSON text); nullopt with the reason when there is no
    // such object, component or field.
    virtual std::optional<std::string> FieldValue(const std::string& path, const std::string& component,
                                                  const std::string& field, std::string* why) {
        (void)path;
        (void)component;
        (void)field;
        *why = "this host reads no fields";
        return std::nullopt;
    }
    // The game state as a JSON document.
    virtual std::string DumpState() = 0;
    // Saves a PNG of the current frame to `file`; false with the reason.
    virtual bool Screenshot(const std::string& file, std::string* why) = 0;

    // Advertisements on screen: the full-screen ad's format ("interstitial", "appOpen",
    // "rewarded") and "banner" for a banner strip.
    virtual std::vector<std::string> AdsOnScreen() { return {}; }
    enum class AdClose { Closed, NotYet, NoAd };
    // Presses the full-screen ad's close button; NotYet while the button is not there.
    virtual AdClose CloseAd() { return AdClose::NoAd; }
    // The phone's back action, as the window reports Escape or Backspace.
    virtual bool Back(std::string* why) {
        *why = "this host has no keys";
        return false;
    }
    // The mouse wheel turned by `lines` notches with the pointer over the object at `path`.
    virtual bool Wheel(const std::string& path, double lines, std::string* why) {
        (void)path;
        (void)lines;
        *why = "this host has no mouse wheel";
        return false;
    }
};

}  // namespace cs::automation
