// What a copy of a template would hold, read from its description without making it: how many objects
// it makes, and which templates its components name in one field (a spawner's list of what it
// releases), nested copies included. For bounds that must hold before anything is copied.
#pragma once
#include <string_view>
#include <vector>

namespace hf {

class SceneManager;
struct Template;

// The objects one copy of `t` makes, children and nested copies included. Counting stops just past
// the most one copy may make (kMaxObjectsPerBuild), and a template nested inside itself counts once.
int objectsInCopy(SceneManager& scenes, const Template& t);

// The templates named by the field `field` of every component of type `type` in a copy of `t`, its
// nested copies and the settings written over them included, each once, in the order first met.
// A name that finds no template is left out.
std::vector<const Template*> templatesNamedIn(SceneManager& scenes, const Template& t, std::string_view type,
                                              std::string_view field);

}  // namespace hf
