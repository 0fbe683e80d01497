/*
 * Keeps the WorldRenderers lists in step with what is enabled: each world renderer joins the list
 * of its kind when enabled and leaves it when disabled.
 */
#include "platform/render/world_renderers.h"

#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/picture_renderer.h"
#include "platform/render/world_text.h"

namespace cs {

void MeshRenderer::OnEnable() {
    engine().Service<WorldRenderers>().meshes.Add(this);
}
void MeshRenderer::OnDisable() {
    // FindService may return null here, and then there is no list to leave.
    if (auto* w = engine().FindService<WorldRenderers>()) w->meshes.Remove(this);
}

void PictureRenderer::OnEnable() {
    engine().Service<WorldRenderers>().pictures.Add(this);
}
void PictureRenderer::OnDisable() {
    if (auto* w = engine().FindService<WorldRenderers>()) w->pictures.Remove(this);
}

void WorldText::OnEnable() {
    engine().Service<WorldRenderers>().texts.Add(this);
}
void WorldText::OnDisable() {
    if (auto* w = engine().FindService<WorldRenderers>()) w->texts.Remove(this);
}

}  // namespace cs
