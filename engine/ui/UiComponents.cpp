/*
 * Tells the component registry the UI components by name, each with the fields that can be set
 * from data and, for Button, a method that can be called by name. State that a component works out
 * while running is left out.
 */
#include "engine/core/EngineComponents.h"
#include "engine/core/Registry.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widgets.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    // anchoredPosition is the value as read; OnLoaded hands it to SetAnchoredPosition, and code
    // that needs the current place asks AnchoredPosition() instead.
    registry.Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition);
    registry.Register<Canvas>("Canvas")
        .Field("sortingLayer", &Canvas::sortingLayer)
        .Field("sortingOrder", &Canvas::sortingOrder);
    // The base position, size and scale are not fields: the first Fit takes them from the
    // rectangle and the transform.
    registry.Register<ScreenFit>("ScreenFit")
        .Field("safeArea", &ScreenFit::safeArea)
        .Field("minPoints", &ScreenFit::minPoints)
        .Field("length", &ScreenFit::length)
        .Field("maxScale", &ScreenFit::maxScale);
    registry.Register<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
    registry.Register<Image>("Image")
        .Inherits<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("coverRect", &Image::coverRect)
        .Field("overhang", &Image::overhang);
    // Text's constructor turns the inherited raycastTarget off, so a text that should catch the
    // pointer has to set it.
    registry.Register<Text>("Text")
        .Inherits<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("bold", &Text::bold)
        .Field("alignment", &Text::alignment);
    // Button::IsInteractable reads interactable and ignoreParentGroups on its way up the tree.
    registry.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    registry.Register<Mask>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic);
    // The elements of onClick and onRefusedClick are read by FieldCodec<ButtonBinding>. Click is
    // registered under the name a binding would give as its method.
    registry.Register<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("onRefusedClick", &Button::onRefusedClick)
        .Field("disabledTint", &Button::disabledTint)
        .Method("Click", &Button::Click);
    // velocity is left out, being motion that a drag leaves behind and StopMovement clears.
    registry.Register<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
    // startAxis and constraint are written as words from the EnumNames tables, whose order has to
    // follow the enumerators'.
    registry.Register<GridLayoutGroup>("GridLayoutGroup")
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

} // namespace engine
