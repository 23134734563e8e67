/*
 * Implements the in-memory JSON tree: objects, arrays and the value type that ties them together.
 * A value keeps a separate field for each sort of content, and its kind tells which one counts, so
 * accessors check the kind before they touch a field. Numbers are held as int, float and double
 * side by side, which lets a numeric value be read as any of the three. Copies and moves go
 * through assignFrom, and comparison recurses through the containers back into the values.
 */
#include "json.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace json {

namespace {

// Messages of the std::runtime_error thrown when a value is used as a kind it does not have.
const char kNeedNumber[] = "json mValueType==IsNumeric() required";
const char kNeedBool[] = "json mValueType==BoolVal required";
const char kNeedString[] = "json mValueType==StringVal required";
const char kNeedObject[] = "json mValueType==ObjectVal required";
const char kNeedArray[] = "json mValueType==ArrayVal required";

// Truncation toward zero that stays inside int (a NaN gives 0).
int truncToInt(double d) {
  // Converting a NaN or an out-of-range double to int is undefined in C++, so these cases are
  // settled before the cast. For example, 3e9 gives INT_MAX and -3.7 gives -3.
  if (std::isnan(d)) return 0;
  if (d >= 2147483647.0) return INT_MAX;
  if (d <= -2147483648.0) return INT_MIN;
  return static_cast<int>(d);
}

}  // namespace

// ---------------------------------------------------------------- Object

Value &Object::operator[](const std::string &key) { return mMap[key]; }
// A null key is taken as the empty key, since a std::string must not be built from a null pointer.
Value &Object::operator[](const char *key) { return mMap[key ? key : ""]; }

const Value &Object::operator[](const std::string &key) const {
  auto it = mMap.find(key);
  if (it == mMap.end()) throw std::runtime_error("json key '" + key + "' not present");
  return it->second;
}
const Value &Object::operator[](const char *key) const {
  return (*this)[std::string(key ? key : "")];
}

bool Object::HasKey(const std::string &key) const { return mMap.count(key) != 0; }

// With only "id" present, the list "id", "name" gives 1. An empty list gives -1, as nothing is
// missing.
int Object::HasKeys(const std::vector<std::string> &keys) const {
  for (size_t i = 0; i < keys.size(); ++i)
    if (!HasKey(keys[i])) return static_cast<int>(i);
  return -1;
}

int Object::HasKeys(const char *const keys[], int count) const {
  for (int i = 0; i < count; ++i)
    if (!HasKey(keys[i] ? keys[i] : "")) return i;
  return -1;
}

// Maps are ordered by key, so the order in which members were added does not matter.
bool operator==(const Object &a, const Object &b) { return a.mMap == b.mMap; }

// ---------------------------------------------------------------- Array

Value &Array::operator[](size_t position) {
  // A negative int position arrives here as a huge size_t and is refused by the same check.
  if (position >= mVector.size()) throw std::runtime_error("json array position out of range");
  return mVector[position];
}
const Value &Array::operator[](size_t position) const {
  if (position >= mVector.size()) throw std::runtime_error("json array position out of range");
  return mVector[position];
}

// A linear search with the comparison of values, so an int 1 also finds a double 1.0.
Array::iterator Array::find(const Value &value) {
  for (auto it = mVector.begin(); it != mVector.end(); ++it)
    if (*it == value) return it;
  return mVector.end();
}
Array::const_iterator Array::find(const Value &value) const {
  for (auto it = mVector.begin(); it != mVector.end(); ++it)
    if (*it == value) return it;
  return mVector.end();
}
bool Array::HasValue(const Value &value) const { return find(value) != mVector.end(); }

void Array::push_back(const Value &value) { mVector.push_back(value); }
void Array::push_back(Value &&value) { mVector.push_back(std::move(value)); }

Array::iterator Array::insert(size_t position, const Value &value) {
  // Position 10 in an array of three becomes 3, which appends.
  if (position > mVector.size()) position = mVector.size();
  return mVector.insert(mVector.begin() + static_cast<std::ptrdiff_t>(position), value);
}

bool operator==(const Array &a, const Array &b) { return a.mVector == b.mVector; }

// ---------------------------------------------------------------- Value

Value::Value(const std::string &text) : mValueType(StringVal), mStringVal(text) {}
Value::Value(std::string &&text) : mValueType(StringVal), mStringVal(std::move(text)) {}
Value::Value(const char *text) : mValueType(StringVal), mStringVal(text ? text : "") {}
// All three number views are filled at once, so the typed accessors need no conversion later.
Value::Value(int number)
    : mValueType(IntVal),
      mIntVal(number),
      mFloatVal(static_cast<float>(number)),
      mDoubleVal(number) {}
Value::Value(double number)
    : mValueType(DoubleVal),
      mIntVal(truncToInt(number)),
      mFloatVal(static_cast<float>(number)),
      mDoubleVal(number) {}
Value::Value(bool flag) : mValueType(BoolVal), mBoolVal(flag) {}
Value::Value(const Object &object) : mValueType(ObjectVal), mObjectVal(object) {}
Value::Value(const Array &array) : mValueType(ArrayVal), mArrayVal(array) {}

Value::Value(Object &&object) : mValueType(ObjectVal), mObjectVal(std::move(object)) {}
Value::Value(Array &&array) : mValueType(ArrayVal), mArrayVal(std::move(array)) {}

Value::Value(const Value &other) { assignFrom(other); }
// The members already have their defaults, so assignFrom works on a null value here as it does in
// an assignment.
Value::Value(Value &&other) noexcept { assignFrom(std::move(other)); }

Value &Value::operator=(const Value &other) {
  if (this != &other) assignFrom(other);
  return *this;
}

Value &Value::operator=(Value &&other) noexcept {
  if (this != &other) assignFrom(std::move(other));
  return *this;
}

// Copies (from a const source) or moves (from an rvalue) only the field of the
// source's kind, and makes the number views again. The source may be a member
// of this value: its field is taken out before this one's is replaced.
template <class Source>
void Value::assignFrom(Source &&other) {
  // Remembered now because replacing the object or array below may destroy the source, as in v =
  // v["a"], where the source lives inside this value's own map.
  ValueType type = other.mValueType;
  setNumbers(other);
  switch (type) {
    case StringVal: {
      // The forward makes this a copy for a const source and a move for an rvalue. A moved-from
      // source keeps its kind.
      std::string s = std::forward<Source>(other).mStringVal;
      mStringVal = std::move(s);
      break;
    }
    case ObjectVal: {
      Object o = std::forward<Source>(other).mObjectVal;
      // This can free the source when it was a member of the old object, so the source must not be
      // read after this line.
      mObjectVal = std::move(o);
      break;
    }
    case ArrayVal: {
      Array a = std::forward<Source>(other).mArrayVal;
      mArrayVal = std::move(a);
      break;
    }
    case BoolVal:
      mBoolVal = other.mBoolVal;
      break;
    default:
      break;
  }
  // Set last, from the saved kind. Fields of other kinds may keep old content, which stays out of
  // sight because reads go by the kind.
  mValueType = type;
}

// The number views made again from the source's own number.
void Value::setNumbers(const Value &other) {
  switch (other.mValueType) {
    case IntVal:
      mIntVal = other.mIntVal;
      mFloatVal = static_cast<float>(other.mIntVal);
      mDoubleVal = other.mIntVal;
      break;
    case FloatVal:
      mFloatVal = other.mFloatVal;
      mIntVal = truncToInt(other.mFloatVal);
      // Copied rather than widened from the float, unlike the views made in the other two cases.
      mDoubleVal = other.mDoubleVal;
      break;
    case DoubleVal:
      mDoubleVal = other.mDoubleVal;
      mIntVal = truncToInt(other.mDoubleVal);
      mFloatVal = static_cast<float>(other.mDoubleVal);
      break;
    // A source that is not a number leaves the old views in place; ToInt and its siblings refuse
    // such a value anyway.
    default:
      break;
  }
}

// Any numeric kind will do, so a double is delivered as its truncated int view instead of
// throwing.
int Value::ToInt() const {
  if (!IsNumeric()) throw std::runtime_error(kNeedNumber);
  return mIntVal;
}
float Value::ToFloat() const {
  if (!IsNumeric()) throw std::runtime_error(kNeedNumber);
  return mFloatVal;
}
double Value::ToDouble() const {
  if (!IsNumeric()) throw std::runtime_error(kNeedNumber);
  return mDoubleVal;
}
bool Value::ToBool() const {
  if (mValueType != BoolVal) throw std::runtime_error(kNeedBool);
  return mBoolVal;
}
const std::string &Value::ToString() const {
  if (mValueType != StringVal) throw std::runtime_error(kNeedString);
  return mStringVal;
}
std::string &Value::ToString() {
  if (mValueType != StringVal) throw std::runtime_error(kNeedString);
  return mStringVal;
}
// Returns a copy, so changes to the result do not reach this value. operator[] and the iterators
// work on the stored object itself.
Object Value::ToObject() const {
  requireObject();
  return mObjectVal;
}
Array Value::ToArray() const {
  requireArray();
  return mArrayVal;
}

// A string is returned raw, without the quotes and escapes of JSON text; other kinds are
// serialised by write.
Value::operator std::string() const {
  if (mValueType == StringVal) return mStringVal;
  return write(*this);
}

void Value::requireObject() const {
  if (mValueType != ObjectVal) throw std::runtime_error(kNeedObject);
}
void Value::requireArray() const {
  if (mValueType != ArrayVal) throw std::runtime_error(kNeedArray);
}

Value &Value::operator[](size_t position) {
  requireArray();
  return mArrayVal[position];
}
const Value &Value::operator[](size_t position) const {
  requireArray();
  return mArrayVal[position];
}
// A null value is not turned into an object: it throws, and must be assigned an Object first.
// Within an object, a missing key is added.
Value &Value::operator[](const std::string &key) {
  requireObject();
  return mObjectVal[key];
}
Value &Value::operator[](const char *key) {
  requireObject();
  return mObjectVal[key];
}
// Can throw for two reasons: the value is not an object, or the key is missing.
const Value &Value::operator[](const std::string &key) const {
  requireObject();
  return mObjectVal[key];
}
const Value &Value::operator[](const char *key) const {
  requireObject();
  return mObjectVal[key];
}

size_t Value::erase(const std::string &key) {
  requireObject();
  return mObjectVal.erase(key);
}
Object::iterator Value::erase(Object::iterator position) {
  requireObject();
  return mObjectVal.erase(position);
}
Object::iterator Value::begin() {
  requireObject();
  return mObjectVal.begin();
}
Object::iterator Value::end() {
  requireObject();
  return mObjectVal.end();
}
Object::const_iterator Value::begin() const {
  requireObject();
  return mObjectVal.begin();
}
Object::const_iterator Value::end() const {
  requireObject();
  return mObjectVal.end();
}
// Asking a value that is not an object throws instead of answering false, so check GetType first
// when the kind is uncertain.
bool Value::HasKey(const std::string &key) const {
  requireObject();
  return mObjectVal.HasKey(key);
}
int Value::HasKeys(const std::vector<std::string> &keys) const {
  requireObject();
  return mObjectVal.HasKeys(keys);
}
int Value::HasKeys(const char *const keys[], int count) const {
  requireObject();
  return mObjectVal.HasKeys(keys, count);
}

// Does not throw, whatever the kind. A null value also counts as 1, so the result alone does not
// prove that there is content.
size_t Value::Size() const {
  if (mValueType == ObjectVal) return mObjectVal.size();
  if (mValueType == ArrayVal) return mArrayVal.size();
  return 1;
}

bool operator==(const Value &a, const Value &b) {
  if (a.mValueType != b.mValueType) {
    // Different kinds are equal only if both are numbers: the string "1" never equals the int 1.
    if (!a.IsNumeric() || !b.IsNumeric()) return false;
    // Numbers across kinds: the narrower side is widened to the other's type.
    if (a.mValueType == DoubleVal || b.mValueType == DoubleVal) {
      // Every int fits a double exactly, so int 1 equals double 1.0 and no digits are lost on the
      // way.
      double x = a.mValueType == IntVal ? a.mIntVal
                 : a.mValueType == FloatVal ? a.mFloatVal : a.mDoubleVal;
      double y = b.mValueType == IntVal ? b.mIntVal
                 : b.mValueType == FloatVal ? b.mFloatVal : b.mDoubleVal;
      return x == y;
    }
    // int against float
    float x = a.mValueType == IntVal ? static_cast<float>(a.mIntVal) : a.mFloatVal;
    float y = b.mValueType == IntVal ? static_cast<float>(b.mIntVal) : b.mFloatVal;
    return x == y;
  }
  // Only the field of the common kind is compared; leftovers in the other fields have no
  // influence.
  switch (a.mValueType) {
    case NullVal:
      return true;
    case StringVal:
      return a.mStringVal == b.mStringVal;
    case IntVal:
      return a.mIntVal == b.mIntVal;
    case FloatVal:
      return a.mFloatVal == b.mFloatVal;
    case DoubleVal:
      return a.mDoubleVal == b.mDoubleVal;
    case ObjectVal:
      // Recurses through the members, so objects that hold 1 and 1.0 under the same key are equal.
      return a.mObjectVal == b.mObjectVal;
    case ArrayVal:
      return a.mArrayVal == b.mArrayVal;
    case BoolVal:
      return a.mBoolVal == b.mBoolVal;
  }
  return false;
}

}  // namespace json
