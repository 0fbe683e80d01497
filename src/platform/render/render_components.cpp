/*
 * Ties the names written in scene and template files to C++ enum values and component members. One
 * call defines the enum names, then a field table for each of four component types, then the
 * material file kind. The quoted strings are the file format: a member can be renamed in C++
 * without touching content, but a changed string no longer matches files already written with the
 * old one.
 */
#include "platform/render/render_components.h"

#include "platform/core/material.h"
#include "platform/data/component_registry.h"
#include "platform/data/enum_names.h"
#include "platform/render/camera.h"
#include "platform/render/material_file.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/picture_renderer.h"
#include "platform/render/world_text.h"

namespace cs {

void RegisterRenderComponents() {
    // A mesh kind left out of this list has no name a file could use, so a new enumerator needs
    // its pair here; the same goes for the two alignment enums below.
    DefineEnum<MeshKind>({{MeshKind::Quad, "Quad"}, {MeshKind::Card, "Card"}, {MeshKind::Box, "Box"}});
    DefineEnum<TextAlign>(
        {{TextAlign::Left, "Left"}, {TextAlign::Center, "Center"}, {TextAlign::Right, "Right"}});
    DefineEnum<TextVAlign>(
        {{TextVAlign::Top, "Top"}, {TextVAlign::Middle, "Middle"}, {TextVAlign::Bottom, "Bottom"}});

    RegisterComponent<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth);

    RegisterComponent<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("size", &MeshRenderer::size)
        .Field("cornerRadius", &MeshRenderer::cornerRadius)
        .Field("color", &MeshRenderer::color)
        .Field("backColor", &MeshRenderer::backColor)
        .Picture("picture", &MeshRenderer::picture)
        .Field("material", &MeshRenderer::material)
        .Field("transparent", &MeshRenderer::transparent)
        .Field("sortingOrder", &MeshRenderer::sortingOrder)
        .Field("overInterface", &MeshRenderer::overInterface);

    // `picture` goes through Picture and not Field, although it is a std::string just like
    // WorldText's `text`: the member's type alone cannot tell a picture name from ordinary words.
    RegisterComponent<PictureRenderer>("PictureRenderer")
        .Picture("picture", &PictureRenderer::picture)
        .Field("material", &PictureRenderer::material)
        .Field("color", &PictureRenderer::color)
        .Field("size", &PictureRenderer::size)
        .Field("flipX", &PictureRenderer::flipX)
        .Field("flipY", &PictureRenderer::flipY)
        .Field("sortingOrder", &PictureRenderer::sortingOrder)
        .Field("overInterface", &PictureRenderer::overInterface);

    RegisterComponent<WorldText>("WorldText")
        .Field("text", &WorldText::text)
        .Field("fontSize", &WorldText::fontSize)
        .Field("color", &WorldText::color)
        .Field("bold", &WorldText::bold)
        .Field("alignment", &WorldText::alignment)
        .Field("verticalAlignment", &WorldText::verticalAlignment)
        .Field("size", &WorldText::size)
        .Field("sortingOrder", &WorldText::sortingOrder)
        .Field("overInterface", &WorldText::overInterface);

    // The `material` fields of the two tables above name material files, so that asset kind is
    // installed along with them.
    RegisterMaterialFiles();
}

}  // namespace cs
