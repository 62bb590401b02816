// A service that plugs into the frame (input, physics, audio, drawing, UI). The engine calls these at
// their places in the frame order; every hook is optional.
#pragma once

namespace hf {

// A system is owned by the engine and holds state of its frame: never copied.
class EngineSystem {
 public:
  EngineSystem() = default;
  EngineSystem(const EngineSystem&) = delete;
  EngineSystem& operator=(const EngineSystem&) = delete;
  virtual ~EngineSystem() = default;
  virtual void beginFrame() {}            // first thing in a frame: input events
  virtual void physicsStep(float) {}      // each fixed step, after the every-physics-step calls
  virtual void afterRoutines() {}         // after routines and delayed calls: tweens
  virtual void draw() {}                  // after lateUpdate
  virtual void afterGui() {}              // after the GUI pass: present the frame
  virtual void endFrame() {}              // after destructions
  virtual void sceneUnloading() {}        // before a scene's objects are destroyed
  virtual void appPaused(bool) {}
};

}  // namespace hf
