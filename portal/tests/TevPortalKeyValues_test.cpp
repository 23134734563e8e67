// Answer objects as key-value maps and lists, and the JSON helpers.

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <jansson.h>

#include "TevPortalJson.h"
#include "TevPortalKeyValues.h"
#include "TevPortalKeyValuesList.h"
#include "TevPortalLog.h"

namespace {

struct JsonPtr {
  explicit JsonPtr(const char *text) : j(json_loads(text, JSON_DECODE_ANY, nullptr)) {}
  ~JsonPtr() { json_decref(j); }
  json_t *j;
};

const std::string kRefusal =
    "Incompatible format for (JSON_REAL, JSON_ARRAY, JSON_OBJECT or JSON_NULL): Key: ";

}  // namespace

TEST(TevPortalKeyValues, ValueConversion) {
  struct Case {
    const char *json;
    const char *key;
    const char *text;  // null: refused
    int intValue;
  } cases[] = {
      {"{\"n\": 4294967297}", "n", "1", 1},
      {"{\"n\": -5}", "n", "-5", -5},
      {"{\"n\": 2147483648}", "n", "-2147483648", INT32_MIN},
      {"{\"t\": true}", "t", "1", 1},
      {"{\"f\": false}", "f", "0", 0},
      {"{\"s\": \"KE2\"}", "s", "KE2", 0},
      {"{\"s\": \"J\\u00fcrgen\"}", "s", "J\xc3\xbcrgen", 0},
      {"{\"r\": 1.5}", "r", nullptr, 0},
      {"{\"k\": null}", "k", nullptr, 0},
      {"{\"k\": []}", "k", nullptr, 0},
      {"{\"k\": {}}", "k", nullptr, 0},
  };
  for (const Case &c : cases) {
    JsonPtr j(c.json);
    ASSERT_TRUE(j.j) << c.json;
    TevPortalLog log;
    std::unique_ptr<TevPortalKeyValues> m(TevPortalKeyValues::fromJson("x", j.j, log));
    const TevPortalValue *v = m->get(c.key);
    if (!c.text) {
      EXPECT_EQ(v, nullptr) << c.json;
      EXPECT_TRUE(m->entries().empty());
      ASSERT_EQ(log.count(), 1u) << c.json;
      EXPECT_EQ(log.at(0).level(), -4);
      EXPECT_EQ(log.at(0).message(), "Convert error");
      EXPECT_EQ(log.at(0).detail(), kRefusal + c.key + ", Decription: x");
      EXPECT_EQ(log.at(0).function(), "TevPortalKeyValues::fromJson()");
      continue;
    }
    ASSERT_NE(v, nullptr) << c.json;
    EXPECT_EQ(v->text(), c.text) << c.json;
    EXPECT_EQ(v->intValue(), c.intValue) << c.json;
    EXPECT_EQ(log.count(), 0u) << c.json;
  }
  TevPortalStringValue s("abc");
  EXPECT_EQ(s.stringValue(), "abc");
  s.setText("changed");
  EXPECT_EQ(s.text(), "changed");
  EXPECT_EQ(s.stringValue(), "abc");
}

TEST(TevPortalKeyValues, RefusedMembersKeepTheOthers) {
  JsonPtr j("{\"a\": 0.25, \"b\": \"x\"}");
  TevPortalLog log;
  std::unique_ptr<TevPortalKeyValues> m(TevPortalKeyValues::fromJson("7", j.j, log));
  ASSERT_EQ(m->entries().size(), 1u);
  EXPECT_EQ(m->get("b")->stringValue(), "x");
  ASSERT_EQ(log.count(), 1u);
  EXPECT_EQ(log.at(0).detail(), kRefusal + "a, Decription: 7");
  // Not an object: an empty map, nothing logged.
  for (const char *text : {"[1, 2]", "\"text\"", "3"}) {
    JsonPtr other(text);
    TevPortalLog l2;
    std::unique_ptr<TevPortalKeyValues> e(TevPortalKeyValues::fromJson("n", other.j, l2));
    EXPECT_TRUE(e->entries().empty()) << text;
    EXPECT_EQ(l2.count(), 0u) << text;
  }
  std::unique_ptr<TevPortalKeyValues> none(TevPortalKeyValues::fromJson("n", nullptr, log));
  EXPECT_TRUE(none->entries().empty());
}

TEST(TevPortalKeyValues, TextInKeyOrderAndLookupChangesNothing) {
  JsonPtr j("{\"z\": \"1\", \"a\": 2, \"B\": true}");
  TevPortalLog log;
  std::unique_ptr<TevPortalKeyValues> m(TevPortalKeyValues::fromJson("x", j.j, log));
  EXPECT_EQ(m->toString(), "x[B:1][a:2][z:1]");
  EXPECT_EQ(m->get("missing"), nullptr);
  EXPECT_EQ(m->toString(), "x[B:1][a:2][z:1]");
  m->setName("y");
  EXPECT_EQ(m->name(), "y");
}

TEST(TevPortalJson, MemberHelpers) {
  JsonPtr j("{\"s\": \"abc\", \"n5\": \"5\", \"i\": 4294967297, \"one\": 1, \"t\": true, "
            "\"f\": false, \"\": 3}");
  bool found = false;
  EXPECT_EQ(jsonGetString(j.j, "s", &found), "abc");
  EXPECT_TRUE(found);
  EXPECT_EQ(jsonGetString(j.j, "i", &found), "");  // no string
  EXPECT_TRUE(found);
  EXPECT_EQ(jsonGetString(j.j, "missing", &found), "");
  EXPECT_FALSE(found);
  EXPECT_EQ(jsonGetString(j.j, "", &found), "");  // an empty key is never looked up
  EXPECT_FALSE(found);
  EXPECT_EQ(jsonGetString(nullptr, "s", &found), "");
  EXPECT_FALSE(found);

  EXPECT_EQ(jsonGetInt(j.j, "i", &found), 1);
  EXPECT_TRUE(found);
  EXPECT_EQ(jsonGetInt(j.j, "n5", &found), 0);
  EXPECT_TRUE(found);
  EXPECT_EQ(jsonGetInt(j.j, "missing", &found), 0);
  EXPECT_FALSE(found);

  EXPECT_TRUE(jsonGetBool(j.j, "t", &found));
  EXPECT_TRUE(found);
  EXPECT_FALSE(jsonGetBool(j.j, "f", &found));
  EXPECT_TRUE(found);
  EXPECT_FALSE(jsonGetBool(j.j, "one", &found));
  EXPECT_TRUE(found);
  EXPECT_FALSE(jsonGetBool(j.j, "missing", &found));
  EXPECT_FALSE(found);
  EXPECT_TRUE(jsonGetBool(j.j, "t", nullptr));
}

TEST(TevPortalJson, Path) {
  JsonPtr j("{\"users\": {\"kim\": {\"roles\": {\"r\": 1}}}}");
  json_t *roles = json_object_get(json_object_get(json_object_get(j.j, "users"), "kim"), "roles");
  ASSERT_TRUE(roles);
  struct Case {
    const char *path;
    json_t *expected;
  } cases[] = {
      {"users/kim/roles", roles},
      {"users/kim/roles/", roles},  // a final separator adds no key
      {"users//roles", nullptr},    // the empty key between is no member here
      {"users/kim/nobody", nullptr},
      {"users/kim/roles/r/deeper", nullptr},  // below a number
      {"", j.j},
  };
  for (const Case &c : cases) EXPECT_EQ(jsonGetPath(j.j, c.path, '/'), c.expected) << c.path;
  EXPECT_EQ(jsonGetPath(nullptr, "users", '/'), nullptr);
  EXPECT_EQ(jsonGetPath(j.j, "users.kim", '.'), json_object_get(json_object_get(j.j, "users"), "kim"));
}

TEST(TevPortalJson, TextConversions) {
  struct Case {
    std::vector<std::string> in;
    std::vector<int32_t> out;
  } cases[] = {
      {{"12", " 7", "3x"}, {12, 7, 3}},
      {{"x", "4"}, {4}},
      {{"-2147483648", "2147483647", "2147483648", "-2147483649", "99999999999999999999"},
       {INT32_MIN, INT32_MAX}},
      {{"", " ", "+5", "-0"}, {5, 0}},
  };
  for (const Case &c : cases) EXPECT_EQ(stringsToInts(c.in), c.out);

  std::string t = "AbC \xc4-9";
  toLowerInPlace(t);
  EXPECT_EQ(t, "abc \xc4-9");  // bytes above ASCII as the C locale leaves them
  std::string embedded("a\0b", 3);
  char *copy = newCString(embedded);
  EXPECT_EQ(std::string(copy, 4), std::string("a\0b\0", 4));
  delete[] copy;
}

TEST(TevPortalKeyValuesList, FromJsonFindNamesAndText) {
  JsonPtr j("{\"4711\": {\"afn\": 1, \"fkn\": 100}, \"4712\": {\"afn\": 2, \"x\": 1.5}, "
            "\"bad\": 3}");
  TevPortalLog log;
  std::unique_ptr<TevPortalKeyValuesList> list(
      TevPortalKeyValuesList::fromJson("auftraege", j.j, log, false));
  EXPECT_TRUE(list->isOwning());
  ASSERT_EQ(list->size(), 3u);
  EXPECT_EQ(list->names(), (std::vector<std::string>{"4711", "4712", "bad"}));
  EXPECT_EQ(list->find("4712")->get("afn")->intValue(), 2);
  EXPECT_EQ(list->find("none"), nullptr);
  EXPECT_EQ(log.count(), 1u);  // the real member of 4712
  EXPECT_EQ(list->toString(";"), "auftraege:;4711[afn:1][fkn:100];4712[afn:2];bad");

  std::unique_ptr<TevPortalKeyValuesList> whole(
      TevPortalKeyValuesList::fromJson("doc", j.j, log, true));
  ASSERT_EQ(whole->size(), 1u);
  EXPECT_EQ(whole->at(0)->name(), "doc");

  std::unique_ptr<TevPortalKeyValuesList> none(
      TevPortalKeyValuesList::fromJson("x", nullptr, log, false));
  EXPECT_EQ(none->size(), 0u);
  EXPECT_EQ(none->toString(";"), "x:");
  TevPortalKeyValuesList unnamed(false);
  EXPECT_EQ(unnamed.toString(";"), "");
}

TEST(TevPortalKeyValuesList, FilterWithAndWithoutCase) {
  JsonPtr j("{\"1\": {\"v\": \"ABC\"}, \"2\": {\"v\": \"xabcx\"}, \"3\": {\"w\": \"abc\"}, "
            "\"4\": {\"v\": \"abc\"}}");
  TevPortalLog log;
  std::unique_ptr<TevPortalKeyValuesList> list(
      TevPortalKeyValuesList::fromJson("l", j.j, log, false));
  struct Case {
    const char *value;
    bool substring, ignoreCase;
    std::vector<std::string> names;
  } cases[] = {
      {"abc", false, true, {"1", "4"}},
      {"abc", false, false, {"4"}},
      {"ABC", false, false, {"1"}},
      {"abc", true, false, {"2", "4"}},
      {"Abc", true, true, {"1", "2", "4"}},
      {"zzz", true, true, {}},
  };
  for (const Case &c : cases) {
    std::unique_ptr<TevPortalKeyValuesList> f(list->filter("v", c.value, c.substring, c.ignoreCase));
    EXPECT_FALSE(f->isOwning());
    EXPECT_EQ(f->name(), "");
    EXPECT_EQ(f->names(), c.names) << c.value << c.substring << c.ignoreCase;
  }
}

TEST(TevPortalKeyValuesList, TakeFrom) {
  JsonPtr j("{\"a\": {}, \"b\": {}}");
  TevPortalLog log;
  TevPortalKeyValuesList target("t", true);
  TevPortalKeyValuesList *other = TevPortalKeyValuesList::fromJson("o", j.j, log, false);
  other->add(nullptr);
  target.takeFrom(other, true, true);  // other deleted, its maps now owned by target
  EXPECT_EQ(target.names(), (std::vector<std::string>{"a", "b"}));
  target.takeFrom(nullptr, true, true);
  EXPECT_EQ(target.size(), 2u);

  // Without taking ownership the other list keeps (and frees) its maps.
  TevPortalKeyValuesList *source = TevPortalKeyValuesList::fromJson("s", j.j, log, false);
  {
    TevPortalKeyValuesList view("v", false);
    view.takeFrom(source, false, false);
    EXPECT_TRUE(source->isOwning());
    EXPECT_EQ(view.size(), 2u);
  }
  delete source;
}
