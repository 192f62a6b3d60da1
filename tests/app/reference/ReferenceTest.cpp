// docs/reference.md is generated from the type registry; these tests keep the checked-in copy
// current and check that the generator shows what authors need.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/sprout/App.h"

namespace {

std::string ReadReferenceFile() {
    std::ifstream in(std::string(SPROUT_SOURCE_DIR) + "/docs/reference.md", std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The first line where a and b differ, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string la, lb;
    for (int line = 1;; ++line) {
        bool ea = !std::getline(x, la), eb = !std::getline(y, lb);
        if (ea && eb) return "";
        if (ea || eb || la != lb)
            return "line " + std::to_string(line) + ":\n  checked in: " + (ea ? "<end>" : la) + "\n  generated:  " + (eb ? "<end>" : lb);
    }
}

TEST(Reference, CheckedInCopyIsCurrent) {
    std::string generated = sprout::ReferenceText();
    std::string checkedIn = ReadReferenceFile();
    EXPECT_TRUE(generated == checkedIn)
        << "docs/reference.md is stale: run scripts/update-reference (or cmake --build <build> --target reference) "
           "and commit docs/reference.md. First difference at "
        << FirstDifference(checkedIn, generated);
}

TEST(Reference, ShowsWhatAuthorsLookFor) {
    std::string text = sprout::ReferenceText();
    struct Case {
        const char* what;
        const char* fragment;
    };
    const Case cases[] = {
        {"a component with its scene field and default", "| `LuaUpdateTime` | number | 0.1 | yes |"},
        {"parameter names of a facade function", "`LuaCall.SetText(node: any, childPath: any, [text: any])`"},
        {"ease numbers", "| `OutBack` | "},
        {"an enumeration named on its field", "Values: TextAnchor: UpperLeft 0"},
        {"a static class", "### DoTw"},
        {"value types", "### Vector3"},
        {"the back event", "| `EvtBack` |"},
        {"the regeneration command", "scripts/update-reference"},
    };
    for (const auto& c : cases) EXPECT_NE(text.find(c.fragment), std::string::npos) << c.what << ": " << c.fragment;
    // The same registry gives the same bytes.
    std::string again = sprout::ReferenceText();
    EXPECT_TRUE(text == again) << FirstDifference(text, again);
}

}  // namespace
