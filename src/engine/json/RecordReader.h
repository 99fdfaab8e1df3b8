#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/NumberText.h"
#include "engine/json/Record.h"

namespace engine::json {

// Fills records from a parsed JSON tree, leniently:
// - a member is found by its exact name, else by its name without regard to letter case;
// - unknown members are ignored; absent members keep the record's defaults;
// - null counts as absent for texts, lists and records, and empties an optional;
// - numbers may come as strings ("7500", ".25"); booleans as "true"/"false" or numbers (0 is false);
//   a number is taken as its text for a text member;
// - a list read from the file replaces the default list, element by element from defaults.
// A member of the wrong type (null for a number included) keeps its default, a list element of the
// wrong type is left out; each such problem is logged (tag "[Json]") with its path
// ("star[3].speed.x") and counted, and reading goes on with the rest of the record.
//
// Json is nlohmann::json or nlohmann::ordered_json.
template <class Json>
class RecordReader {
 public:
  // `what` names the record in log lines ("Level", "level12.txt").
  explicit RecordReader(std::string_view what) : what_(what) {}

  // `value` must be an object; returns false (and logs) when it is not.
  template <Record T>
  bool ReadRoot(const Json& value, T& record) {
    if (!value.is_object()) {
      Report("an object", value, Consequence::kNoRecord);
      return false;
    }
    ReadObject(value, record);
    return true;
  }

  int Problems() const { return problems_; }

  // The visitor entry point called from a record's Fields().
  template <class M>
  void operator()(std::string_view name, M& member) {
    const Json* value = FindMember(*object_, name);
    if (value == nullptr) return;
    path_.push_back({name, -1});
    ReadValue(*value, member, Consequence::kKeepDefault);
    path_.pop_back();
  }

  // Finds a member by exact name, else the first one equal to it without regard to ASCII letter case.
  static const Json* FindMember(const Json& object, std::string_view name);

 private:
  enum class Consequence { kKeepDefault, kDropElement, kNoRecord };
  struct PathPart {
    std::string_view name;
    std::int64_t index;  // >= 0 for a list element
  };

  template <Record T>
  void ReadObject(const Json& value, T& record) {
    const Json* outer = object_;
    object_ = &value;
    VisitFields(*this, record);
    object_ = outer;
  }

  // True when the member took the value; false (logged) when it kept what it had.
  template <class M>
  bool ReadValue(const Json& value, M& member, Consequence consequence) {
    if constexpr (std::is_same_v<M, bool>) {
      if (value.is_boolean()) return Assign(member, value.template get<bool>());
      if (value.is_number_integer() || value.is_number_unsigned())
        return Assign(member, value.template get<std::int64_t>() != 0);
      if (value.is_string()) {
        if (const auto parsed = ParseBoolText(value.template get_ref<const std::string&>()))
          return Assign(member, *parsed);
      }
      return Report("true or false", value, consequence);
    } else if constexpr (std::is_enum_v<M>) {
      std::underlying_type_t<M> number{};
      if (!ReadValue(value, number, consequence)) return false;
      return Assign(member, static_cast<M>(number));
    } else if constexpr (std::is_integral_v<M>) {
      if (const auto whole = WholeNumber<M>(value)) return Assign(member, *whole);
      return Report(std::is_signed_v<M> ? "a whole number in range" : "a non-negative whole number in range",
                    value, consequence);
    } else if constexpr (std::is_floating_point_v<M>) {
      std::optional<M> real;
      if (value.is_number()) {
        M converted{};
        if constexpr (std::is_same_v<M, float>)
          converted = FloatFromParsedDouble(value.template get<double>());
        else
          converted = static_cast<M>(value.template get<double>());
        if (std::isfinite(converted)) real = converted;
      } else if (value.is_string()) {
        const auto& text = value.template get_ref<const std::string&>();
        if constexpr (std::is_same_v<M, float>)
          real = ParseFloatText(text);
        else
          real = static_cast<std::optional<M>>(ParseDoubleText(text));
      }
      if (real) return Assign(member, *real);
      return Report("a finite number", value, consequence);
    } else if constexpr (std::is_same_v<M, std::string>) {
      if (value.is_string()) return Assign(member, value.template get<std::string>());
      if (value.is_null() && consequence == Consequence::kKeepDefault) return false;
      if (value.is_number()) return Assign(member, value.dump());
      return Report("a text", value, consequence);
    } else if constexpr (detail::IsVector<M>::value) {
      if (value.is_null() && consequence == Consequence::kKeepDefault) return false;
      if (!value.is_array()) return Report("a list", value, consequence);
      // A fresh list replaces the default one instead of adding to it.
      M list;
      list.reserve(value.size());
      std::int64_t index = 0;
      for (const Json& element : value) {
        path_.push_back({{}, index++});
        typename M::value_type item{};
        if (ReadValue(element, item, Consequence::kDropElement)) list.push_back(std::move(item));
        path_.pop_back();
      }
      member = std::move(list);
      return true;
    } else if constexpr (detail::IsOptional<M>::value) {
      if (value.is_null()) {
        member.reset();
        return true;
      }
      typename M::value_type inner = member.value_or(typename M::value_type{});
      if (!ReadValue(value, inner, consequence)) return false;
      member = std::move(inner);
      return true;
    } else if constexpr (Record<M>) {
      if (value.is_null() && consequence == Consequence::kKeepDefault) return false;
      if (!value.is_object()) return Report("an object", value, consequence);
      ReadObject(value, member);
      return true;
    } else {
      static_assert(detail::kUnsupported<M>, "member type has no JSON form");
      return false;
    }
  }

  template <class M, class V>
  static bool Assign(M& member, V&& value) {
    member = std::forward<V>(value);
    return true;
  }

  template <class I>
  static std::optional<I> WholeNumber(const Json& value) {
    std::optional<std::int64_t> signedValue;
    std::optional<std::uint64_t> unsignedValue;
    if (value.is_number_unsigned()) {
      unsignedValue = value.template get<std::uint64_t>();
    } else if (value.is_number_integer()) {
      signedValue = value.template get<std::int64_t>();
    } else if (value.is_number_float()) {
      const double real = value.template get<double>();
      // Both bounds are powers of two, so the comparisons are exact.
      if (std::isfinite(real) && std::trunc(real) == real && real >= -9223372036854775808.0 &&
          real < 9223372036854775808.0)
        signedValue = static_cast<std::int64_t>(real);
      else if (std::isfinite(real) && std::trunc(real) == real && real >= 0 && real < 18446744073709551616.0)
        unsignedValue = static_cast<std::uint64_t>(real);
    } else if (value.is_string()) {
      const auto& text = value.template get_ref<const std::string&>();
      signedValue = ParseIntegerText(text);
      if (!signedValue) unsignedValue = ParseUnsignedText(text);
    }
    if (signedValue && std::in_range<I>(*signedValue)) return static_cast<I>(*signedValue);
    if (unsignedValue && std::in_range<I>(*unsignedValue)) return static_cast<I>(*unsignedValue);
    return std::nullopt;
  }

  static std::optional<bool> ParseBoolText(std::string_view text);

  bool Report(std::string_view expected, const Json& found, Consequence consequence);
  std::string PathText() const;

  std::string_view what_;
  const Json* object_ = nullptr;
  std::vector<PathPart> path_;
  int problems_ = 0;
};

extern template class RecordReader<nlohmann::json>;
extern template class RecordReader<nlohmann::ordered_json>;

}  // namespace engine::json
