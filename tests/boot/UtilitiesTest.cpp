// Shared utilities: the lock-protected list under two threads, dictionary shortcuts, text, hex
// and JSON helpers.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

#include "boot/util/ByteHelper.h"
#include "boot/util/ConcurrentList.h"
#include "boot/util/DictionaryExtend.h"
#include "boot/util/JsonHelper.h"
#include "boot/util/MD5Helper.h"
#include "boot/util/MultiKeyDictionary.h"
#include "boot/util/SerializableDictionary.h"
#include "boot/util/StringHelper.h"
#include "boot/util/StringUtil.h"
#include "engine/core/Application.h"
#include "tests/support/TempDir.h"

namespace {

// Checks the small helpers that the boot code shares, with inputs built in place and results
// compared as exact text, bytes or exception types. The list tests move from indexing to sorting
// and then to two threads at once. The later tests fix the formats other code depends on: hex
// case, the trailing comma, the spelling of booleans, and the key order in JSON. The MD5 test is
// the only one that needs files, so it points the application's persistent data path at a
// temporary folder first.
TEST(ConcurrentListTest, IndexesCountFromTheEndAndShiftOnEmptyGivesNone) {
    ConcurrentList<std::shared_ptr<int>> list;
    EXPECT_EQ(list.Shift(), nullptr);
    for (int i = 1; i <= 3; ++i) list.Add(std::make_shared<int>(i));
    // With three items the valid indexes run from -3 to 2, so 3 and -4 below are the first ones
    // outside on each side.
    EXPECT_EQ(*list[-1], 3);
    EXPECT_EQ(*list[-3], 1);
    EXPECT_THROW(list[3], std::out_of_range);
    EXPECT_THROW(list[-4], std::out_of_range);
    EXPECT_THROW(list.Insert(5, nullptr), std::out_of_range);
    EXPECT_EQ(*list.Shift(), 1);
    EXPECT_EQ(list.Count(), 2);
}

TEST(ConcurrentListTest, SortPutsHigherPriorityFirstAndKeepsTiesInOrder) {
    ConcurrentList<std::pair<int, char>> list;
    for (auto p : {std::pair{0, 'a'}, {5, 'b'}, {0, 'c'}, {5, 'd'}}) list.Add(p);
    // The comparator returns an int whose sign decides: for a=0 and b=5 it gives 5, so a goes
    // after b. Equal priorities give 0 and must keep their order of insertion, hence b before d
    // and a before c.
    list.Sort([](auto& a, auto& b) { return b.first - a.first; });
    std::string order;
    for (auto& p : list.Snapshot()) order += p.second;
    EXPECT_EQ(order, "bdac");
}

// Producers and a consumer at once: no item lost or duplicated, and Count stays consistent.
TEST(ConcurrentListTest, TwoThreadsAddAndShiftWithoutLosingItems) {
    ConcurrentList<int> list;
    constexpr int kItems = 20000;
    std::vector<int> taken;
    std::thread producer([&] {
        // Counting starts at 1 because Shift on an empty list of ints gives 0. An item with the
        // value 0 would look like an empty list, be dropped, and leave the consumer waiting for
        // ever.
        for (int i = 1; i <= kItems; ++i) list.Add(i);
    });
    std::thread consumer([&] {
        while (static_cast<int>(taken.size()) < kItems) {
            if (int v = list.Shift()) taken.push_back(v);
            (void)list.Count();
            (void)list.Snapshot().size();
        }
    });
    // Only the consumer touches taken while the threads run; joining both makes it readable here
    // without a lock.
    producer.join();
    consumer.join();
    ASSERT_EQ(static_cast<int>(taken.size()), kItems);
    // One producer and one consumer mean strict first-in, first-out order, so a lost, repeated or
    // swapped item shows at its index.
    for (int i = 0; i < kItems; ++i) ASSERT_EQ(taken[static_cast<size_t>(i)], i + 1);
    EXPECT_EQ(list.Count(), 0);
}

TEST(DictionaryTest, AddExCreatesTheMapAndReplacesValues) {
    std::optional<std::map<std::string, int>> dict;
    // The optional holds no map yet, so the fallback 7 comes back.
    EXPECT_EQ(DictionaryExtend::Get(dict, std::string("a"), 7), 7);
    auto& m = DictionaryExtend::AddEx(dict, "a", 1);
    EXPECT_EQ(m.size(), 1u);
    DictionaryExtend::AddEx(dict, "a", 2);
    EXPECT_EQ(DictionaryExtend::Get(dict, std::string("a"), 7), 2);

    MultiKeyDictionary<std::string, int, std::string> multi;
    EXPECT_FALSE(multi.ContainsKey("x", 1));
    multi["x"][1] = "one";
    EXPECT_TRUE(multi.ContainsKey("x", 1));
    // Both keys must match; an inner map for "x" is not enough.
    EXPECT_FALSE(multi.ContainsKey("x", 2));

    SerializableDictionary<std::string, int> ser;
    ser["stale"] = 9;
    ser._keys = {"a", "b", "c"};
    // Three keys but two values: pairs are formed up to the shorter list, so "c" is dropped. The
    // old content is cleared first, which removes "stale".
    ser._values = {1, 2};
    ser.OnAfterDeserialize();
    EXPECT_EQ(ser.size(), 2u);
    EXPECT_EQ(ser.at("b"), 2);
    EXPECT_EQ(ser.count("stale"), 0u);
}

TEST(StringHelperTest, HexToBytes) {
    EXPECT_EQ(StringHelper::HexToBytes("0aFF"), (std::vector<uint8_t>{10, 255}));
    EXPECT_TRUE(StringHelper::HexToBytes("").empty());
    try {
        StringHelper::HexToBytes("abc");
        // Reached only if nothing was thrown. The message is compared too, which is why this is
        // not an EXPECT_THROW.
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The binary key cannot have an odd number of digits: abc");
    }
    EXPECT_THROW(StringHelper::HexToBytes("zz"), std::invalid_argument);
}

TEST(StringHelperTest, FmtTakesNumberedPlaceholders) {
    struct Case {
        const char* format;
        const char* expected;
    } cases[] = {{"{0}/{1}", "a/2"},           {"{1}{0}{1}", "2a2"},   {"{{literal}} {0}", "{literal} a"},
                 {"[{0,3}]", "[  a]"},         {"[{0,-3}]", "[a  ]"},   {"{2}", "True"},
                 {"Retry [{0}] times: {1}", "Retry [a] times: 2"}};
    // The arguments are the same for each row, so {2} is the boolean and prints as "True". A width
    // of 3 pads on the left, -3 on the right, and doubled braces print as single ones.
    for (const auto& c : cases) EXPECT_EQ(StringHelper::Fmt(c.format, "a", 2, true), c.expected) << c.format;
    // Three arguments make 2 the highest index, so {3} is refused; the others are malformed
    // braces, index or width.
    for (const char* bad : {"{3}", "{", "}", "{x}", "{0", "{0,}"})
        EXPECT_THROW(StringHelper::Fmt(bad, "a", 2, true), std::invalid_argument) << bad;
    EXPECT_EQ(StringHelper::Fmt("{0} {1}", 1.5, false), "1.5 False");
}

TEST(StringHelperTest, ListToStringEndsWithAComma) {
    EXPECT_EQ(StringHelper::ListToString(std::vector<int>{1, 2, 3}), "1,2,3,");
    EXPECT_EQ(StringHelper::ListToString(std::vector<int>{}), "");
    EXPECT_EQ(StringUtil::Concat("a", "b", "c"), "abc");
    EXPECT_EQ(StringUtil::Concat("x", "y"), "xy");
}

TEST(ByteHelperTest, Formats) {
    std::vector<uint8_t> bytes{0x0a, 0xff, 0x00};
    EXPECT_EQ(ByteHelper::ToHex(bytes, "x2"), "0aff00");
    EXPECT_EQ(ByteHelper::ToHex(bytes, "X2"), "0AFF00");
    // Without the 2 there is no padding: 0a gives "a" and 00 gives "0".
    EXPECT_EQ(ByteHelper::ToHex(bytes, "x"), "aff0");
    EXPECT_THROW(ByteHelper::ToHex(bytes, "q"), std::invalid_argument);
}

struct Record {
    int ID = 0;
    std::string Name;
    std::vector<int> Values;
    // The order of the names here is the order of the keys in the written text.
    SPROUT_JSON_FIELDS(Record, ID, Name, Values)
};

TEST(JsonHelperTest, WritesKeysInDeclaredOrderAndClones) {
    Record r{3, "zeta", {1, 2}};
    EXPECT_EQ(JsonHelper::ToJson(r), R"({"ID":3,"Name":"zeta","Values":[1,2]})");
    Record copy = JsonHelper::Clone(r);
    EXPECT_EQ(copy.Name, "zeta");
    EXPECT_EQ(copy.Values, r.Values);
    EXPECT_THROW(JsonHelper::FromJson<Record>("{\"ID\":"), nlohmann::json::exception);
    EXPECT_THROW(JsonHelper::FromJson<Record>("{\"ID\":\"x\"}"), nlohmann::json::exception);
    // Well-formed JSON that is not an object is refused with a different exception type from
    // broken text or a wrongly typed field.
    EXPECT_THROW(JsonHelper::FromJson<Record>("[1]"), std::invalid_argument);
    // A key absent from the text leaves the field at its default.
    EXPECT_EQ(JsonHelper::FromJson<Record>("{\"Name\":\"n\"}").ID, 0);
}

// Numbers that do not fit their field are refused like other bad values (the conversion would
// be undefined); numbers that fit are read as before, fractions truncated.
TEST(JsonHelperTest, NumbersOutOfRangeForTheirFieldAreRefused) {
    const char* refused[] = {
        R"({"ID":1e300})", R"({"ID":-1e300})", R"({"ID":2147483648})", R"({"ID":-2147483649})", R"({"ID":3e9})",
        R"({"ID":18446744073709551615})", R"({"Values":[1,1e19]})", R"({"Values":[-9.3e18]})",
    };
    for (const char* text : refused) EXPECT_THROW(JsonHelper::FromJson<Record>(text), nlohmann::json::exception) << text;
    EXPECT_EQ(JsonHelper::FromJson<Record>(R"({"ID":2147483647})").ID, 2147483647);
    EXPECT_EQ(JsonHelper::FromJson<Record>(R"({"ID":-2147483648.0})").ID, -2147483648);
    EXPECT_EQ(JsonHelper::FromJson<Record>(R"({"ID":3.9})").ID, 3);
    // Truncation goes towards zero, so -2.5 becomes -2 and not -3.
    EXPECT_EQ(JsonHelper::FromJson<Record>(R"({"Values":[1.5,-2.5]})").Values, (std::vector<int>{1, -2}));
}

// Has just the members GetBundleMD5 reads, which lets the lookup be tested without a real version
// file.
struct FakeVersion {
    struct Entry {
        std::string MD5;
    };
    std::map<std::string, Entry> FileInfoDict;
};

TEST(MD5HelperTest, BundleMd5PrefersTheDownloadedFile) {
    test_support::TempDir data;
    engine::Application::SetPersistentDataPath(data.Path());
    FakeVersion packaged;
    packaged.FileInfoDict["hall/se"] = {"ABCDEF"};
    packaged.FileInfoDict["hall/bg"] = {"123456"};
    data.Write("game/hall/se", "abc");
    // The expected value is the MD5 of the bytes "abc" written above, not the recorded "ABCDEF": a
    // file under game/ wins over the packaged entry.
    EXPECT_EQ(MD5Helper::GetBundleMD5(&packaged, "hall/se"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(MD5Helper::GetBundleMD5(&packaged, "hall/bg"), "123456");
    EXPECT_EQ(MD5Helper::GetBundleMD5(&packaged, "hall/none"), "");
    // The cast gives the null pointer a type from which the template argument can be deduced.
    EXPECT_EQ(MD5Helper::GetBundleMD5(static_cast<FakeVersion*>(nullptr), "hall/bg"), "");
    EXPECT_EQ(MD5Helper::GetBundleMD5(&packaged, "../outside"), "");
    EXPECT_THROW(MD5Helper::FileMD5(data.File("missing")), std::runtime_error);
}

}  // namespace
