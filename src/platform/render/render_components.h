#pragma once
// The render components scene and template files may name: Camera, MeshRenderer,
// PictureRenderer, WorldText, with their field tables, and material files. Call once before loading scene
// files (registering again replaces the earlier entries).
namespace cs {

void RegisterRenderComponents();

}  // namespace cs
