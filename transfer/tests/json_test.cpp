// JSON values: typed access, equality, the writer's exact bytes, and the
// reader checked against Python's json module and jansson on the same texts.

#include <gtest/gtest.h>
#include <jansson.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <sstream>
#include <unistd.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "json.h"
#include "ke_tempdir.h"
#include "transfer_test_util.h"

namespace {

// Texts are parsed by three independent readers, and each result is reduced to one canonical
// string, so that readings can be compared as plain text. canon does this for json::Value,
// canonJansson for jansson's tree, and a Python script run as a child process for Python's
// objects. The three must change together, since a difference in form makes the agreement test
// fail. Lenient, malformed and escape cases, where the peers cannot serve as judges, carry their
// expected result in the test. The remaining tests compare the writer's output byte for byte and
// exercise kind checks, copies and equality.
std::string canonDouble(double x) {
  char buffer[64];
  // Seventeen significant digits tell any two different doubles apart, so equal texts mean equal
  // values: 0.1 gives d0.10000000000000001. A whole number prints without a point (1.0 gives d1),
  // and the leading d is then what keeps it apart from the integer i1.
  snprintf(buffer, sizeof buffer, "d%.17g", x);
  return buffer;
}

// One canonical text per value, the same rules as the Python and jansson
// sides below: kinds are kept apart (i/d), strings and keys as hex bytes.
std::string canon(const json::Value &v) {
  switch (v.GetType()) {
    case json::NullVal:
      return "n";
    case json::BoolVal:
      return v.ToBool() ? "t" : "f";
    case json::IntVal:
      return "i" + std::to_string(v.ToInt());
    // Both floating kinds share one letter because the peers have a single floating type.
    case json::FloatVal:
    case json::DoubleVal:
      return canonDouble(v.ToDouble());
    case json::StringVal:
      // Hex keeps commas, brackets and control bytes inside a string from looking like the
      // structure around it: "a,b" becomes s612c62.
      return "s" + ke_hex(v.ToString());
    case json::ArrayVal: {
      std::string out = "[";
      for (size_t i = 0; i < v.Size(); ++i) out += (i ? "," : "") + canon(v[i]);
      return out + "]";
    }
    case json::ObjectVal: {
      std::string out = "{";
      bool first = true;
      // Members are taken in iteration order without sorting, while both peers sort by key bytes.
      // The texts can agree only as long as objects iterate in that same order.
      for (const auto &m : v) {
        out += (first ? "" : ",") + ke_hex(m.first) + ":" + canon(m.second);
        first = false;
      }
      return out + "}";
    }
  }
  // Reached only for a kind without a case above. The Python side has no such text, so the value
  // would show up as a mismatch.
  return "?";
}

// Walks the tree recursively. The element and member pointers it gets are borrowed from their
// container, so nothing is released here; readJansson releases the root once.
std::string canonJansson(const json_t *j) {
  switch (json_typeof(j)) {
    case JSON_NULL:
      return "n";
    case JSON_TRUE:
      return "t";
    case JSON_FALSE:
      return "f";
    case JSON_INTEGER: {
      json_int_t n = json_integer_value(j);
      // json::Value holds integers as int, so jansson's wider ones are rendered as doubles outside
      // that range: 2147483647 gives i2147483647, 2147483648 gives d2147483648. The Python script
      // draws the line at the same place.
      if (n >= INT_MIN && n <= INT_MAX) return "i" + std::to_string(n);
      return canonDouble(static_cast<double>(n));
    }
    case JSON_REAL:
      return canonDouble(json_real_value(j));
    case JSON_STRING:
      // The explicit length keeps a NUL byte inside the string, where a plain C string would end.
      return "s" + ke_hex(std::string(json_string_value(j), json_string_length(j)));
    case JSON_ARRAY: {
      std::string out = "[";
      // A flag decides on the comma, not the index, because nulls are skipped: for [null,1] the
      // first element written has i == 1, and an index test would give "[,i1]".
      bool first = true;
      for (size_t i = 0; i < json_array_size(j); ++i) {
        const json_t *e = json_array_get(j, i);
        if (json_is_null(e)) continue;  // our arrays keep no null elements
        out += (first ? "" : ",") + canonJansson(e);
        first = false;
      }
      return out + "]";
    }
    case JSON_OBJECT: {
      std::vector<std::string> keys;
      const char *key;
      json_t *value;
      // The macro wants a non-const object; the loop only reads. The keys are copied into strings
      // so that they can be sorted, as jansson's own order need not be by key.
      json_object_foreach(const_cast<json_t *>(j), key, value) keys.push_back(key);
      std::sort(keys.begin(), keys.end());
      std::string out = "{";
      for (size_t i = 0; i < keys.size(); ++i)
        out += (i ? "," : "") + ke_hex(keys[i]) + ":" + canonJansson(json_object_get(j, keys[i].c_str()));
      return out + "}";
    }
  }
  return "?";
}

// Big integers of jansson that do not fit its integer read as "overflow";
// only the texts below that jansson reads are compared with it.
std::string readJansson(const std::string &text) {
  json_error_t error;
  // With flags 0 jansson accepts just an array or object at the top, and lets the last of several
  // equal keys win, which the {"dup":1,"dup":2} text relies on.
  json_t *j = json_loadb(text.data(), text.size(), 0, &error);
  // Returned in place of a canonical text, so a rejection appears as a mismatch that shows
  // jansson's reason.
  if (!j) return std::string("error: ") + error.text;
  std::string out = canonJansson(j);
  json_decref(j);
  return out;
}

// Reads one hex-coded JSON text per line and prints one canonical line for each. Nulls are dropped
// from arrays but kept as object members: [1,null,2] gives [i1,i2], {"a":null} gives {61:n}. True
// and False must be tested before int, because Python's bool is a subclass of int.
const char kPythonCanon[] = R"PY(
import json, sys
def canon(v):
    if v is None: return "n"
    if v is True: return "t"
    if v is False: return "f"
    if isinstance(v, int):
        return "i%d" % v if -2**31 <= v < 2**31 else "d%.17g" % float(v)
    if isinstance(v, float): return "d%.17g" % v
    if isinstance(v, str): return "s" + v.encode("utf-8").hex()
    if isinstance(v, list):  # our arrays keep no null elements
        return "[" + ",".join(canon(e) for e in v if e is not None) + "]"
    return "{" + ",".join(k.encode("utf-8").hex() + ":" + canon(v[k])
                          for k in sorted(v, key=lambda k: k.encode("utf-8"))) + "}"
for line in open(sys.argv[1]):
    print(canon(json.loads(bytes.fromhex(line.strip()).decode("utf-8"))))
)PY";

// Well-formed texts: ours, Python's and jansson's readings agree.
const std::vector<std::string> kAgreed = {
    R"({"a":1})",
    R"({"a":1,"b":[1,2,3],"c":{"d":"e"}})",
    " \n\t{ \"a\" : 1 ,\r\n \"b\" : [ 1 , 2 ] , \"c\" : { } }\r\n ",
    R"([1,2147483647,-2147483648,2147483648,-2147483649,-0])",
    R"([1.5,-0.25,1e2,1E-3,2.5e+3,0.1,1.0,0.5e1])",
    R"(["a,b","x]y","[","{","}",":"])",
    R"({"k":"v,]}","l":"[{"})",
    R"(["\/path\/x"])",
    R"(["\u00e4\u20ac\ud83d\ude00","\u0041"])",
    R"(["tab\tq\"bs\\nl\n\b\f\r"])",
    "[\"\xc3\xa4 raw utf-8\"]",
    R"([true,false])",
    R"({"a":{"b":{"c":[[[]]]}}})",
    R"({"a":[],"b":{}})",
    R"([])",
    R"({})",
    R"({"dup":1,"dup":2})",
    R"({"a":null})",
    R"([1,null,2])",
    R"([{"id":17,"name":"x"},{"id":18,"name":"y"}])",
};

}  // namespace

TEST(JsonRead, AgreesWithPythonAndJansson) {
  KeTempDir dir;
  std::string lines;
  // Hex keeps each text on one line although one of them contains line breaks, so answers can be
  // paired with texts by position.
  for (const std::string &t : kAgreed) lines += ke_hex(t) + "\n";
  ASSERT_TRUE(ke_write_file(dir.file("texts"), lines));
  ASSERT_TRUE(ke_write_file(dir.file("canon.py"), kPythonCanon));
  std::string out;
  // Debian's interpreter where there is one: it starts fastest.
  std::string python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
  // One interpreter run answers for the whole list. Its error output is folded into out, so a
  // traceback appears in the failure message, and a non-zero exit stops the test before any lines
  // are paired.
  ASSERT_EQ(ke_run(python + " '" + dir.file("canon.py") + "' '" + dir.file("texts") + "' 2>&1", &out), 0)
      << out;
  std::istringstream answers(out);
  for (const std::string &text : kAgreed) {
    // Declared inside the loop so that it starts empty: if the script printed too few lines,
    // getline leaves it empty and the comparison fails, where a reused string would still hold the
    // previous answer.
    std::string expected;
    std::getline(answers, expected);
    json::Value v = json::read(text);
    // Null is how the reader reports a text it rejects, so this tells a rejection from a wrong
    // reading.
    EXPECT_NE(v.GetType(), json::NullVal) << text;
    EXPECT_EQ(canon(v), expected) << text;
    EXPECT_EQ(canon(v), readJansson(text)) << text;
  }
}

// Lenient rules of the reader that the peers do not share.
TEST(JsonRead, LenientRules) {
  struct Case {
    std::string text;
    std::string canon;
  };
  // Expected texts are in canon's form, where 61 is the key "a". In the [1,[x]] case the inner
  // array is broken and reads as null, and nulls are dropped from arrays, which leaves [i1]. As an
  // object member the same null stays visible, hence 61:n for [1,.5].
  const std::vector<Case> cases = {
      {"[TRUE,False,NULL]", "[t,f]"},
      {R"({"a":[1,2,]})", "{61:[i1,i2]}"},
      {"[1,,2,]", "[i1,i2]"},
      {R"({"a":+5,"b":007,"c":5.})", "{61:i5,62:i7,63:d5}"},
      {R"({"a\"b":1})", "{" + ke_hex("a\\\"b") + ":i1}"},  // keys stay as written
      {R"({"a":[1,.5],"b":2})", "{61:n,62:i2}"},        // a broken inner container reads as null
      {R"({"a":[1,[x]],"b":2})", "{61:[i1],62:i2}"},
      {"[\"\x01\xe4\"]", "[s01e4]"},  // control characters and Latin-1 bytes as they are
  };
  for (const Case &c : cases) EXPECT_EQ(canon(json::read(c.text)), c.canon) << c.text;
}

TEST(JsonRead, MalformedTextsReadAsNull) {
  // The brackets balance just as in the agreed [[[]]], so the depth is the only reason for this
  // text to read as null. A reader that recursed without a limit could run out of stack here.
  std::string deep(100000, '[');
  deep += std::string(100000, ']');
  // Scalars such as 17 or true are valid JSON but not accepted at the top level. A trailing comma
  // is refused in an object although LenientRules allows it in an array, and 1e999 is well formed
  // but too large for a double.
  const std::vector<std::string> texts = {
      "", "   ", "{", "[", "}", "{}x", "17", "\"str\"", "true", "null",
      R"({"a":1)", R"([1,2)", R"({"a":[1,2})", R"({"a":{"b":1})", R"({"a":1,})",
      R"({"a" 1})", R"({"a":})", R"({:1})", R"({"":1})", "[1 2]", R"(["abc])",
      R"({"a":.5})", R"({"a":1e})", R"({"a":1e5e})", R"({"a":tru})", R"({"a":1}})", "[1]]",
      R"({"a":"x" "b":1})", "[01x]", "[--1]", "[+-1]", "[0x10]", "[inf]", "[nan]", "[1e999]",
      R"({"a":1,xyz "b":2})",
      // containers that open inside another one and are not closed before its end
      R"({"a":["}"})", R"({"a":{"b":"}"})", R"([[1,"]"])", R"({"a":[[1]})",
      deep,
  };
  for (const std::string &t : texts) {
    // A fresh value is null already, so the kind check alone would also pass if read threw; the
    // no-throw check is what tells the two apart.
    json::Value v;
    EXPECT_NO_THROW(v = json::read(t)) << t.substr(0, 40);
    EXPECT_EQ(v.GetType(), json::NullVal) << t.substr(0, 40);
  }
}

TEST(JsonRead, UnknownEscapesThrow) {
  // Unlike other malformed input, a bad escape throws instead of reading as null. The list holds
  // an unknown letter, a lone high and a lone low surrogate, a non-hex digit, too few digits, and
  // an escape in a nested array, whose exception must pass through the outer object.
  for (const std::string t : {R"(["\x"])", R"(["\ud800"])", R"(["\udc00x"])", R"(["\u12G4"])",
                              R"(["\u12"])", R"({"a":["\q"]})"}) {
    try {
      json::read(t);
      ADD_FAILURE() << t;
    } catch (const std::runtime_error &e) {
      EXPECT_STREQ(e.what(), "unexpected escape sequence") << t;
    }
  }
}

TEST(JsonRead, NumberKinds) {
  // The values sit on the edges of int: 2147483647 still fits and 2147483648 becomes a double. A
  // point or an exponent makes a double even of a whole number, as with 1.0 and 1e2.
  json::Value v = json::read(R"({"a":2147483647,"b":2147483648,"c":-2147483648,"d":1.0,"e":1e2})");
  EXPECT_EQ(v["a"].GetType(), json::IntVal);
  EXPECT_EQ(v["a"].ToInt(), 2147483647);
  EXPECT_EQ(v["b"].GetType(), json::DoubleVal);
  EXPECT_EQ(v["b"].ToDouble(), 2147483648.0);
  EXPECT_EQ(v["b"].ToInt(), INT_MAX);  // the int view saturates
  EXPECT_EQ(v["c"].GetType(), json::IntVal);
  EXPECT_EQ(v["d"].GetType(), json::DoubleVal);
  EXPECT_EQ(v["e"].ToDouble(), 100.0);
}

TEST(JsonWrite, ExactBytes) {
  json::Object o;
  // "b" is set before "a", yet the expected text has "a" first: members are written in key order,
  // not in order of insertion.
  o["b"] = 1;
  o["a"] = "x";
  json::Array nested;
  nested.push_back(json::Value(true));
  nested.push_back(json::Value());
  nested.push_back(json::Value(-5));
  json::Object inner;
  inner["k"] = nested;
  struct Case {
    json::Value value;
    std::string text;
  };
  // Doubles get six fixed decimals, and infinity, which JSON cannot express, becomes null. The
  // slash, the 0x01 byte and the Latin-1 byte pass through unescaped, and a string is written up
  // to its first NUL, so the five bytes of ab\0cd give "ab".
  const std::vector<Case> cases = {
      {json::Value(o), R"({"a":"x","b":1})"},
      {json::Value(json::Object()), "{}"},
      {json::Value(json::Array()), "[]"},
      {json::Value(inner), R"({"k":[true,null,-5]})"},
      {json::Value(std::string("t\tq\"\xe4/")), "\"t\\tq\\\"\xe4/\""},
      {json::Value(std::string("\b\f\n\r\\\x01")), "\"\\b\\f\\n\\r\\\\\x01\""},
      {json::Value(std::string("ab\0cd", 5)), "\"ab\""},
      {json::Value(0.1), "0.100000"},
      {json::Value(1.5), "1.500000"},
      {json::Value(2147483648.0), "2147483648.000000"},
      {json::Value(-5), "-5"},
      {json::Value(false), "false"},
      {json::Value(), "null"},
      {json::Value(1.0 / 0.0), "null"},
  };
  for (const Case &c : cases) EXPECT_EQ(json::write(c.value), c.text);
  // The string conversion differs from json::write for strings: it gives the bare text without
  // quotes.
  EXPECT_EQ(static_cast<std::string>(json::Value(42)), "42");
  EXPECT_EQ(static_cast<std::string>(json::Value(42.0)), "42.000000");
  EXPECT_EQ(static_cast<std::string>(json::Value("plain")), "plain");
  // what the writer writes, the reader reads back
  json::Value back = json::read(json::write(json::Value(inner)));
  // The round trip is not exact for arrays with nulls: the writer puts the null out, the reader
  // drops it, and three elements come back as two.
  EXPECT_EQ(json::write(back), R"({"k":[true,-5]})");
}

TEST(JsonValue, AccessorsCheckTheKind) {
  // The lambdas capture s, n, a and o by reference and run against the same four values, so a call
  // that changed one would disturb the cases and checks after it.
  struct Case {
    const char *what;
    std::function<void()> call;
    const char *text;
  };
  // Braces are needed for a and o: with parentheses, a(json::Array()) would declare a function.
  json::Value s("x"), n(1), a{json::Array()}, o{json::Object()};
  // The const reference selects the const overload of the index, which has to check the kind as
  // well.
  const json::Value &cs = s;
  const std::vector<Case> cases = {
      {"ToInt", [&] { s.ToInt(); }, "json mValueType==IsNumeric() required"},
      {"ToDouble", [&] { s.ToDouble(); }, "json mValueType==IsNumeric() required"},
      {"ToFloat", [&] { o.ToFloat(); }, "json mValueType==IsNumeric() required"},
      {"ToBool", [&] { n.ToBool(); }, "json mValueType==BoolVal required"},
      {"ToString", [&] { n.ToString(); }, "json mValueType==StringVal required"},
      {"ToObject", [&] { a.ToObject(); }, "json mValueType==ObjectVal required"},
      {"ToArray", [&] { o.ToArray(); }, "json mValueType==ArrayVal required"},
      {"index", [&] { s[0]; }, "json mValueType==ArrayVal required"},
      {"key", [&] { a["k"]; }, "json mValueType==ObjectVal required"},
      {"const key", [&] { cs["k"]; }, "json mValueType==ObjectVal required"},
      {"HasKey", [&] { s.HasKey("k"); }, "json mValueType==ObjectVal required"},
      {"erase", [&] { n.erase("k"); }, "json mValueType==ObjectVal required"},
      {"begin", [&] { a.begin(); }, "json mValueType==ObjectVal required"},
      {"position", [&] { a[3]; }, "json array position out of range"},
  };
  for (const Case &c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.what;
    } catch (const std::runtime_error &e) {
      EXPECT_STREQ(e.what(), c.text) << c.what;
    }
  }
  EXPECT_EQ(s.ToString(), "x");  // unchanged
  const json::Value &co = o;
  // The const index cannot add a member, so a missing key throws. The size check below confirms
  // that o is still empty.
  EXPECT_THROW(co["missing"], std::runtime_error);
  EXPECT_EQ(o.Size(), 0u);
}

TEST(JsonValue, KeysSizesAndCopies) {
  json::Value v = json::read(R"({"a":1,"b":"x","c":[1,2]})");
  // HasKeys gives the position of the first key that is missing, or -1 when none is: "z" stands at
  // position 1, and "q" in the array form at 2.
  EXPECT_EQ(v.HasKeys({"a", "b", "c"}), -1);
  EXPECT_EQ(v.HasKeys({"a", "z", "c"}), 1);
  const char *keys[] = {"c", "a", "q"};
  EXPECT_EQ(v.HasKeys(keys, 3), 2);
  EXPECT_EQ(v.Size(), 3u);
  EXPECT_EQ(v["b"].Size(), 1u);
  EXPECT_EQ(json::Value(json::Array()).Size(), 0u);
  v["new"];  // the changeable index adds a null member
  EXPECT_EQ(v["new"].GetType(), json::NullVal);
  EXPECT_EQ(v.erase("new"), 1u);
  EXPECT_EQ(v.erase("new"), 0u);
  json::Value copy = v;
  copy["c"][0] = 9;
  EXPECT_EQ(v["c"][0].ToInt(), 1);  // copies are deep
  v = v;
  EXPECT_EQ(v.Size(), 3u);
  // The source is part of the tree being replaced, so it must be taken out before the old members
  // are released; otherwise the assignment would read freed memory. The move below has the same
  // hazard.
  v = v["c"];  // assigned from its own member
  EXPECT_EQ(json::write(v), "[1,2]");
  json::Value outer = json::read(R"({"in":{"k":"x"}})");
  outer = std::move(outer["in"]);  // moved from its own member
  EXPECT_EQ(json::write(outer), R"({"k":"x"})");
  json::Value d(-3.9);
  // The int view cuts towards zero: -3.9 gives -3, not -4.
  EXPECT_EQ(d.ToInt(), -3);
  EXPECT_FLOAT_EQ(d.ToFloat(), -3.9f);
  v.Clear();
  EXPECT_EQ(v.GetType(), json::NullVal);
  json::Array arr;
  arr.push_back(json::Value(1));
  arr.push_back(json::Value(3));
  // The returned iterator points at the new element, which now stands between 1 and 3.
  auto inserted = arr.insert(1, json::Value(2));
  EXPECT_EQ(inserted - arr.begin(), 1);
  // HasValue follows the rules of ==, so the double 2.0 finds the int 2 while the string "2" does
  // not.
  EXPECT_TRUE(arr.HasValue(json::Value(2.0)));
  EXPECT_FALSE(arr.HasValue(json::Value("2")));
}

TEST(JsonValue, Equality) {
  struct Case {
    json::Value a, b;
    bool equal;
  };
  // Only int and double compare across kinds, by value. Null and 0, "1" and 1, true and 1 stay
  // different. Containers compare by content, so spacing in the source text has no effect.
  const std::vector<Case> cases = {
      {json::Value(), json::Value(0), false},
      {json::Value("1"), json::Value(1), false},
      {json::Value(1), json::Value(1.0), true},
      {json::Value(1), json::Value(1.5), false},
      {json::Value(), json::Value(), true},
      {json::Value(true), json::Value(true), true},
      {json::Value(true), json::Value(1), false},
      {json::read(R"({"a":[1,"x"]})"), json::read(R"({ "a" : [ 1 , "x" ] })"), true},
      {json::read(R"({"a":[1,"x"]})"), json::read(R"({"a":[1,"y"]})"), false},
      {json::read("[1,2]"), json::read("[1,2,3]"), false},
  };
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].a == cases[i].b, cases[i].equal) << i;
}
