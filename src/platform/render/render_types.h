// Registers the drawing components (Camera, Light, MeshRenderer, TextMesh, ParticleSystem) so scene
// files can name them.
#pragma once

namespace hf {
void registerRenderTypes();
}
