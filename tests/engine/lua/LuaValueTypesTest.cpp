// Vector2, Vector3, Vector4, Quaternion, Color and Rect in Lua.
#include "LuaTestFixture.h"

namespace sprout_test {
namespace {

using LuaValueTypesTest = LuaTest;

struct ExprCase {
    const char* expr;
    const char* result;  // tostring of the expression
};

const ExprCase kExpressions[] = {
    {"Vector3(1, 2, 3) + Vector3(1, 1, 1)", "(2.00, 3.00, 4.00)"},
    {"Vector3.New(1, 2, 3) - Vector3.one", "(0.00, 1.00, 2.00)"},
    {"-Vector3(1, -2, 3)", "(-1.00, 2.00, -3.00)"},
    {"Vector3(1, 2, 3) * 2", "(2.00, 4.00, 6.00)"},
    {"2 * Vector3(1, 2, 3)", "(2.00, 4.00, 6.00)"},
    {"Vector3(1, 2, 3) * Vector3(2, 2, 2)", "(2.00, 4.00, 6.00)"},
    {"Vector3(2, 4, 6) / 2", "(1.00, 2.00, 3.00)"},
    {"Vector3(2, 4, 6) / 0", "(0.00, 0.00, 0.00)"},  // a zero divisor gives zero, never inf or NaN
    {"Vector3(1, 2) == Vector3(1, 2, 0)", "true"},
    {"Vector3(1, 2, 3) == Vector3(1, 2, 4)", "false"},
    {"Vector3(1, 2, 3) == Vector2(1, 2)", "false"},
    {"Vector3() == Vector3.zero", "true"},
    {"Vector3(3, 4, 0).magnitude", "5.0"},
    {"Vector3(3, 4, 0).sqrMagnitude", "25.0"},
    {"Vector3(0, 5, 0).normalized", "(0.00, 1.00, 0.00)"},
    {"Vector3.Normalize(Vector3(0, 0, 9))", "(0.00, 0.00, 1.00)"},
    {"Vector3.Distance(Vector3.zero, Vector3(0, 3, 4))", "5.0"},
    {"Vector3.Lerp(Vector3.zero, Vector3(10, 0, 0), 0.25)", "(2.50, 0.00, 0.00)"},
    {"Vector3.Lerp(Vector3.zero, Vector3(10, 0, 0), 2)", "(10.00, 0.00, 0.00)"},
    {"Vector3.Dot(Vector3(1, 2, 3), Vector3(4, 5, 6))", "32.0"},
    {"Vector3.Cross(Vector3.right, Vector3.up)", "(0.00, 0.00, 1.00)"},
    {"Vector3.Angle(Vector3.right, Vector3.up)", "90.0"},
    {"Vector3.MoveTowards(Vector3.zero, Vector3(10, 0, 0), 3)", "(3.00, 0.00, 0.00)"},
    {"Vector3.forward + Vector3.back", "(0.00, 0.00, 0.00)"},
    {"Vector2(1, 2) + Vector2(3, 4)", "(4.00, 6.00)"},
    {"Vector2(3, 4).magnitude", "5.0"},
    {"Vector2.Distance(Vector2.zero, Vector2(3, 4))", "5.0"},
    {"Vector2(1, 0) * 3", "(3.00, 0.00)"},
    {"Vector4(1, 2, 3, 4) + Vector4.one", "(2.00, 3.00, 4.00, 5.00)"},
    {"Vector4(2, 2, 2, 2) / 2", "(1.00, 1.00, 1.00, 1.00)"},
    {"Quaternion.identity", "(0.00000, 0.00000, 0.00000, 1.00000)"},
    {"Quaternion.Euler(0, 90, 0) * Vector3.forward == Vector3.right", "true"},
    {"Quaternion.Euler(Vector3(0, 90, 0)) == Quaternion.Euler(0, 90, 0)", "true"},
    {"Quaternion.Euler(0, 90, 0) * Quaternion.Euler(0, 90, 0) == Quaternion.Euler(0, 180, 0)", "true"},
    {"Quaternion.Euler(30, 0, 0).eulerAngles == Vector3(30, 0, 0)", "true"},
    {"Quaternion.Euler(0, 90, 0) * Quaternion.identity == Quaternion.Euler(0, 90, 0)", "true"},
    {"Color(1, 0, 0)", "RGBA(1.000, 0.000, 0.000, 1.000)"},
    {"Color.New()", "RGBA(0.000, 0.000, 0.000, 0.000)"},
    {"Color.white == Color(1, 1, 1, 1)", "true"},
    {"Color.Lerp(Color.black, Color.white, 0.5)", "RGBA(0.500, 0.500, 0.500, 1.000)"},
    {"Color(0.2, 0.4, 0.6, 1) * 0.5", "RGBA(0.100, 0.200, 0.300, 0.500)"},
    {"Color.white / 0", "RGBA(0.000, 0.000, 0.000, 0.000)"},
    {"Color.clear.a", "0.0"},
    {"Rect(1, 2, 3, 4).xMax", "4.0"},
    {"Rect(0, 0, 4, 2).center", "(2.00, 1.00)"},
    {"Rect(0, 0, 4, 2):Contains(Vector2(1, 1))", "true"},
    {"Rect(0, 0, 4, 2):Contains(Vector3(5, 1, 0))", "false"},
    {"Rect(0, 0, 1, 1) == Rect(0, 0, 1, 1)", "true"},
    {"Vector3(1, 2, 3):Clone() == Vector3(1, 2, 3)", "true"},
};

TEST_F(LuaValueTypesTest, Expressions) {
    for (const ExprCase& c : kExpressions) {
        SCOPED_TRACE(c.expr);
        EXPECT_EQ(Run(std::string("return tostring(") + c.expr + ")").AsString(), c.result);
    }
}

TEST_F(LuaValueTypesTest, FieldsAndMethodsChangeTheValue) {
    EXPECT_TRUE(Run(R"(
        local v = Vector3(1, 2, 3)
        v.x = 10
        local ok1 = v.x == 10 and v.y == 2
        v:Set(0, 3, 4)
        local ok2 = v == Vector3(0, 3, 4)
        v:Normalize()
        local ok3 = v == Vector3(0, 0.6, 0.8)
        v:Scale(Vector3(2, 2, 2))
        local ok4 = v == Vector3(0, 1.2, 1.6)
        local c = Color(1, 1, 1)
        c.a = 0.5
        c:Set(0, 0, 0)          -- alpha takes its default again
        local r = Rect(1, 2, 3, 4)
        r.width = 10
        return ok1 and ok2 and ok3 and ok4 and c.a == 1 and r.xMax == 11
    )").AsBool());
    // Statics are fresh copies: changing one changes no other.
    EXPECT_TRUE(Run("local z = Vector3.zero; z.x = 5; return Vector3.zero.x == 0").AsBool());
}

TEST_F(LuaValueTypesTest, MisuseRaisesNamedErrors) {
    struct Case {
        const char* code;
        const char* error;
    };
    const Case cases[] = {
        {"return Vector3(1, 2, 3) + 1", "test:1: cannot add Vector3 and integer"},
        {"return Vector3(1, 2, 3) + Vector2(1, 2)", "test:1: cannot add Vector3 and Vector2"},
        {"return Vector3(1, 2, 3) / Vector3(1, 1, 1)", "test:1: cannot divide Vector3 by Vector3"},
        {"return Vector3(1, 2, 3) * 'x'", "test:1: cannot multiply Vector3 by string"},
        {"local v = Vector3(); v.w = 1", "test:1: Vector3.w: no such field"},
        {"local v = Vector3(); v.magnitude = 1", "test:1: Vector3.magnitude: is read-only"},
        {"local v = Vector3(); v.x = 'a'", "test:1: Vector3.x: expected number, got string"},
        {"return Vector3.New('x')", "test:1: Vector3.New: argument #1: expected number, got string"},
        {"return Vector3('x')", "test:1: Vector3.New: argument #1: expected number, got string"},
        {"return Quaternion.Euler('a')", "test:1: Quaternion.Euler: no overload takes (string)"},
        {"return Vector3.Lerp(Vector3.zero, Vector3.one)",
         "test:1: Vector3.Lerp: argument #3: expected number, got no value"},
        {"local v = Vector3(); v:Set(1, 'y')", "test:1: Vector3.Set: argument #2: expected number, got string"},
        {"local v = Vector3(); v.Normalize(5)", "test:1: Vector3.Normalize: called on integer"},
        {"return Rect(0, 0, 1, 1):Contains(5)", "test:1: Rect.Contains: argument #2: expected Vector2, got integer"},
    };
    for (const Case& c : cases) {
        std::string message = ErrorOf(c.code);
        EXPECT_EQ(message.rfind(c.error, 0), 0u) << c.code << " gave: " << message;
    }
    EXPECT_TRUE(Run("return Vector3(1, 2, 3).w == nil").AsBool());
}

}  // namespace
}  // namespace sprout_test
