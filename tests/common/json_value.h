// A small JSON reader for the tests of the command line's JSON output: objects (keys in their
// order), arrays, strings (with \" \\ \uXXXX below 0x80), numbers, true, false and null. A text that
// is not one JSON value leaves `ok` false.
#pragma once

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pelorin::testing {

// Parses a JSON text by recursive descent into a tree of values, where the kind tells which of the
// other members holds the content. ParseJson gives a reader its own copy of the text; Read then
// takes one value and accepts only white space after it. The parsing methods share one position
// that moves forward as text is consumed, and Value calls itself for nested items. After a false
// result the target may be partly filled, so check the result first.
struct TJson {
  enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
  bool boolean = false;
  long double number = 0;
  std::string text;                                   // a string; for a number, the digits as written
  std::vector<TJson> items;                           // an array
  std::vector<std::pair<std::string, TJson>> fields;  // an object, in order

  // The first match wins when a key is repeated. A value that is not an object has no fields and
  // so gives null.
  const TJson* Find(const std::string& key) const {
    for (const auto& [k, v] : fields)
      if (k == key) return &v;
    return nullptr;
  }
  // An absent key gives a shared Null value, so chained look-ups such as v["a"]["b"] need no
  // checks. Use Find to tell an absent key from an explicit null.
  const TJson& operator[](const std::string& key) const {
    static const TJson missing;
    const TJson* v = Find(key);
    return v ? *v : missing;
  }
};

class TJsonReader {
 public:
  explicit TJsonReader(std::string text) : s_(std::move(text)) {}
  bool Read(TJson& value) {
    bool ok = Value(value);
    Blank();
    return ok && i_ == s_.size();
  }

 private:
  void Blank() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  // The position moves only on a full match, so after a failure Value can try the next word at the
  // same place.
  bool Word(const char* w) {
    const std::string word(w);
    if (s_.compare(i_, word.size(), word) != 0) return false;
    i_ += word.size();
    return true;
  }
  bool Str(std::string& out) {
    if (i_ >= s_.size() || s_[i_] != '"') return false;
    ++i_;
    while (i_ < s_.size() && s_[i_] != '"') {
      if (s_[i_] == '\\') {
        if (++i_ >= s_.size()) return false;
        const char c = s_[i_];
        if (c == 'u') {
          // The position is on the 'u', so the last of the four digits is at i_ + 4 and must lie
          // inside the text.
          if (i_ + 4 >= s_.size()) return false;
          out += static_cast<char>(std::strtol(s_.substr(i_ + 1, 4).c_str(), nullptr, 16));
          i_ += 4;
        } else {
          out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        }
        ++i_;
        continue;
      }
      out += s_[i_++];
    }
    if (i_ >= s_.size()) return false;
    ++i_;
    return true;
  }
  bool Value(TJson& v) {
    Blank();
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    if (c == '{') {
      v.kind = TJson::Object;
      ++i_;
      Blank();
      // The loop below demands a key on each pass, so an empty object must end here; {"a":1,}
      // fails for the same reason.
      if (i_ < s_.size() && s_[i_] == '}') return ++i_, true;
      for (;;) {
        Blank();
        std::string key;
        if (!Str(key)) return false;
        Blank();
        if (i_ >= s_.size() || s_[i_++] != ':') return false;
        TJson item;
        if (!Value(item)) return false;
        v.fields.emplace_back(key, std::move(item));
        Blank();
        if (i_ < s_.size() && s_[i_] == ',') {
          ++i_;
          continue;
        }
        return i_ < s_.size() && s_[i_++] == '}';
      }
    }
    if (c == '[') {
      v.kind = TJson::Array;
      ++i_;
      Blank();
      if (i_ < s_.size() && s_[i_] == ']') return ++i_, true;
      for (;;) {
        TJson item;
        if (!Value(item)) return false;
        v.items.push_back(std::move(item));
        Blank();
        if (i_ < s_.size() && s_[i_] == ',') {
          ++i_;
          continue;
        }
        return i_ < s_.size() && s_[i_++] == ']';
      }
    }
    if (c == '"') {
      v.kind = TJson::String;
      return Str(v.text);
    }
    if (Word("true")) return v.kind = TJson::Bool, v.boolean = true, true;
    if (Word("false")) return v.kind = TJson::Bool, v.boolean = false, true;
    if (Word("null")) return v.kind = TJson::Null, true;
    const size_t start = i_;
    while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '-' || s_[i_] == '+' ||
                              s_[i_] == '.' || s_[i_] == 'e' || s_[i_] == 'E'))
      ++i_;
    if (i_ == start) return false;
    v.kind = TJson::Number;
    v.text = s_.substr(start, i_ - start);
    char* end = nullptr;
    v.number = std::strtold(v.text.c_str(), &end);
    // The scan above accepts digits, signs, points and exponents in any order. "1-2" is taken
    // whole, but strtold stops at the "-", so it is refused.
    return end && *end == '\0';
  }
  std::string s_;
  size_t i_ = 0;
};

inline bool ParseJson(const std::string& text, TJson& value) { return TJsonReader(text).Read(value); }

}  // namespace pelorin::testing
