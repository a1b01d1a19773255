/*
 * Runs each listed shader source through the external glslangValidator in both dialects, by way of
 * files in the test temp directory, and fails with the validator's own log as the message. A
 * separate test needs no tool: it checks that the C++ raw-string lines around a shader are
 * stripped and that an unknown name gives empty text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/render/ShaderSource.h"

namespace sky {
namespace {

// Every 3-D shader must compile both as desktop GLSL 3.30 core and as GLSL ES 3.00.
TEST(RenderShaders, CompileAsGlsl330CoreAndEs300) {
  if (std::system("glslangValidator --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "glslangValidator not installed";
  ASSERT_EQ(ShaderSource::Files().size(), 10u);
  for (const ShaderSource::File& f : ShaderSource::Files()) {
    for (bool es : {false, true}) {
      std::string source = ShaderSource::Get(f.name, es);
      SCOPED_TRACE(std::string(f.name) + (es ? " as ES 3.00" : " as 3.30 core"));
      EXPECT_EQ(source.find("__cplusplus"), std::string::npos) << "wrapper lines left in the source";
      EXPECT_EQ(source.find("#version"), 0u);
      std::string name(f.name);
      // The validator takes the shader stage from the file extension, so "Lit.vert" has to become
      // "render_Lit_es.vert".
      std::string stage = name.substr(name.rfind('.') + 1);
      std::string path = ::testing::TempDir() + "/render_" + name.substr(0, name.rfind('.')) +
                         (es ? "_es." : "_core.") + stage;
      // The unnamed stream closes at the end of this statement, so the file is complete before the
      // validator opens it.
      std::ofstream(path) << source;
      std::string log = path + ".log";
      int rc = std::system(("glslangValidator " + path + " > " + log + " 2>&1").c_str());
      std::ostringstream text;
      text << std::ifstream(log).rdbuf();
      EXPECT_EQ(rc, 0) << text.str();
    }
  }
}

TEST(RenderShaders, UnwrapKeepsOnlyTheGlsl) {
  std::string wrapped = "#ifdef __cplusplus\nR\"GLSL(\n#endif\nvoid main() {}\n#ifdef __cplusplus\n)GLSL\"\n#endif\n";
  EXPECT_EQ(ShaderSource::Unwrap(wrapped), "void main() {}\n");
  EXPECT_EQ(ShaderSource::Unwrap("void main() {}\n"), "void main() {}\n");
  EXPECT_TRUE(ShaderSource::Get("Missing.vert", false).empty());
}

}  // namespace
}  // namespace sky
