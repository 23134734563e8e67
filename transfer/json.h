#pragma once
// JSON values of the document server's answers: a value of one of eight kinds,
// objects as maps ordered by the bytes of their keys, arrays as vectors.
// Strings are byte strings; no character set is converted except that a
// \uXXXX escape read from a text becomes its UTF-8 bytes. Failures are thrown
// as std::runtime_error.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace json {

enum ValueType {
  NullVal = 0,
  StringVal = 1,
  IntVal = 2,
  FloatVal = 3,  // kept by copies and comparisons; nothing makes one
  DoubleVal = 4,
  ObjectVal = 5,
  ArrayVal = 6,
  BoolVal = 7,
};

class Value;

class Object {
 public:
  using Map = std::map<std::string, Value>;
  using iterator = Map::iterator;
  using const_iterator = Map::const_iterator;

  // Changeable: a missing key is added with a null value first.
  Value &operator[](const std::string &key);
  Value &operator[](const char *key);
  // Read-only: a missing key throws std::runtime_error.
  const Value &operator[](const std::string &key) const;
  const Value &operator[](const char *key) const;

  iterator find(const std::string &key) { return mMap.find(key); }
  const_iterator find(const std::string &key) const { return mMap.find(key); }
  iterator begin() { return mMap.begin(); }
  iterator end() { return mMap.end(); }
  const_iterator begin() const { return mMap.begin(); }
  const_iterator end() const { return mMap.end(); }

  bool HasKey(const std::string &key) const;
  // Position in the list of the first key that is not present; -1 when all are.
  int HasKeys(const std::vector<std::string> &keys) const;
  int HasKeys(const char *const keys[], int count) const;

  void Clear() { mMap.clear(); }
  size_t erase(const std::string &key) { return mMap.erase(key); }
  iterator erase(iterator position) { return mMap.erase(position); }
  size_t size() const { return mMap.size(); }

  friend bool operator==(const Object &a, const Object &b);

 private:
  Map mMap;
};

class Array {
 public:
  using Vector = std::vector<Value>;
  using iterator = Vector::iterator;
  using const_iterator = Vector::const_iterator;

  // A position at or past the element count throws std::runtime_error.
  Value &operator[](size_t position);
  const Value &operator[](size_t position) const;
  Value &operator[](int position) { return (*this)[static_cast<size_t>(position)]; }
  const Value &operator[](int position) const { return (*this)[static_cast<size_t>(position)]; }

  iterator begin() { return mVector.begin(); }
  iterator end() { return mVector.end(); }
  const_iterator begin() const { return mVector.begin(); }
  const_iterator end() const { return mVector.end(); }

  // First element equal to the value (json::operator==).
  iterator find(const Value &value);
  const_iterator find(const Value &value) const;
  bool HasValue(const Value &value) const;

  void Clear();
  void push_back(const Value &value);
  void push_back(Value &&value);
  // Inserts before the element at the position (counted from the first one;
  // a position past the end appends); returns the new element's position.
  iterator insert(size_t position, const Value &value);
  size_t size() const;

  friend bool operator==(const Array &a, const Array &b);

 private:
  Vector mVector;
};

class Value {
 public:
  Value() = default;
  Value(const std::string &text);
  Value(std::string &&text);
  Value(const char *text);  // without it a literal would become a bool
  Value(int number);
  Value(double number);
  Value(bool flag);
  Value(const Object &object);
  Value(const Array &array);
  Value(Object &&object);
  Value(Array &&array);
  Value(const Value &other);
  Value(Value &&other) noexcept;
  Value &operator=(const Value &other);
  Value &operator=(Value &&other) noexcept;
  ~Value() = default;

  ValueType GetType() const { return mValueType; }
  bool IsNumeric() const {
    return mValueType == IntVal || mValueType == FloatVal || mValueType == DoubleVal;
  }

  // Typed access: a value of another kind throws std::runtime_error.
  int ToInt() const;
  float ToFloat() const;
  double ToDouble() const;
  bool ToBool() const;
  const std::string &ToString() const;
  std::string &ToString();
  Object ToObject() const;
  Array ToArray() const;

  explicit operator int() const { return ToInt(); }
  explicit operator bool() const { return ToBool(); }
  // A string's bytes; any other kind its JSON text (an int 17 gives "17").
  explicit operator std::string() const;
  explicit operator Object() const { return ToObject(); }
  explicit operator Array() const { return ToArray(); }

  Value &operator[](size_t position);
  const Value &operator[](size_t position) const;
  // v[0] would be ambiguous between a position and a C-string key without these.
  Value &operator[](int position) { return (*this)[static_cast<size_t>(position)]; }
  const Value &operator[](int position) const { return (*this)[static_cast<size_t>(position)]; }
  Value &operator[](const std::string &key);
  Value &operator[](const char *key);
  const Value &operator[](const std::string &key) const;
  const Value &operator[](const char *key) const;

  size_t erase(const std::string &key);
  Object::iterator erase(Object::iterator position);
  Object::iterator begin();
  Object::iterator end();
  Object::const_iterator begin() const;
  Object::const_iterator end() const;
  bool HasKey(const std::string &key) const;
  int HasKeys(const std::vector<std::string> &keys) const;
  int HasKeys(const char *const keys[], int count) const;

  // Members of an object, elements of an array, 1 for every other kind.
  size_t Size() const;
  void Clear() { mValueType = NullVal; }

  friend bool operator==(const Value &a, const Value &b);

 private:
  void setNumbers(const Value &other);
  template <class Source>
  void assignFrom(Source &&other);
  void requireObject() const;
  void requireArray() const;

  ValueType mValueType = NullVal;
  int mIntVal = 0;
  float mFloatVal = 0;
  double mDoubleVal = 0;
  std::string mStringVal;
  Object mObjectVal;
  Array mArrayVal;
  bool mBoolVal = false;
};

bool operator==(const Value &a, const Value &b);
inline bool operator!=(const Value &a, const Value &b) { return !(a == b); }

// Defined here, where Value is complete (clang instantiates them at once).
inline void Array::Clear() { mVector.clear(); }
inline size_t Array::size() const { return mVector.size(); }

// Compact JSON text of the value: no blank or line break anywhere, object
// members in key order, numbers of floating kinds with six decimals.
std::string write(const Value &value);

// The object or array the text holds; a null value for anything else: a bare
// scalar, an empty text, or a text that is not well formed. A container nested
// inside another one that is closed but not well formed reads as null (an
// array then leaves it out). Throws std::runtime_error "unexpected escape
// sequence" for an escape in a string value that JSON does not know.
Value read(const std::string &text);

}  // namespace json
