// Reading and writing version files: types, ranges, unknown keys and the exact written form.
#include <gtest/gtest.h>

#include "content/VersionConfig.h"

namespace {

TEST(VersionConfig, ReadsKnownKeysAndIgnoresUnknownOnes) {
    // The text opens with a UTF-8 byte order mark, which the reader has to skip. 5000000000
    // doesn't fit in 32 bits, so TotalSize needs a 64-bit type, and CodeVersion is left out to
    // show that a missing key reads as 0.
    auto v = VersionConfig::FromJson("\xEF\xBB\xBF" R"({"Version": 3, "Extra": [1, 2], "TotalSize": 5000000000,
        "FileInfoDict": {"hall/se": {"File": "hall/se", "MD5": "AbC", "Size": 12, "Note": "x"}}})");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Version, 3);
    EXPECT_EQ(v->CodeVersion, 0);
    EXPECT_EQ(v->TotalSize, 5000000000);
    // Checked with ASSERT because operator[] on the next line could otherwise add an empty entry
    // for a missing key.
    ASSERT_EQ(v->FileInfoDict.count("hall/se"), 1u);
    EXPECT_EQ(v->FileInfoDict["hall/se"], (FileVersionInfo{"hall/se", "AbC", 12}));
}

TEST(VersionConfig, RefusesTextsThatAreNotVersionFiles) {
    // The numbers sit just past the limits: 2147483648 and -2147483649 are one step outside a
    // signed 32-bit Version, and 18446744073709551615 (2^64 - 1) is too big for a signed 64-bit
    // TotalSize.
    const char* bad[] = {
        "",
        "not json",
        "[1, 2]",
        "{\"Version\": \"3\"}",
        "{\"Version\": 2147483648}",
        "{\"Version\": -2147483649}",
        "{\"Version\": 1.5}",
        "{\"TotalSize\": 18446744073709551615}",
        "{\"FileInfoDict\": []}",
        "{\"FileInfoDict\": {\"a\": 1}}",
        "{\"FileInfoDict\": {\"a\": {\"Size\": \"12\"}}}",
        "{\"FileInfoDict\": {\"a\": {\"MD5\": 5}}}",
        "{\"Version\": 1",
    };
    for (const char* text : bad) {
        // Declared inside the loop so that a message left by an earlier text can't satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(VersionConfig::FromJson(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(VersionConfig, WritesKeysInOrderWithoutIndentationAndReadsItBack) {
    VersionConfig v;
    v.Version = 2;
    v.CodeVersion = 1;
    v.FileInfoDict["hall/se"] = {"hall/se", "d41d8cd98f00b204e9800998ecf8427e", 10};
    // A quote sorts before "s", yet this entry is expected second in the output: files are written
    // in insertion order, not sorted. Its quotes also exercise escaping in both key and value.
    v.FileInfoDict["hall/\"q\""] = {"hall/\"q\"", "00", 5};
    // Sums the entry sizes into TotalSize: 10 + 5 = 15.
    v.ReSize();
    EXPECT_EQ(v.TotalSize, 15);
    EXPECT_EQ(v.ToJson(),
              R"({"Version":2,"CodeVersion":1,"TotalSize":15,"FileInfoDict":{)"
              R"("hall/se":{"File":"hall/se","MD5":"d41d8cd98f00b204e9800998ecf8427e","Size":10},)"
              R"("hall/\"q\"":{"File":"hall/\"q\"","MD5":"00","Size":5}}})");
    auto back = VersionConfig::FromJson(v.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->FileInfoDict, v.FileInfoDict);
    EXPECT_EQ(back->TotalSize, 15);
}

}  // namespace
