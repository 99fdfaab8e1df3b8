#pragma once

#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

// A record lists its members once, in declaration order, and that one list drives both reading and
// writing:
//
//   struct Lid {
//     float r = 0, g = 0, b = 0;
//     template <class V> void Fields(V& v) { v("r", r); v("g", g); v("b", b); }
//   };
//
// A derived record calls its base first (`ItemData::Fields(v);`). Types that cannot carry a member
// function (another library's vector, say) specialise engine::json::Describe instead:
//
//   template <> struct engine::json::Describe<Vec2> {
//     template <class V> static void Fields(V& v, Vec2& p) { v("x", p.x); v("y", p.y); }
//   };
//
// Member types: bool, integers, enums (as their number), float, double, std::string, records,
// std::vector and std::optional of any of these.
namespace engine::json {

template <class T>
struct Describe {};

namespace detail {

struct FieldProbe {
  template <class M>
  void operator()(std::string_view, M&) {}
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class>
inline constexpr bool kUnsupported = false;

}  // namespace detail

template <class T>
concept HasFieldsMember = requires(T& record, detail::FieldProbe& probe) {
  record.Fields(probe);
};

template <class T>
concept HasDescribe = requires(T& record, detail::FieldProbe& probe) {
  Describe<T>::Fields(probe, record);
};

template <class T>
concept Record = std::is_class_v<T> &&(HasFieldsMember<T> || HasDescribe<T>);

// Calls visitor(name, member) for every member of the record, in declaration order.
template <class V, Record T>
void VisitFields(V& visitor, T& record) {
  if constexpr (HasFieldsMember<T>)
    record.Fields(visitor);
  else
    Describe<T>::Fields(visitor, record);
}

// Writers only read the members; the field lists are written once for non-const records, so writing
// goes through the same list with the constness taken off. No writer stores through it.
template <class V, Record T>
void VisitFields(V& visitor, const T& record) {
  VisitFields(visitor, const_cast<T&>(record));
}

}  // namespace engine::json
