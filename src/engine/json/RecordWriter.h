#pragma once

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/json/NumberText.h"
#include "engine/json/Record.h"

namespace engine::json {

// Appends JSON text for `text`, quoted and escaped; bytes that are not UTF-8 become U+FFFD.
void AppendQuoted(std::string& out, std::string_view text);

// Writes records as one line of JSON: members in declaration order, floats in their shortest text
// (see NumberText.h), integers as plain decimals, every list and nested record in full. A float or
// double that is not finite has no JSON form: it is written as null and logged.
class TextWriter {
 public:
  // `what` names the record in log lines.
  TextWriter(std::string& out, std::string_view what) : out_(out), what_(what) {}

  template <Record T>
  void WriteRecord(const T& record) {
    const bool outerFirst = first_;
    first_ = true;
    out_ += '{';
    VisitFields(*this, record);
    out_ += '}';
    first_ = outerFirst;
  }

  template <class M>
  void operator()(std::string_view name, const M& member) {
    if (!first_) out_ += ',';
    first_ = false;
    AppendQuoted(out_, name);
    out_ += ':';
    const std::string_view outerMember = member_;
    member_ = name;
    WriteValue(member);
    member_ = outerMember;
  }

 private:
  template <class M>
  void WriteValue(const M& value) {
    if constexpr (std::is_same_v<M, bool>) {
      out_ += value ? "true" : "false";
    } else if constexpr (std::is_enum_v<M>) {
      WriteValue(static_cast<std::underlying_type_t<M>>(value));
    } else if constexpr (std::is_integral_v<M>) {
      char buffer[24];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
      out_.append(buffer, result.ptr);
    } else if constexpr (std::is_same_v<M, float>) {
      if (std::isfinite(value))
        AppendFloatText(out_, value);
      else
        WriteNonFinite();
    } else if constexpr (std::is_floating_point_v<M>) {
      if (std::isfinite(value))
        AppendDoubleText(out_, static_cast<double>(value));
      else
        WriteNonFinite();
    } else if constexpr (std::is_same_v<M, std::string>) {
      AppendQuoted(out_, value);
    } else if constexpr (detail::IsVector<M>::value) {
      out_ += '[';
      bool firstElement = true;
      for (const auto& element : value) {
        if (!firstElement) out_ += ',';
        firstElement = false;
        WriteValue(static_cast<const typename M::value_type&>(element));
      }
      out_ += ']';
    } else if constexpr (detail::IsOptional<M>::value) {
      if (value)
        WriteValue(*value);
      else
        out_ += "null";
    } else if constexpr (Record<M>) {
      WriteRecord(value);
    } else {
      static_assert(detail::kUnsupported<M>, "member type has no JSON form");
    }
  }

  void WriteNonFinite();

  std::string& out_;
  std::string_view what_;
  std::string_view member_;
  bool first_ = true;
};

// Builds the same form as an ordered tree (members in declaration order), for callers that embed a
// record in a larger document. A float is stored as the double nearest to its shortest text, so the
// tree's own dump shows the same digits the text writer does.
class TreeWriter {
 public:
  template <Record T>
  static nlohmann::ordered_json Write(const T& record) {
    TreeWriter writer;
    VisitFields(writer, record);
    return std::move(writer.object_);
  }

  template <class M>
  void operator()(std::string_view name, const M& member) {
    object_[std::string(name)] = Value(member);
  }

 private:
  TreeWriter() : object_(nlohmann::ordered_json::object()) {}

  template <class M>
  static nlohmann::ordered_json Value(const M& value) {
    if constexpr (std::is_integral_v<M> || std::is_same_v<M, std::string>) {
      return value;  // bool included: it keeps its JSON form
    } else if constexpr (std::is_enum_v<M>) {
      return static_cast<std::underlying_type_t<M>>(value);
    } else if constexpr (std::is_same_v<M, float>) {
      if (!std::isfinite(value)) return nullptr;
      return *ParseDoubleText(FloatText(value));
    } else if constexpr (std::is_floating_point_v<M>) {
      if (!std::isfinite(value)) return nullptr;
      return static_cast<double>(value);
    } else if constexpr (detail::IsVector<M>::value) {
      nlohmann::ordered_json list = nlohmann::ordered_json::array();
      for (const auto& element : value)
        list.push_back(Value(static_cast<const typename M::value_type&>(element)));
      return list;
    } else if constexpr (detail::IsOptional<M>::value) {
      if (!value) return nullptr;
      return Value(*value);
    } else if constexpr (Record<M>) {
      return Write(value);
    } else {
      static_assert(detail::kUnsupported<M>, "member type has no JSON form");
      return nullptr;
    }
  }

  nlohmann::ordered_json object_;
};

}  // namespace engine::json
