/*
 * Reads the registered world renderers and appends draw commands for one layer: a Begin3D with the
 * camera's matrices first, then meshes, pictures and texts, each kind in hierarchy order.
 * Renderers are filtered by their overInterface flag, so one call per layer splits them without
 * overlap.
 */
#include "platform/render/world_pass.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/picture_renderer.h"
#include "platform/render/world_renderers.h"
#include "platform/render/world_text.h"

namespace cs {

void AppendWorldPass(Engine& engine, const Camera& camera, glm::vec2 screenSize, DrawList& list,
                     WorldLayer layer) {
    const bool over = layer == WorldLayer::OverInterface;
    WorldRenderers& renderers = engine.Service<WorldRenderers>();
    auto mine = [over](const auto* r) { return r->overInterface == over; };
    // The pass over the interface opens only if some renderer is marked for it. The marks alone
    // are checked, so a marked text that is still empty opens it too; the other pass gets its
    // Begin3D even with no renderers.
    if (over) {
        bool any = false;
        for (MeshRenderer* m : renderers.meshes.InHierarchyOrder(engine)) any = any || mine(m);
        for (PictureRenderer* p : renderers.pictures.InHierarchyOrder(engine)) any = any || mine(p);
        for (WorldText* w : renderers.texts.InHierarchyOrder(engine)) any = any || mine(w);
        if (!any) return;
    }
    Begin3D begin;
    begin.view = camera.ViewMatrix();
    // A height of zero or less gives ratio 1 in place of a division by zero.
    begin.projection = camera.ProjectionMatrix(screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f);
    begin.cameraPosition = camera.transform().position();
    list.Add(begin);

    for (MeshRenderer* m : renderers.meshes.InHierarchyOrder(engine)) {
        if (!mine(m)) continue;
        MeshCmd c;
        c.kind = m->mesh;
        c.model = m->transform().localToWorldMatrix();
        c.size = m->size;
        c.cornerRadius = m->cornerRadius;
        c.color = m->color;
        c.backColor = m->backColor;
        c.picture = m->picture;
        c.material = m->material.get();
        c.transparent = m->transparent;
        c.sortingOrder = m->sortingOrder;
        list.Add(std::move(c));
    }
    for (PictureRenderer* p : renderers.pictures.InHierarchyOrder(engine)) {
        if (!mine(p) || (p->picture.empty() && !p->material)) continue;
        MeshCmd c;
        c.kind = MeshKind::Quad;
        c.model = p->transform().localToWorldMatrix();
        c.size = {p->size.x, p->size.y, 0.0f};
        c.color = p->color;
        c.picture = p->picture;
        c.material = p->material.get();
        // uv holds one corner, then the opposite one; a flip swaps that axis's ends, so flipX
        // alone turns {0, 0, 1, 1} into {1, 0, 0, 1}.
        c.uv = {p->flipX ? 1.0f : 0.0f, p->flipY ? 1.0f : 0.0f, p->flipX ? 0.0f : 1.0f,
                p->flipY ? 0.0f : 1.0f};
        c.transparent = true;
        c.sortingOrder = p->sortingOrder;
        list.Add(std::move(c));
    }
    for (WorldText* w : renderers.texts.InHierarchyOrder(engine)) {
        if (!mine(w) || w->text.empty() || w->fontSize <= 0.0f) continue;
        TextCmd t;
        t.text = w->text;
        t.pixelSize = kWorldTextPixels;
        t.bold = w->bold;
        t.color = w->color;
        t.align = w->alignment;
        t.valign = w->verticalAlignment;
        // Text space is font pixels with y down, centred on the object.
        float perUnit = kWorldTextPixels / w->fontSize;
        // At the default fontSize of 0.3, a unit is 64 / 0.3, about 213 pixels, so a box 2 units
        // wide runs from about -213 to 213.
        float bw = w->size.x * perUnit, bh = w->size.y * perUnit;
        t.box = {-bw * 0.5f, -bh * 0.5f, bw, bh};
        t.wrap = w->size.x > 0.0f;
        float k = 1.0f / perUnit;
        // Scales font pixels back to world units and flips y, before the object's own matrix
        // applies.
        t.transform = w->transform().localToWorldMatrix() * glm::scale(glm::mat4(1.0f), {k, -k, 1.0f});
        t.sortingOrder = w->sortingOrder;
        list.Add(std::move(t));
    }
}

}  // namespace cs
