// The layer check that every build runs first (cmake/check_layers.cmake): a file that includes a
// header of a layer above its own, or of a library it may not see, fails it, naming the file and the
// include.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/run_game.h"
#include "support/source_tree.h"

namespace hf::test {
namespace {

// Runs the layer check script in a CMake process of its own and judges it by exit status and
// printed text. checkLayers() does the running and returns both in a CheckResult, whose status
// stays -1 when the process could not be started or did not exit normally. The parameterised test
// writes a source tree with a single include for each table row, and the last test tries a folder
// without a layer and then the project's real tree.
struct CheckResult {
  int status = -1;
  std::string output;
};

CheckResult checkLayers(const std::string& srcDir) {
  // CMake needs -D before -P for the script to see the variable. The quotes keep paths with spaces
  // whole, and 2>&1 is needed because popen reads standard output only, while CMake prints errors
  // to standard error.
  const std::string cmd = "'" + cmakeCommand() + "' -DSRC='" + srcDir + "' -P '" + sourceDir() +
                          "/cmake/check_layers.cmake' 2>&1";
  CheckResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  // A line longer than the buffer arrives in pieces that are joined again. Reading to the end
  // before pclose() lets the script finish its report.
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) r.output += buf;
  const int raw = pclose(p);
  // The exit code is only meaningful after a normal exit; a process ended by a signal gives -1,
  // which no test takes for a pass.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// The include text carries its own quotes or angle brackets, so a row decides which form is
// written.
struct IncludeCase {
  const char* file;     // under src/
  const char* include;  // as written after #include
  bool allowed;
};

class LayerCheckTest : public testing::TestWithParam<IncludeCase> {};

TEST_P(LayerCheckTest, AnIncludeIsAllowedOnlyFromALayerThatSeesIt) {
  const IncludeCase& c = GetParam();
  const std::string src = makeTempDir("hf-layers-") + "/src";
  const std::filesystem::path file = std::filesystem::path(src) / c.file;
  // Opening a stream creates the file but not its folders.
  std::filesystem::create_directories(file.parent_path());
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before the script reads it.
  std::ofstream(file) << "// one include\n#pragma once\n#include " << c.include << "\n";
  const CheckResult r = checkLayers(src);
  if (c.allowed) {
    // The included header does not exist in this tree, so the verdict rests on the path as
    // written.
    EXPECT_EQ(r.status, 0) << c.file << " " << c.include << "\n" << r.output;
  } else {
    EXPECT_NE(r.status, 0) << c.file << " " << c.include;
    // A non-zero status alone could also mean that the script never ran, so the report must count
    // exactly the one include and name it.
    EXPECT_NE(r.output.find("1 include(s) run up a layer"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(std::string("src/") + c.file), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(std::string("#include ") + c.include), std::string::npos) << r.output;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Includes, LayerCheckTest,
    testing::Values(
        // Game code sees the engine's interfaces and the other game folders, nothing below them.
        IncludeCase{"gameflow/a.cpp", "\"backends/sdl/sdl_window.h\"", false},
        IncludeCase{"player/a.h", "\"app/app.h\"", false},
        IncludeCase{"combat/a.cpp", "<SDL.h>", false},
        IncludeCase{"menus/a.cpp", "<epoxy/gl.h>", false},
        IncludeCase{"shop/a.cpp", "<btBulletDynamicsCommon.h>", false},
        IncludeCase{"rewards/a.cpp", "\"backends/headless/recording_ads.h\"", false},
        IncludeCase{"gameflow/a.cpp", "\"platform/core/engine.h\"", true},
        IncludeCase{"gameflow/a.cpp", "\"combat/health.h\"", true},
        IncludeCase{"level/a.cpp", "<glm/glm.hpp>", true},
        IncludeCase{"settings/a.cpp", "\"near.h\"", true},
        // The engine sees only itself.
        IncludeCase{"platform/core/a.h", "\"gameflow/game_manager.h\"", false},
        IncludeCase{"platform/ui/a.cpp", "\"backends/gl/gl_renderer.h\"", false},
        IncludeCase{"platform/render/a.cpp", "<SDL2/SDL.h>", false},
        IncludeCase{"platform/physics/a.cpp", "<LinearMath/btVector3.h>", false},
        IncludeCase{"platform/core/a.cpp", "\"../../app/app.h\"", false},
        // A path that climbs in its middle names one layer and reaches another.
        IncludeCase{"platform/core/a.cpp", "\"platform/../backends/sdl/sdl_window.h\"", false},
        IncludeCase{"gameflow/a.cpp", "\"platform/core/../../backends/gl/gl_renderer.h\"", false},
        IncludeCase{"gameflow/a.cpp", "<combat/..>", false},
        // An include through a macro could name anything.
        IncludeCase{"player/a.cpp", "HF_SOME_HEADER", false},
        IncludeCase{"platform/core/a.cpp", "HEADER(sdl_window)", false},
        IncludeCase{"platform/core/a.cpp", "<nlohmann/json.hpp>", true},
        // A backend sees the engine and its own library.
        IncludeCase{"backends/sdl/a.cpp", "\"backends/bullet/bullet_backend.h\"", false},
        IncludeCase{"backends/headless/a.cpp", "\"gameflow/game_manager.h\"", false},
        IncludeCase{"backends/bullet/a.cpp", "\"app/app.h\"", false},
        IncludeCase{"backends/bullet/a.cpp", "<epoxy/gl.h>", false},
        IncludeCase{"backends/sdl/a.cpp", "<SDL.h>", true},
        IncludeCase{"backends/gl/a.cpp", "\"backends/sdl/sdl_gl_window.h\"", true},
        IncludeCase{"backends/gl/a.cpp", "<stb_truetype.h>", true},
        IncludeCase{"backends/bullet/a.cpp", "<BulletCollision/CollisionShapes/btBoxShape.h>", true},
        // The app puts everything together.
        IncludeCase{"app/a.cpp", "\"backends/sdl/sdl_window.h\"", true},
        IncludeCase{"app/a.cpp", "<SDL.h>", true}));

TEST(LayerCheckFolders, AFolderInNoLayerIsRefusedAndTheGamesOwnTreePasses) {
  const std::string src = makeTempDir("hf-layers-") + "/src";
  std::filesystem::create_directories(src + "/content");
  // The header includes nothing, so the folder alone can cause the refusal.
  std::ofstream(src + "/content/a.h") << "#pragma once\n";
  const CheckResult stray = checkLayers(src);
  EXPECT_NE(stray.status, 0);
  EXPECT_NE(stray.output.find("the folder \"content\" is in no layer"), std::string::npos) << stray.output;

  // A new folder under src/ fails here until the script gives it a layer.
  const CheckResult ours = checkLayers(sourceDir() + "/src");
  EXPECT_EQ(ours.status, 0) << ours.output;
}

}  // namespace
}  // namespace hf::test
