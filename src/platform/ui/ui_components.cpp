/*
 * Builds the tables that tie names in scene data to C++ enumerators, component fields and methods.
 * One function does it all: the enum names come first, then the components whose fields use them.
 * Most entries are plain member pointers; lambdas reach values that lie inside another member or
 * behind a function, and checks report a missing reference. Two shorthands, a layout preset and a
 * text style, turn a single name into a set of ordinary fields.
 */
#include "platform/ui/ui_components.h"

#include "platform/data/component_registry.h"
#include "platform/ui/back_action.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/empty_list_note.h"
#include "platform/ui/fading_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/recycler_list.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_style.h"

namespace cs {

namespace {
// "preset": anchors and offsets a designer would otherwise spell out (the fields beside it win).
std::shared_ptr<const Json> ExpandLayoutPreset(const Json& j, LoadContext& ctx) {
    // The comma operator reports the problem and then yields nullptr, so reporting and returning
    // fit in one statement. A null result tells the caller there are no fields to apply.
    if (!j.is_string()) return ctx.Problem("field-type", Expected("a layout preset name", j)), nullptr;
    // The match is exact, so "Stretch" with a capital is reported as unknown. A new preset needs a
    // branch here and its name in the message's list.
    if (j.get<std::string>() != "stretch")
        return ctx.Problem("unknown-preset",
                           "unknown layout preset \"" + j.get<std::string>() + "\" (presets: stretch)"),
               nullptr;
    // Stretched over the parent's whole rectangle.
    static const auto stretch = std::make_shared<const Json>(Json{
        {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"anchoredPosition", {0, 0}}, {"sizeDelta", {0, 0}}});
    // Built on the first use and shared by every later one. The pointer is to const Json, so one
    // user of the preset cannot change it for the others.
    return stretch;
}

// Registers the fields that the row and column groups have in common. G cannot be deduced from the
// name, so callers spell it out, and it must have all four members used below.
template <class G>
ComponentTypeBuilder<G> LinearGroup(const std::string& name) {
    auto b = RegisterComponent<G>(name);
    b.Field("padding", &G::padding)
        .Field("childAlignment", &G::childAlignment)
        .Field("spacing", &G::spacing)
        .Field("controlChildCrossSize", &G::controlChildCrossSize);
    // Handing back the builder lets a caller chain fields that only one of the groups has.
    return b;
}
}  // namespace

void RegisterUiComponents() {
    // The strings are what data files spell, so changing one breaks content that uses it, while an
    // enumerator can be renamed in C++ without touching the data.
    DefineEnum<FillMethod>({{FillMethod::Horizontal, "Horizontal"},
                            {FillMethod::Vertical, "Vertical"},
                            {FillMethod::Radial360, "Radial360"}});
    // The position in this list is the enumerator's numeric value, so the order must match the
    // declaration of Alignment: rows from upper to lower, left to right within a row. Index 5, for
    // example, pairs "MiddleRight" with the enumerator whose value is 5. Reordering either side
    // alone would silently give names the wrong placement.
    const std::vector<std::string> nine = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                           "LowerLeft",  "LowerCenter",  "LowerRight"};
    std::vector<std::pair<Alignment, std::string>> places;
    for (size_t i = 0; i < nine.size(); ++i) places.emplace_back(static_cast<Alignment>(i), nine[i]);
    DefineEnum<Alignment>(places);  // text and layout groups alike
    DefineEnum<SliderDirection>({{SliderDirection::LeftToRight, "LeftToRight"},
                                 {SliderDirection::RightToLeft, "RightToLeft"},
                                 {SliderDirection::BottomToTop, "BottomToTop"},
                                 {SliderDirection::TopToBottom, "TopToBottom"}});
    DefineEnum<MovementType>(
        {{MovementType::Unrestricted, "Unrestricted"}, {MovementType::Clamped, "Clamped"}});
    DefineEnum<GridConstraint>({{GridConstraint::Flexible, "Flexible"},
                                {GridConstraint::FixedColumnCount, "FixedColumnCount"},
                                {GridConstraint::FixedRowCount, "FixedRowCount"}});
    DefineEnum<GridAxis>({{GridAxis::Horizontal, "Horizontal"}, {GridAxis::Vertical, "Vertical"}});
    DefineEnum<FitMode>(
        {{FitMode::Unconstrained, "Unconstrained"}, {FitMode::PreferredSize, "PreferredSize"}});

    // The preset only supplies fields that are also listed here. With "preset": "stretch" and a
    // "sizeDelta" of [0, -40] beside it, the anchors and the position come from the preset and the
    // size from the file.
    RegisterComponent<RectTransform>("RectTransform")
        .Shorthand("preset", "a layout preset name", ExpandLayoutPreset)
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .PlacesObject();

    RegisterComponent<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("expand", &Canvas::expand)
        .Field("sortingOrder", &Canvas::sortingOrder);

    // The canvas walk multiplies the alpha of color by that of the fading groups above. With
    // raycastTarget off, the image is still drawn, but a hit test passes through to whatever lies
    // beneath.
    RegisterComponent<Image>("Image")
        .Picture("picture", &Image::picture)
        .Field("material", &Image::material)
        .Field("color", &Image::color)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillMethod", &Image::fillMethod)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("raycastTarget", &Image::raycastTarget)
        .Method("SetFillAmount", &Image::SetFillAmount);

    // A style expands into the fields below, so labels can share a look while each keeps its own
    // text.
    RegisterComponent<Text>("Text")
        .Shorthand("style", "a text style name", ExpandTextStyle)
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold)
        .Field("raycastTarget", &Text::raycastTarget)
        .Method("SetText", &Text::SetText);
    // Supplies the sheet in which ExpandTextStyle looks names up. Styles are checked against the
    // Text fields registered above, so the two belong together.
    RegisterTextStyles();

    // The wired calls are a member of the onClick event, which a pointer to a Button member cannot
    // reach, so a lambda returns a reference to the list. Listeners added by code are kept apart
    // from it and do not appear in the data.
    RegisterComponent<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("pressedTint", &Button::pressedTint)
        .Accessor<std::vector<PersistentCall>>(
            "onClick", [](Button& b) -> std::vector<PersistentCall>& { return b.onClick.persistentCalls; });

    RegisterComponent<BackHandler>("BackHandler")
        .Field("button", &BackHandler::button)
        .Field("shownWith", &BackHandler::shownWith)
        .Field("priority", &BackHandler::priority);

    // "value" is bound by reference to the stored number, so access through this field does not go
    // through SetValue, which is registered separately as a method.
    RegisterComponent<Slider>("Slider")
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Accessor<float>("value", [](Slider& s) -> float& { return s.storedValue(); })
        .Field("interactable", &Slider::interactable)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Accessor<std::vector<PersistentCall>>(
            "onValueChanged",
            [](Slider& s) -> std::vector<PersistentCall>& { return s.onValueChanged.persistentCalls; })
        .Method("SetValue", &Slider::SetValue);

    // Made by the list screens on their content holders; a scene may place one to set its margin.
    RegisterComponent<RecyclerList>("RecyclerList").Field("margin", &RecyclerList::margin);

    // While the view is enabled and mask is on, the canvas walk clips everything below it to the
    // mask rectangle. The view's own graphics are clipped only by masks further up.
    RegisterComponent<ScrollView>("ScrollView")
        .Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("movementType", &ScrollView::movementType)
        .Field("inertia", &ScrollView::inertia)
        .Field("decelerationRate", &ScrollView::decelerationRate)
        .Field("mask", &ScrollView::mask)
        .Method("SetHorizontalNormalizedPosition", &ScrollView::SetHorizontalNormalizedPosition)
        .Method("SetVerticalNormalizedPosition", &ScrollView::SetVerticalNormalizedPosition)
        .Check([](ScrollView& s, LoadContext& ctx) {
            // Only content is required here; an unset viewport raises no problem in this check.
            if (!s.content) ctx.Problem("a scroll view needs its \"content\"");
        });

    // Alpha multiplies down the tree: a group at 0.5 inside another at 0.5 draws its graphics at
    // 0.25. With ignoreParentGroups it starts afresh, giving 0.5, and blocksRaycasts likewise
    // stops depending on the groups above.
    RegisterComponent<FadingGroup>("FadingGroup")
        .Field("alpha", &FadingGroup::alpha)
        .Field("interactable", &FadingGroup::interactable)
        .Field("blocksRaycasts", &FadingGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &FadingGroup::ignoreParentGroups)
        .Method("SetAlpha", &FadingGroup::SetAlpha);

    LinearGroup<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    LinearGroup<VerticalLayoutGroup>("VerticalLayoutGroup");

    // Registered directly because LinearGroup would also demand controlChildCrossSize, which this
    // table does not have.
    RegisterComponent<GridLayoutGroup>("GridLayoutGroup")
        .Field("padding", &GridLayoutGroup::padding)
        .Field("childAlignment", &GridLayoutGroup::childAlignment)
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount)
        .Field("startAxis", &GridLayoutGroup::startAxis);

    RegisterComponent<ContentSizeFitter>("ContentSizeFitter")
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);

    RegisterComponent<EmptyListNote>("EmptyListNote")
        .Field("note", &EmptyListNote::note)
        .Check([](EmptyListNote& n, LoadContext& ctx) {
            // The component has no other field, so without the note there is nothing for it to
            // work on.
            if (!n.note) ctx.Problem("an empty-list note needs its \"note\"");
        });
}

}  // namespace cs
