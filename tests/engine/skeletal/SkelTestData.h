/*
 * Provides the one skeleton that the loader, pose and state tests share, as JSON text and as
 * loaded data. LoadProbe passes the text through the real loader, so tests that only need a
 * skeleton also depend on loading to work. The numbers are small enough to work out expected poses
 * by hand.
 */
#pragma once
// A small skeleton written in the file format: a root, a body with an arm, three slots (body,
// arm, eye), two skins, a weighted mesh on the arm and a handful of animations that each show
// one kind of timeline.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/skeletal/SkeletonLoader.h"

namespace skel_test {

// The loader tests search this text for exact snippets and expect fixed indices in error messages,
// so spacing and order matter as much as the values. An attachment without a "region" uses the
// region of its own name. Weighted vertices list bone, x, y and weight: the third arm vertex lands
// at (12, 20) through the arm and (10, 8) through the body, so half of each gives (11, 14).
inline const char* kSkelJson = R"({
  "skeleton": "probe",
  "pages": [{"name": "page", "texture": "probe", "size": [64, 32]}],
  "regions": [
    {"name": "body", "page": "page", "rect": [0, 0, 16, 16]},
    {"name": "arm", "page": "page", "rect": [16, 0, 8, 16], "rotated": true},
    {"name": "eye_open", "page": "page", "rect": [40, 0, 4, 4]},
    {"name": "eye_shut", "page": "page", "rect": [44, 0, 4, 4]},
    {"name": "body_blue", "page": "page", "rect": [48, 0, 16, 16], "trim": [2, 2, 20, 20]}
  ],
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "y": 10, "length": 20},
    {"name": "arm", "parent": "body", "x": 10, "rotation": 90, "length": 10},
    {"name": "hat", "parent": "body", "y": 20, "inherit": "noRotation"}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "body"},
    {"name": "arm", "bone": "arm", "attachment": "arm", "color": "#ff8000"},
    {"name": "eye", "bone": "body", "attachment": "eye_open", "blend": "additive"}
  ],
  "skins": [
    {"name": "default", "attachments": [
      {"slot": "body", "name": "body", "size": [16, 16]},
      {"slot": "eye", "name": "eye_open", "x": 2, "y": 4},
      {"slot": "eye", "name": "eye_shut", "x": 2, "y": 4},
      {"slot": "arm", "name": "arm", "kind": "mesh", "region": "arm",
       "uvs": [0, 0, 1, 0, 1, 1, 0, 1], "triangles": [0, 1, 2, 0, 2, 3],
       "weighted": [[["arm", 0, 2, 1]], [["arm", 10, 2, 1]], [["arm", 10, -2, 0.5], ["body", 10, -2, 0.5]], [["body", 0, -2, 1]]]}
    ]},
    {"name": "blue", "attachments": [
      {"slot": "body", "name": "body", "region": "body_blue", "color": "#8080ff"}
    ]}
  ],
  "events": [{"name": "step", "int": 3, "string": "left"}],
  "animations": [
    {"name": "turn", "bones": [{"bone": "arm", "rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}]},
    {"name": "hop", "bones": [{"bone": "body", "translate": [{"time": 0, "value": [0, 0], "curve": "stepped"}, {"time": 1, "value": [4, 8]}]}]},
    {"name": "ease", "bones": [{"bone": "body", "scale": [{"time": 0, "value": 1, "curve": [0.5, 0, 1, 0.5]}, {"time": 2, "value": 3}]}]},
    {"name": "blink", "slots": [{"slot": "eye",
        "attachment": [{"time": 0, "name": "eye_open"}, {"time": 0.5, "name": "eye_shut"}, {"time": 0.75, "name": ""}],
        "color": [{"time": 0, "value": "#ffffffff"}, {"time": 1, "value": "#ffffff00"}]}]},
    {"name": "swap", "duration": 1, "drawOrder": [{"time": 0.5, "order": ["eye", "arm", "body"]}]},
    {"name": "walk", "duration": 1, "events": [{"time": 0.25, "name": "step"}, {"time": 0.75, "name": "step", "string": "right"}]},
    {"name": "lift", "bones": [{"bone": "body", "translate": [{"time": 0, "value": [0, 10]}, {"time": 1, "value": [0, 10]}]}]}
  ]
})";

// A failed load is recorded as a test failure with the loader's message, but the function still
// returns the empty pointer. Callers therefore have to check the result before they use it.
inline std::shared_ptr<engine::skeletal::SkeletonData> LoadProbe() {
    std::string error;
    auto data = engine::skeletal::SkeletonLoader::Load(kSkelJson, "probe.skel.json", nullptr, error);
    EXPECT_TRUE(data) << error;
    return data;
}

}  // namespace skel_test
