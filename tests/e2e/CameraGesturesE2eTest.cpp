// Steering the camera by hand through the real game binary on a phone-sized screen: scripted
// touches and mouse drags go through the same input path as the window's events.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/GameBinaryFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class CameraGesturesE2e : public sky::test::GameBinaryFixture {
 protected:
  CameraGesturesE2e() : GameBinaryFixture("skyloom-gestures-e2e") {}

  // Plays the script headless on a 1080 x 1920 portrait screen; the exit status.
  int Play(const std::string& script) {
    return GameBinaryFixture::Play(script, "--headless --size 1080x1920 --seed 5").status;
  }
  static json Fields(const json& d, const std::string& path, const std::string& type) {
    const json* o = Find(d["objects"], path);
    if (!o) {
      ADD_FAILURE() << "no object " << path;
      return json::object();
    }
    for (const json& c : (*o)["components"])
      if (c["type"] == type) return c["fields"];
    ADD_FAILURE() << path << " has no " << type;
    return json::object();
  }
  static float SliderValue(const json& d, const std::string& name) {
    json f = Fields(d, "Interface/Game Control Menu/Camera Panel/" + name + " Slider", "Slider");
    return f.contains("value") ? f["value"].get<float>() : -1e9f;
  }
};

TEST_F(CameraGesturesE2e, DragsPinchesAndTheWheelMoveTheCameraSlidersAndTheCamera) {
  // Where the sideway slider's handle is on this screen (widgets' positions are screen pixels).
  ASSERT_EQ(Play("5 tap Sol Button\n7 dump " + File("layout.json") + "\n8 quit\n"), 0);
  const json layout = Dump("layout.json");
  const json* handle = Find(
      layout["objects"],
      "Interface/Game Control Menu/Camera Panel/Sideway Slider/Sideway Slider Handle Area/Sideway Slider Handle");
  ASSERT_NE(handle, nullptr);
  const float hx = (*handle)["position"][0].get<float>(), hy = (*handle)["position"][1].get<float>();
  auto at = [](float x, float y) { return std::to_string(x) + " " + std::to_string(y); };

  // (500, 900) is empty space: the middle of the screen, where the body in focus is.
  const std::string script = std::string("5 tap Sol Button\n") +
                             // One finger: 10.8 px right is 0.01 of the width, 19.2 px up 0.01 of
                             // the height, 6000 slider units per screen; the 100 px jump is
                             // implausibly fast for one frame and dropped.
                             "20 touch 1 500 900 began\n"
                             "21 touch 1 510.8 900 moved\n"
                             "22 touch 1 510.8 919.2 moved\n"
                             "23 touch 1 610.8 919.2 moved\n"
                             "24 touch 1 610.8 919.2 ended\n"
                             "26 dump " +
                             File("swiped.json") + "\n" +
                             // A finger that starts on a slider drags only that slider.
                             "30 touch 2 " + at(hx, hy) + " began\n" + "31 touch 2 " + at(hx + 20.f, hy) + " moved\n" +
                             "32 touch 2 " + at(hx + 40.f, hy + 87.f) + " moved\n" + "33 touch 2 " +
                             at(hx + 40.f, hy + 87.f) + " ended\n" + "35 dump " + File("slid.json") + "\n" +
                             // Two fingers spread from 300 to 350 px apart: 2.5 degrees narrower.
                             "40 touch 3 500 900 began\n"
                             "40 touch 4 800 900 began\n"
                             "41 touch 4 850 900 moved\n"
                             "42 touch 3 500 900 ended\n"
                             "42 touch 4 850 900 ended\n"
                             "44 dump " +
                             File("pinched.json") + "\n" +
                             // The wheel does what a pinch does: 2 degrees a notch, away zooms in.
                             "46 mouse 540 900 move\n"
                             "47 wheel 2\n"
                             "48 wheel -1\n"
                             "50 dump " +
                             File("wheeled.json") + "\n51 quit\n";
  ASSERT_EQ(Play(script), 0);

  json swiped = Dump("swiped.json");
  EXPECT_NEAR(SliderValue(swiped, "Sideway"), 60.f, 0.01f);
  EXPECT_NEAR(SliderValue(swiped, "Elevation"), 60.f, 0.01f);
  EXPECT_FLOAT_EQ(SliderValue(swiped, "Field of View"), 40.f);
  json rig = Fields(swiped, "Camera Anchor/Follow Camera", "VirtualCamera");
  ASSERT_TRUE(rig.contains("followOffset"));
  EXPECT_NEAR(rig["followOffset"][0].get<float>(), 60.f, 0.01f);
  EXPECT_NEAR(rig["followOffset"][1].get<float>(), 60.f, 0.01f);
  EXPECT_FLOAT_EQ(rig["followOffset"][2].get<float>(), -6000.f);
  // The start screen's orbit waits, unturned, for the way back.
  json orbit = Fields(swiped, "Start Vista/Vista Orbit", "PivotedPosition");
  ASSERT_TRUE(orbit.contains("angularOffset"));
  EXPECT_EQ(orbit["angularOffset"], json::array({0.0, 0.0, 0.0}));

  json slid = Dump("slid.json");
  EXPECT_GT(SliderValue(slid, "Sideway"), 300.f);  // 87 px up the upright 300 px portrait slider spanning 6000
  EXPECT_NEAR(SliderValue(slid, "Elevation"), 60.f, 0.01f);  // the upward part went to no gesture

  json pinched = Dump("pinched.json");
  EXPECT_NEAR(SliderValue(pinched, "Field of View"), 37.5f, 0.01f);
  EXPECT_NEAR(Fields(pinched, "Camera Anchor/Follow Camera", "VirtualCamera")["fieldOfView"].get<float>(), 37.5f,
              0.01f);
  EXPECT_FLOAT_EQ(SliderValue(pinched, "Sideway"), SliderValue(slid, "Sideway"));
  EXPECT_NEAR(SliderValue(pinched, "Elevation"), 60.f, 0.01f);

  json wheeled = Dump("wheeled.json");
  EXPECT_NEAR(SliderValue(wheeled, "Field of View"), 35.5f, 0.01f);
  EXPECT_NEAR(Fields(wheeled, "Camera Anchor/Follow Camera", "VirtualCamera")["fieldOfView"].get<float>(), 35.5f,
              0.01f);
}

TEST_F(CameraGesturesE2e, AMouseDragAndTheWheelSteerTheStartScreensOrbitCameraAndItsReadOut) {
  // 43.2 px is 0.04 of the width: 36 orbit units of 0.2 degrees; rightwards turns the yaw down,
  // so the camera moves to the right as it does in play.
  ASSERT_EQ(Play("2 mouse 100 700 down left\n"
                 "3 mouse 143.2 700 move\n"
                 "4 mouse 143.2 700 up left\n"
                 "5 wheel 1\n"  // 500 units nearer
                 "6 dump " +
                 File("orbit.json") + "\n7 quit\n"),
            0);
  json d = Dump("orbit.json");
  json orbit = Fields(d, "Start Vista/Vista Orbit", "PivotedPosition");
  ASSERT_TRUE(orbit.contains("angularOffset"));
  EXPECT_NEAR(orbit["angularOffset"][1].get<float>(), -7.2f, 0.01f);
  EXPECT_FLOAT_EQ(orbit["angularOffset"][0].get<float>(), 0.f);
  EXPECT_FLOAT_EQ(orbit["positionalOffset"][2].get<float>(), -5500.f);
  json text = Fields(d, "Interface/Galaxy Selection Menu/Vista Orbit Text", "Text");
  ASSERT_TRUE(text.contains("text"));
  EXPECT_NE(text["text"].get<std::string>().find("yaw -7\u00b0"), std::string::npos) << text["text"];
  EXPECT_NE(text["text"].get<std::string>().find("range 5500"), std::string::npos) << text["text"];
  // The play camera's sliders stay where they were for when a galaxy is entered.
  EXPECT_FLOAT_EQ(SliderValue(d, "Sideway"), 0.f);
  EXPECT_FLOAT_EQ(SliderValue(d, "Field of View"), 40.f);
}

}  // namespace
