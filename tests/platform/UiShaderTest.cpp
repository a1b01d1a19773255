/*
 * Feeds the UI renderer's vertex source and the fragment source of each mode to the external
 * glslangValidator tool, in both GLSL flavours. Each source goes into a temp file whose extension
 * tells the tool the shader stage, and the tool's exit code decides the result.
 */
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/UiRenderer.h"

namespace sky {
namespace {

// The overlay shaders must compile both as desktop GLSL 3.30 core and as GLSL ES 3.00.
TEST(UiShaders, CompileAsGlsl330CoreAndEs300) {
  if (std::system("glslangValidator --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "glslangValidator not installed";
  struct Case {
    std::string stage;
    bool es;
    std::string source;
  };
  std::vector<Case> cases = {
      {"vert", false, UiRenderer::VertexSource(false)},
      {"vert", true, UiRenderer::VertexSource(true)},
  };
  for (int mode = 0; mode < UiRenderer::kModes; ++mode)
    for (bool es : {false, true}) cases.push_back({"frag", es, UiRenderer::FragmentSource(es, mode)});
  int n = 0;
  for (const Case& k : cases) {
    EXPECT_EQ(k.source.find("__cplusplus"), std::string::npos) << "wrapper lines left in the " << k.stage << " source";
    // The running number keeps names apart, since fragment modes share a stage and flavour. The
    // two vertex cases come first, so mode 0 starts at ui_shader_2_core.frag.
    const std::string path =
        ::testing::TempDir() + "/ui_shader_" + std::to_string(n++) + (k.es ? "_es" : "_core") + "." + k.stage;
    // The temporary stream closes at the end of this statement, so the source is on disk before
    // the tool starts.
    std::ofstream(path) << k.source;
    const std::string cmd = "glslangValidator " + path + " > " + path + ".log 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0)
        << k.stage << (k.es ? " ES 3.00" : " 3.30 core") << " failed, see " << path << ".log";
  }
}

}  // namespace
}  // namespace sky
